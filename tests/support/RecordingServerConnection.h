// The one recording fake of the main window's server connection: a client that never
// connects, whose proxy hands every call to this record instead of a socket. Each
// call's id is kept (rpc_client::<Name>::kId) and answered with `answer`, by default
// as the server's silence (the wait cancelled, as when the connection is lost), so a
// window built alone asks nothing of a real server. A test that needs a server's
// answers installs its own client's connection (the dialog harness does).
#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "TempAppFolders.h"
#include "core/RHMClient.h"
#include "ui/ServerConnection.h"

class RecordingServerConnection final : public IServerConnection, public IRpcClientTransport {
public:
    RecordingServerConnection()
    {
        SetServerConnection(this);
        Live() = this;
    }
    ~RecordingServerConnection() override
    {
        Live() = nullptr;
        SetServerConnection(nullptr);
    }
    RecordingServerConnection(const RecordingServerConnection&) = delete;
    RecordingServerConnection& operator=(const RecordingServerConnection&) = delete;

    // Made at the first use: most tests never reach the server. The client opens the
    // shared text channel in the runtime folder: a test that has no folders of its own
    // gets throw-away ones for the client's lifetime, so nothing is left behind.
    CRHMClient& Client() override
    {
        if (!m_client) {
            if (!TempAppFolders::Active()) {
                m_folders = std::make_unique<TempAppFolders>();
                // A fake that lives to the process's end (a benchmark's) lets its client and
                // folders go at exit before the settings' own statics, made after the fake, go.
                static const bool atExit = std::atexit([] {
                                               if (RecordingServerConnection* live = Live()) {
                                                   live->m_client.reset();
                                                   live->m_folders.reset();
                                               }
                                           }) == 0;
                (void)atExit;
            }
            m_client = std::make_unique<CRHMClient>();
            m_client->SetTransport(this);
        }
        return *m_client;
    }

    rhmrpc::RPCRESULT Call(SSMACHINEID, SSMACHINEID, DWORD requestId, CSSPacket&, CSSPacket&) override
    {
        calls.push_back(requestId);
        return answer;
    }
    rhmrpc::RPCRESULT Send(SSMACHINEID, SSMACHINEID, DWORD requestId, CSSPacket&) override
    {
        calls.push_back(requestId);
        return answer;
    }
    rhmrpc::RPCRESULT SendToList(SSMACHINEID, const SSMACHINEID*, DWORD, DWORD requestId, CSSPacket&) override
    {
        calls.push_back(requestId);
        return RPC_OK;
    }
    int Cancel(SSMACHINEID, SSMACHINEID, DWORD, int) override { return 0; }

    std::vector<DWORD> calls;
    rhmrpc::RPCRESULT answer = RPC_CANCEL;

private:
    static RecordingServerConnection*& Live()
    {
        static RecordingServerConnection* live = nullptr;
        return live;
    }

    // Declared first, so they go after the client.
    std::unique_ptr<TempAppFolders> m_folders;
    std::unique_ptr<CRHMClient> m_client;
};
