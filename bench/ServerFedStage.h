// A client's replication manager in a benchmark: machine 7 beside the server (1),
// taking what the server sends; it sends nothing anywhere, asks the server for
// nothing and takes every notice.
#pragma once

#include "replica/EOClient.h"

class ServerFedStage : public in_stage_client::CEOClient {
public:
    static constexpr DWORD kOwnMachine = 7;

    ServerFedStage()
    {
        const SSMACHINEID local = static_cast<SSMACHINEID>(kOwnMachine), server = static_cast<SSMACHINEID>(1);
        Init(&local, &server);
    }
    ~ServerFedStage() override { Uninit(); }
    // A message from the server, read from where the packet stands.
    void FromServer(CSSPacket& message)
    {
        const SSMACHINEID from = static_cast<SSMACHINEID>(1);
        RecvMessage(&from, message, 1);
    }

protected:
    bool SendReplicationMessage(SSMACHINEID, SSMACHINEID, CSSPacket&, DWORD) override { return true; }
    bool OnInit(SSMACHINEID, SSMACHINEID, bool& ok) override { return ok = true; }
    bool RequestDestroyObjects(SSMACHINEID, SSMACHINEID, const EOOBJECTIDS&, EODESTROYRESULT&) override
    {
        return false;
    }
    bool RequestCreateObjects(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, int, EOOBJECTIDS&) override
    {
        return false;
    }
    bool RequestCreateObjectWithID(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, EOOBJECTID, bool&) override
    {
        return false;
    }
    bool OnObjectCreated(SSMACHINEID, CEOClientObject*) override { return true; }
    bool OnObjectDestroyed(SSMACHINEID, CEOClientObject*) override { return true; }
    bool OnObjectMovedIn(CEOClientObject*) override { return true; }
    bool OnObjectMovedOut(CEOClientObject*) override { return true; }
    bool OnObjectRefreshed(EOOBJECTID) override { return true; }
};
