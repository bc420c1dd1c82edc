// The start-up's view of the client core: CRHMClient behind the interfaces the shell
// and the game loop are written against.
#pragma once

#include <functional>
#include <optional>

#include "InGameWindow.h"
#include "app/ClientApp.h"
#include "app/FrameChange.h"
#include "app/StartWarp.h"
#include "core/LogonLink.h"
#include "core/RHMClient.h"
#include "radedoziraze/KWException.h"

class CClientCoreAdapter : public IClientCore {
public:
    explicit CClientCoreAdapter(CRHMClient& client) : m_client(client), m_link(client) {}

    // IGameCore
    DWORD PendingTicks() override { return m_client.Ticker().Pending(); }
    void ConsumeTicks(DWORD n) override { m_client.Ticker().Take(n); }
    // Each pass of the game loop starts here.
    void SetTicksThisPass(DWORD n) override
    {
        m_client.m_ticksThisPass = static_cast<int>(n);
        m_passStart = timeGetTime();
        m_passRan = false;
    }
    // A bad call from the server fails on its own: the engine's exception is logged
    // and the rest of the queue still runs (each message leaves the queue before it runs).
    // Each failure takes a message, so no more goes again than were queued at the start:
    // a server sending bad calls without a pause does not keep the caller here.
    // A pass of the game loop runs messages for kMessagesMsPerPass at most (its first
    // run at least one): a server that sends costly calls without a pause slows the
    // game, but the game still draws and answers the user between them. Runs outside
    // the game loop's passes have no such budget.
    void ProcessQueuedMessages() override
    {
        DWORD budget = INFINITE;
        if (m_passStart) {
            const DWORD used = timeGetTime() - *m_passStart;
            if (m_passRan && used >= kMessagesMsPerPass) return;
            budget = used < kMessagesMsPerPass ? kMessagesMsPerPass - used : 0;
            m_passRan = true;
        }
        const int queued = m_client.GetRecvQueueAmount();
        if (queued > 0) {
            // A server call may change anything the frame shows.
            RefreshInGameWindow();
            MarkFrameChanged();
        }
        for (int guard = 0; guard <= queued; ++guard) {
            try {
                m_client.ProcessQueuedMessages(budget);
                return;
            } catch (const CException& e) {
                KWWarning("a server call failed: %s", e.what());
            }
        }
    }
    void UpdateFrame() override { m_client.UpdateFrame(); }
    bool IsRunning() override { return m_client.IsRunning(); }
    LONG ConnectionState() override { return m_client.GetState(); }
    bool ServerStoppedMidMessage() override { return m_client.StalledMidMessage(); }
    void Stop() override { m_client.Stop(); }
    bool WaitForTick(DWORD timeoutMs) override { return m_client.Ticker().Wait(timeoutMs); }

    // ILogonLink
    int Connect(const char* address, LONG port) override { return m_link.Connect(address, port); }
    RPCRESULT Logon(LOGONRECORD& record, DWORD& result) override { return m_link.Logon(record, result); }
    void Disconnect() override { m_link.Disconnect(); }
    void Sleep(DWORD ms) override { m_link.Sleep(ms); }
    unsigned Random() override { return m_link.Random(); }
    void OpenWebPage(const char* address) override { m_link.OpenWebPage(address); }

    // IClientCore
    void Start() override { m_client.Start(); }
    void SetOwnUserName(const char* name) override { m_client.m_userName = name; }
    bool EngineThreadsActive() override { return false; }

    static constexpr DWORD kMessagesMsPerPass = 40;

private:
    CRHMClient& m_client;
    CClientLogonLink m_link;
    std::optional<DWORD> m_passStart; // none until the game loop's first pass
    bool m_passRan = false;
};

// The start warp's questions to the server over the client core.
class CStartWarpServices : public IStartWarpServices {
public:
    using Queue = std::function<void(const std::string&, const std::vector<std::string>&)>;
    CStartWarpServices(CRHMClient& client, Queue queue) : m_client(client), m_queue(std::move(queue)) {}

    void SetWarpArgument(int value) override { ::SetWarpArgument(value); }
    bool CanWarpInto(int kind, const char* placeCode, const char*) override
    {
        return m_client.CanWarpInto(kind, placeCode);
    }
    bool GetPlayerLocation(const char* user, Vec3& position) override
    {
        CFLString<10> placeCode;
        C3DVector where;
        DWORD found = 0;
        if (m_client.GetPlayerLocation(SSMACHINEID::None, SSMACHINEID::None, CString(user), placeCode, where, found) !=
                RPC_OK ||
            found == 0)
            return false;
        position = {where.x, where.y, where.z};
        return true;
    }
    void SetBridgeCommand(const std::string& name, const std::vector<std::string>& args) override
    {
        m_queue(name, args);
    }

private:
    CRHMClient& m_client;
    Queue m_queue;
};
