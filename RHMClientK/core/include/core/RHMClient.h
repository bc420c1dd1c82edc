// The client end of the game: one object per process that is the engine's
// connection to the game server, the proxy of the game's calls, the receiver of
// the server's calls, the owner of the replication stage and of the 100 ms ticker
// that paces the game loop. The program makes one for its whole run and hands it to
// each part that talks to the server.
#pragma once

#include <memory>

#include "app/SharedChannels.h"
#include "core/ClientServices.h"
#include "core/InStage.h"
#include "core/ServerCallForwarder.h"
#include "core/Ticker.h"
#include "platform/Clock.h"
#include "platform/Seam.h"
#include "platform/Thread.h"
#include "radedoziraze/SSClient.h"
#include "rpc/Proxy.h"
#include "rpc/Records.h"

// Figures of the statistics overlay, measured over one interval.
struct CRateCounters {
    DWORD intervalMs = 1000;
    DWORD lastTime = 0;
    DWORD lastBytesReceived = 0, lastMessagesReceived = 0, lastBytesSent = 0, lastMessagesSent = 0;
    DWORD recvBytesPerSec = 0, recvsPerSec = 0, sendBytesPerSec = 0, sendsPerSec = 0;
};

class CRHMClient : public CSSClient, public CRHMRpcClientToServer_Proxy, public CServerCallForwarder {
public:
    using RPCRESULT = ::RPCRESULT;
    static constexpr DWORD kTickPeriodMs = 100;
    static constexpr int kMaxTicksPerPass = 6;
    static constexpr float kDefaultAnnounceThreshold = 10.0f;
    static constexpr DWORD kNoResponseCheckMs = 2000;
    // The server may slow our sends down for tests of its own; never beyond this.
    static constexpr DWORD kMaxSendDelayMs = 1000;
    // Pages the server asks to open: one at a time, and one per this many ms.
    static constexpr DWORD kServerPageIntervalMs = 5000;

    // Throws CYChannelError when the shared text channel cannot be made.
    CRHMClient();
    ~CRHMClient() override;

    // The names the bases share; say which.
    using CSSClient::UpdateFrame;
    using CRHMRpcClientToServer_Proxy::Logon;
    using CSSClient::ProcessRequest;

    // Records the calling thread as the main thread, resets the pass's tick count and,
    // when not running, starts the ticker.
    void Start();
    void Stop();
    DWORD MainThreadId() const { return m_mainThreadId; }
    bool IsRunning() const { return m_running; }
    // One network tick of the game loop, followed there by ProcessQueuedMessages.
    void UpdateFrame();

    // ---- the connection's hooks -----------------------------------------------
    bool ProcessOtherPacket(SSMACHINEID thisMachineId, CSSPacket& message, DWORD sockType) override;
    bool OnSocketError(DWORD error, SOCKTYPE type) override;
    bool OnSendError(DWORD error) override;

    // ---- log-on and warps -------------------------------------------------------
    // The log-on call with the kept record; true on success.
    bool Logon();
    static bool UseLogonStatusDialog() { return false; }
    bool CanWarpInto(int type, const char* destination);
    // The forms some callers use: the further texts (a second code, the room
    // password) play no part in the question asked.
    bool CanWarpInto(int type, const char* destination, const char*) { return CanWarpInto(type, destination); }
    bool CanWarpInto(int type, const char* destination, const char*, const char*)
    {
        return CanWarpInto(type, destination);
    }
    int PreProcessWarp(const char* destination, int type);
    int WarpIntoAnotherPortal(int type, const char* destination, CString extra);
    int PostProcessWarp();
    // Shows the status box with string 117 while the engine's threads end.
    void ShowShutdownWait();
    // Runs a proxy call; a reply that cannot be read counts as a lost answer
    // (RPC_CANCEL) instead of escaping into the game loop.
    template <typename F>
    static RPCRESULT Guarded(F&& call)
    {
        try {
            return call();
        } catch (const CRpcException& e) {
            return e.m_result;
        } catch (const std::exception& e) {
            NoteUnreadableReply(e.what());
            return RPC_CANCEL;
        }
    }
    static void NoteUnreadableReply(const char* what);
    // Keeps the connection's peer address as the current server.
    void SetServerAddressFromPeer();

    // ---- server calls of the client core ------------------------------------------
    RPCRESULT EORecvMessageReliable(SSMACHINEID from, SSMACHINEID to, const BYTEARRAY& message) override;
    RPCRESULT EORecvMessageDatagram(SSMACHINEID from, SSMACHINEID to, const BYTEARRAY& message) override;
    RPCRESULT SetPositionAnnounceThreshold(SSMACHINEID from, SSMACHINEID to, const float& distance) override;
    RPCRESULT SetSendDelay(SSMACHINEID from, SSMACHINEID to, const DWORD& milliseconds) override;
    RPCRESULT OpenWebPage(SSMACHINEID from, SSMACHINEID to, const CString& url) override;
    RPCRESULT Disconnected(SSMACHINEID from, SSMACHINEID to, const DWORD& reason) override;

    // ---- what the other parts plug in (tests plug in fakes) ----------------------
    void SetNeighbours(rhmnet::CClientNeighbours* neighbours);
    rhmnet::CClientNeighbours& Neighbours()
    {
        return platform::InstalledSeam(m_neighbours, "the client core's neighbours");
    }
    // The server the connection reached, as its peer address says after the log-on
    // and after every warp call (empty and 0 before).
    const CString& ServerAddress() const { return m_serverAddress; }
    unsigned ServerPort() const { return m_serverPort; }
    // The clock of the updates and of every pause of the warp routines.
    void SetClock(platform::IClock* clock) { m_clock = clock; }
    platform::IClock& ClientClock() { return m_clock ? *m_clock : platform::Clock(); }
    // Replaces the ticker (before Start).
    void SetTicker(std::unique_ptr<rhmnet::ITicker> ticker) { m_ticker = std::move(ticker); }

    // ---- members the other parts read and write ----------------------------------
    rhmnet::ITicker& Ticker() { return *m_ticker; }
    CInStage& Stage() { return m_stage; }
    DWORD m_lastUpdateTime = 0;
    int m_ticksThisPass = 0;
    float m_framesPerSecond = 0.0f;
    CString m_userName;
    float m_positionAnnounceThreshold = kDefaultAnnounceThreshold;
    bool m_itemSlotFlags[4] = {false, false, false, false};
    LONG m_roomStaffValue = 0;
    CRateCounters m_rates;

private:
    void UpdateRates(DWORD now);
    void NoticeIfDestroyed(DWORD error);
    RPCRESULT ReceiveReplication(SSMACHINEID from, const BYTEARRAY& message, DWORD sendType);
    // One log-on attempt loop after a reconnect; true when logged on.
    bool RelogOn();
    RPCRESULT Query(const char* destination, int type, DWORD& state, CString& address, UINT& port);
    // A pause between tries of the warp routines; false, cut short, once the program
    // is asked to quit: its cancels make every later try fail, so each pause and try
    // left would only hold the way out.
    bool Pause(DWORD ms);
    void TraceLine(const char* format, ...) RHM_PRINTF(2, 3);

    std::unique_ptr<rhmnet::ITicker> m_ticker;
    bool m_running = false;
    CInStage m_stage;
    CYVaruKeeper m_varuKeeper;
    rhmnet::CClientNeighbours* m_neighbours = nullptr;
    CString m_serverAddress;
    unsigned m_serverPort = 0;
    platform::IClock* m_clock = nullptr;
    DWORD m_lastNoResponseCheck = 0;
    bool m_serverPageOpened = false;
    DWORD m_lastServerPageTime = 0;
    DWORD m_mainThreadId = 0;
};

// The warp argument (0 to 100, else 0) sent with the next warp call.
void SetWarpArgument(int value);
// The number the next warp call carries; -1 when none was set since the last warp.
int PendingWarpArgument();
// The origin code the next warp from an outdoor world reports.
void SetWarpOriginRoomCode(int code);
double GetWarpProgress();
// Clears argument, origin and progress (the start of a run; tests).
void ResetWarpState();

// The text of a connect or log-on result (resource strings 105 to 108).
CString GetConnectResultText(DWORD code);
