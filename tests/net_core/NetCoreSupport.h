// The client core against the stand-in game server in the same process: a server
// on loopback, a client core with a recording clock and recording neighbours, and
// helpers to log on and to build server answers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/GenerousHandshake.h"
#include "../support/RawClient.h"
#include "../support/RecordingNotices.h"
#include "../support/RecordingStageNotices.h"
#include "app/LogonProcedure.h"
#include "app/Startup.h"
#include "core/LogonLink.h"
#include "core/RHMClient.h"
#include "gameserver/GameServer.h"
#include "platform/AppFolders.h"
#include "radedoziraze/KWSocket.h"
#include "scriptserver/ScriptServer.h"

namespace nettest {

// Advances at once on every sleep and keeps the sleeps in order.
class RecordingClock : public platform::IClock {
public:
    DWORD NowMs() override { return now; }
    void SleepMs(DWORD ms) override
    {
        sleeps.push_back(ms);
        now += ms;
    }
    DWORD now = 100000;
    std::vector<DWORD> sleeps;
};

class RecordingNeighbours : public rhmnet::CClientNeighbours {
public:
    void ShowChatNotice(const char* text) override { chatNotices.push_back(text); }
    void ShowSystemNotice(const char* text) override { systemNotices.push_back(text); }
    rhmnet::WorldPlace CurrentPlace() override
    {
        progressSeen.push_back(GetWarpProgress());
        return place;
    }
    void ClearPartyText() override { ++partyCleared; }
    void ReloadHandPhone() override { ++handPhoneReloads; }
    void DebugTrace(const char* text) override
    {
        progressSeen.push_back(GetWarpProgress());
        debugTraces.push_back(text);
    }
    bool WebPagePending() override { return pagePending; }
    bool OpenWebPage(const char* url) override
    {
        webPages.push_back(url);
        return true;
    }
    void Trace(const char* text) override { traces.push_back(text); }
    void ShowStatus(const char* text) override { status.push_back(text); }
    void HideStatus() override { status.push_back("<hidden>"); }
    void OnServerNotResponding() override { ++notResponding; }
    bool IsGameActive() override { return gameActive; }

    bool HasTrace(const std::string& start) const
    {
        for (const auto& t : traces)
            if (t.rfind(start, 0) == 0) return true;
        return false;
    }

    rhmnet::WorldPlace place;
    std::vector<std::string> chatNotices, systemNotices, debugTraces, webPages, traces, status;
    std::vector<double> progressSeen;
    int partyCleared = 0;
    int handPhoneReloads = 0;
    int notResponding = 0;
    bool pagePending = false;
    bool gameActive = true;
};

inline gameserver::Options ServerOptions(const std::string& address = "127.0.0.1")
{
    gameserver::Options o;
    o.listenAddress = address;
    o.port = 0;
    o.accounts.push_back({"alice", "secret", 2, 0, std::nullopt, 0, 0});
    o.places.push_back({"0000000001", 0, 0});
    return o;
}

// Server answers written with the same operators the real server uses.
template <typename... T>
std::vector<BYTE> Results(const T&... values)
{
    CSSPacket p(CSSPacket::modeStore);
    (p << ... << values);
    return std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize());
}

inline gameserver::Rule Answer(DWORD id, std::vector<BYTE> results, int times = -1)
{
    gameserver::Rule r;
    r.id = id;
    r.times = times;
    r.answer = gameserver::Answer::Bytes;
    r.results = std::move(results);
    return r;
}

inline gameserver::Rule Act(DWORD id, gameserver::Answer answer, int times = -1)
{
    gameserver::Rule r;
    r.id = id;
    r.times = times;
    r.answer = answer;
    return r;
}

// Waits until the client's receive thread has queued n messages.
inline bool WaitQueued(CRHMClient& client, int n)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerWaitMs);
    do {
        if (client.GetRecvQueueAmount() >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return client.GetRecvQueueAmount() >= n;
}

// A client core with its fakes, and one server.
class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders =
            std::filesystem::temp_directory_path() / ("rhm-netcore-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        platform::SetAppFoldersRoot(folders);
        g_logonRecord = LOGONRECORD{};
        ResetWarpState();
        client = std::make_unique<CRHMClient>();
        client->SetClock(&clock);
        client->SetNeighbours(&neighbours);
        client->Stage().SetNotices(&stageNotices);
    }
    void TearDown() override
    {
        client.reset();
        for (auto& s : servers) s->Stop();
        servers.clear();
        CKWSocket::forceLatency.store(0);
        platform::SetAppFoldersRoot({});
        std::error_code ec;
        std::filesystem::remove_all(folders, ec);
    }

    gameserver::GameServer& AddServer(gameserver::Options options)
    {
        servers.push_back(std::make_unique<gameserver::GameServer>(std::move(options)));
        EXPECT_TRUE(servers.back()->Start());
        return *servers.back();
    }

    // Two servers on 127.0.0.1 and 127.0.0.2 sharing one place registry; the second
    // holds place "0000000002". `second` may change the second's options first.
    std::pair<gameserver::GameServer*, gameserver::GameServer*>
    TwoServers(const std::function<void(gameserver::Options&)>& second = {})
    {
        gameserver::Options a = ServerOptions("127.0.0.1");
        a.registry = folders / "registry";
        gameserver::Options b = ServerOptions("127.0.0.2");
        b.registry = a.registry;
        b.places = {{"0000000002", 0, 0}};
        if (second) second(b);
        gameserver::GameServer& first = AddServer(a);
        return {&first, &AddServer(b)};
    }

    // The log-on dialog's procedure against one server address and port.
    LogonOutcome DialogLogOn(const char* address, unsigned port, LOGONRECORD& record, const char* id = "alice",
                             const char* password = "secret")
    {
        StartupSettings = StartupSettingsRecord{};
        StartupSettings.serverAddress = address;
        StartupSettings.serverPort = static_cast<LONG>(port);
        CClientLogonLink link(*client);
        CLogonProcedure logon(link);
        return logon.DoLogon(id, password, record);
    }

    // Connects and logs on as the log-on dialog does; the kept record is set.
    bool LogOn(gameserver::GameServer& server, const char* id = "alice", const char* password = "secret")
    {
        LOGONRECORD record;
        if (DialogLogOn(server.Address().c_str(), server.Port(), record, id, password) != LogonOutcome::loggedOn)
            return false;
        g_logonRecord = record;
        client->m_userName = record.userId;
        return true;
    }

    std::filesystem::path folders;
    GenerousHandshake handshake;
    RecordingClock clock;
    RecordingNeighbours neighbours;
    // What the stage tells of the objects it mirrors.
    RecordingStageNotices stageNotices;
    RecordingNotices notices;
    std::unique_ptr<CRHMClient> client;
    std::vector<std::unique_ptr<gameserver::GameServer>> servers;
};

} // namespace nettest
