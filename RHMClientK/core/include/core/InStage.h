// The stage: the game's object manager with the carriage that moves replication
// messages and requests to the server as game remote calls. The notices about
// mirrored objects go to what the program installs (the world's reactions); an object
// mirrored before anything was installed stops the program naming the seam.
#pragma once

#include "core/ClientServices.h"
#include "platform/Seam.h"
#include "replica/EOClient.h"

class CRHMClient;

class CInStage : public in_stage_client::CEOClient {
public:
    CInStage() = default;
    // Ends replication while the carriage can still send the shutdown message.
    ~CInStage() override;

    void SetClient(CRHMClient* client) { m_client = client; }
    CRHMClient* GetClient() const { return m_client; }
    void SetNotices(rhmnet::IStageNotices* notices) { m_notices = notices; }
    rhmnet::IStageNotices& Notices() { return platform::InstalledSeam(m_notices, "the stage's notices (SetNotices)"); }

    // The largest replication message that fits the call's byte array.
    static constexpr int kMaxMessageBytes = BYTEARRAY::kMaxBytes;
    // Messages refused because they would not fit whole.
    DWORD OversizedMessages() const { return m_oversized; }

    // The carriage of one message: send type 1 as the reliable call, any other as the
    // datagram call. False when it was not sent.
    bool SendReplicationMessage(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendType) override;

protected:
    bool OnInit(SSMACHINEID local, SSMACHINEID server, bool& ok) override;
    bool RequestDestroyObjects(SSMACHINEID local, SSMACHINEID server, const EOOBJECTIDS& ids,
                               EODESTROYRESULT& result) override;
    bool RequestCreateObjects(SSMACHINEID local, SSMACHINEID server, SSMACHINEID subject, WORD classId, BYTE collection,
                              int count, EOOBJECTIDS& newIds) override;
    bool RequestCreateObjectWithID(SSMACHINEID local, SSMACHINEID server, SSMACHINEID subject, WORD classId,
                                   BYTE collection, EOOBJECTID id, bool& ok) override;
    bool OnObjectCreated(SSMACHINEID sender, CEOClientObject* object) override;
    bool OnObjectDestroyed(SSMACHINEID sender, CEOClientObject* object) override;
    bool OnObjectMovedIn(CEOClientObject* object) override;
    bool OnObjectMovedOut(CEOClientObject* object) override;
    bool OnObjectRefreshed(EOOBJECTID) override { return true; }

private:
    CRHMClient* m_client = nullptr;
    rhmnet::IStageNotices* m_notices = nullptr;
    DWORD m_oversized = 0;
};
