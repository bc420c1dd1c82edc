// Log-on with the kept record, and the warp routines: ask which server holds the
// destination, move the connection there when it is another one, log on again,
// make the warp call of the destination's kind and start replication again.
#include <atomic>
#include <cstdio>

#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "core/RHMClient.h"
#include "platform/QuitSignals.h"

namespace {

constexpr const char* kSource = "RHMClient.cpp";
constexpr SSMACHINEID kNone = SSMACHINEID::None;

// Retries come on top of the first query, so 3 here means up to four queries and 6 below up to
// seven.
constexpr int kCanWarpRetries = 3;
constexpr int kPreProcessRetries = 6;
constexpr int kReconnectAttempts = 3;
constexpr int kRelogonsPerAttempt = 5;
constexpr int kInitAttempts = 3;
constexpr LONG kFirstPrivateWorld = 9999;
// How often a pause of the warp routines looks for a quit request.
constexpr DWORD kPauseSliceMs = 50;

constexpr DWORD kLogonOk = 0;
constexpr DWORD kLogonSameIdExpelled = 11;
constexpr DWORD kQueryReady = 0;
constexpr DWORD kQueryBusy = 1;
constexpr DWORD kQueryOutsideNotLoaded = 4;
constexpr BYTE kWarpDone = 0;
constexpr BYTE kWarpRefused = 4;
constexpr BYTE kWarpSpecial = 9;

// The set flags tell a stored 0 from no value at all. Both values serve one warp call and are then
// dropped.
struct WarpState {
    int argument = 0;
    bool argumentSet = false;
    int origin = 0;
    bool originSet = false;
};
WarpState g_warp;
// Read by the loading animation (and tests) on other threads.
std::atomic<float> g_progress{0.0f};

} // namespace

void SetWarpArgument(int value)
{
    // A value outside 0 to 100 becomes 0 but still counts as set: after 150, PendingWarpArgument
    // gives 0, not -1.
    g_warp.argument = value >= 0 && value <= 100 ? value : 0;
    g_warp.argumentSet = true;
}

int PendingWarpArgument() { return g_warp.argumentSet ? g_warp.argument : -1; }

void SetWarpOriginRoomCode(int code)
{
    g_warp.origin = code;
    g_warp.originSet = true;
}

double GetWarpProgress() { return g_progress.load(); }

void ResetWarpState()
{
    g_warp = WarpState{};
    g_progress = 0.0f;
}

// Returns false as soon as a quit request is seen, and callers then give up their retries. Without
// a test clock the time is slept in slices, so 120 ms becomes 50, 50 and 20 with a look for the
// request after each.
bool CRHMClient::Pause(DWORD ms)
{
    if (platform::QuitRequested()) return false;
    if (m_clock) {
        // A test's clock takes the pause whole, as the test tells it.
        m_clock->SleepMs(ms);
        return !platform::QuitRequested();
    }
    for (DWORD left = ms; left > 0;) {
        const DWORD slice = left < kPauseSliceMs ? left : kPauseSliceMs;
        platform::Clock().SleepMs(slice);
        left -= slice;
        if (platform::QuitRequested()) return false;
    }
    return true;
}

bool CRHMClient::Logon()
{
    // True needs both a call that went through and a result of kLogonOk; the transport code alone
    // does not mean the log-on was accepted.
    DWORD result = 0;
    return Guarded([&] { return Logon(kNone, kNone, g_logonRecord, g_logonRecord, result); }) == RPC_OK &&
           result == kLogonOk;
}

CRHMClient::RPCRESULT CRHMClient::Query(const char* destination, int type, DWORD& state, CString& address, UINT& port)
{
    return Guarded([&] {
        return QueryWarpDestination(kNone, kNone, CString(destination), static_cast<DWORD>(type), state, address, port);
    });
}

// Only asks; neither the stage nor the connection is touched. A busy answer is asked again after a
// pause, and the pause comes before the count, so type 1 can take four pauses of 2 s, 8 s in all,
// before the answer is false.
bool CRHMClient::CanWarpInto(int type, const char* destination)
{
    for (int tries = 0;;) {
        DWORD state = 0;
        CString address;
        UINT port = 0;
        if (Query(destination, type, state, address, port) != RPC_OK) {
            TraceLine("CRHMClient::PreProcessWarp failure..at %s:%d", kSource, __LINE__);
            return false;
        }
        if (state == kQueryReady) return true;
        if (state == kQueryBusy) {
            if (!Pause(type == 1 ? 2000 : 1000)) return false;
            if (++tries <= kCanWarpRetries) continue;
            return false;
        }
        if (state == kQueryOutsideNotLoaded)
            TraceLine("CRHMClient::PreProcessWarp failure GPOS_OUTSIDENOTLOADED..at %s:%d", kSource, __LINE__);
        else TraceLine("CRHMClient::PreProcessWarp failure..at %s:%d", kSource, __LINE__);
        return false;
    }
}

// Only kLogonSameIdExpelled is worth another try, one second later and up to five log-ons in all.
// A failed call shows the notice and ends at once, as does any other result without the notice.
// The caller closes the connection after a false.
bool CRHMClient::RelogOn()
{
    for (int logons = 1;; ++logons) {
        DWORD result = 0;
        if (Guarded([&] { return Logon(kNone, kNone, g_logonRecord, g_logonRecord, result); }) != RPC_OK) {
            Neighbours().ShowSystemNotice(LoadResString(IDS_UNKNOWN_ERROR));
            return false;
        }
        if (result == kLogonOk) return true;
        if (result != kLogonSameIdExpelled) return false;
        if (!Pause(1000)) return false;
        TraceLine("CRHMClient::PreProcessWarp try again..at %s:%d", kSource, __LINE__);
        if (logons >= kRelogonsPerAttempt) return false;
    }
}

// Returns 0 when the warp call may follow, 2 when the destination query failed or a quit came
// while the old place was still intact, and 3 when the connection has been closed after the stage
// was taken down.
int CRHMClient::PreProcessWarp(const char* destination, int type)
{
    DWORD state = 0;
    CString address;
    UINT port = 0;
    for (int tries = 0;;) {
        if (Query(destination, type, state, address, port) != RPC_OK) {
            TraceLine("CRHMClient::PreProcessWarp failure..at %s:%d", kSource, __LINE__);
            return 2;
        }
        if (state == kQueryReady) break;
        if (state == kQueryBusy) {
            if (!Pause(1000)) return 2;
            if (++tries <= kPreProcessRetries) continue;
            return 2;
        }
        if (state == kQueryOutsideNotLoaded)
            TraceLine("CRHMClient::PreProcessWarp failure..GPOS_OUTSIDENOTLOADED at %s:%d", kSource, __LINE__);
        else TraceLine("CRHMClient::PreProcessWarp failure..at %s:%d", kSource, __LINE__);
        return 2;
    }

    // Decides between the two ways on: the same server only needs the current portal left, another
    // one needs a new connection and log-on.
    const bool serverChanged = GetServerAddr().CompareNoCase(address) != 0;
    // From here the old place is gone, which is why later failures give 3 and not 2.
    // PostProcessWarp initialises the stage again.
    m_stage.Uninit();
    if (!serverChanged) {
        bool left = false;
        if (Guarded([&] { return LeaveCurrentPortal(kNone, kNone, left); }) != RPC_OK) {
            TraceLine("CRHMClient::PreProcessWarp failure..at %s:%d", kSource, __LINE__);
            Disconnect();
            return 3;
        }
    } else {
        Disconnect();
        bool loggedOn = false;
        // Three attempts with up to five log-ons each make at most fifteen log-ons. A quit request
        // during the pause ends the loop early.
        for (int attempt = 0; attempt < kReconnectAttempts && !loggedOn; ++attempt) {
            TraceLine("Trying to reconnecting to %s:%d at %s:%d", address.c_str(), static_cast<int>(port), kSource,
                      __LINE__);
            if (ConnectToServer(address, port) == SS_OK) {
                TraceLine("Reconnecting to %s:%d at %s:%d", address.c_str(), static_cast<int>(port), kSource, __LINE__);
                loggedOn = RelogOn();
                // A connection whose log-on failed is closed, so that the next
                // attempt really connects again.
                if (!loggedOn) Disconnect();
            }
            if (!loggedOn && !Pause(2000)) break;
        }
        if (!loggedOn) {
            Disconnect();
            TraceLine("CRHMClient::PreProcessWarp failure..at %s:%d", kSource, __LINE__);
            return 3;
        }
    }

    if (serverChanged) Neighbours().ClearPartyText();
    // The reload is also due on the first pass through here on the same server, while entered is
    // still false.
    if (serverChanged || !g_logonRecord.entered) Neighbours().ReloadHandPhone();
    g_logonRecord.entered = true;
    return 0;
}

int CRHMClient::WarpIntoAnotherPortal(int type, const char* destination, CString extra)
{
    g_progress = 0.0f;
    TraceLine("CRHMClient::WarpIntoAnotherPortal Start Type %d : ..at %s:%d ", type, kSource, __LINE__);
    // Checked before PreProcessWarp, which would take the stage down for a warp that cannot be
    // made. It also means that the default case of the switch below is type 4 alone.
    if (type < 0 || type > 4) return 2; // no warp call exists for it
    const int prepared = PreProcessWarp(destination, type);
    if (prepared != 0) return prepared;
    g_progress = 0.2f;

    const rhmnet::WorldPlace place = Neighbours().CurrentPlace();
    char originText[24];
    // The stored origin counts only in a world numbered below kFirstPrivateWorld; otherwise the
    // place's own code is sent. "%.10d" pads to ten digits, so 42 becomes 0000000042.
    if (place.inWorld && place.worldNumber < kFirstPrivateWorld && g_warp.originSet)
        std::snprintf(originText, sizeof originText, "%.10d", g_warp.origin);
    else if (place.inWorld) std::snprintf(originText, sizeof originText, "%.10d", place.placeCode);
    else std::snprintf(originText, sizeof originText, "%s", "0000000000");
    const CString origin(originText);
    const CString target(destination);
    // Copied now because the flag is cleared after the call, while the trace line at the end still
    // prints the value.
    const int argument = g_warp.argumentSet ? g_warp.argument : 0;
    g_progress = 0.24f;

    BYTE result = 0;
    RPCRESULT transport = RPC_OK;
    // Types 3 and 4 take neither origin nor argument; extra goes only with types 1 and 4.
    transport = Guarded([&] {
        switch (type) {
        case 0: return WarpIntoOutside(kNone, kNone, origin, target, argument, result);
        case 1: return WarpIntoPrivRoom(kNone, kNone, origin, target, extra, argument, result);
        case 2: return WarpIntoShop(kNone, kNone, origin, target, argument, result);
        case 3: return WarpIntoVesto(kNone, kNone, target, result);
        default: return WarpIntoChattel(kNone, kNone, target, extra, result);
        }
    });
    g_progress = 0.7f;
    // Cleared whatever the call answered, so that the next warp does not reuse them. When
    // PreProcessWarp fails, the routine returns earlier and they stay set for another try.
    g_warp.argumentSet = false;
    g_warp.originSet = false;
    SetServerAddressFromPeer();

    // The transport is tested with each result because result starts at 0, which equals kWarpDone,
    // so a failed call could pass for a finished warp. Codes 4 and 1 return with the connection
    // left open and without PostProcessWarp, so the stage is not initialised here.
    if (transport == RPC_OK && result == kWarpSpecial) return 4;
    if (transport == RPC_OK && result == kWarpRefused) {
        TraceLine("CRHMClient::WarpIntoPrivRoom failure..at %s:%d", kSource, __LINE__);
        return 1;
    }
    if (transport == RPC_OK && result == kWarpDone) {
        g_progress = 0.85f;
        const int r = PostProcessWarp();
        TraceLine("CRHMClient::WarpIntoAnotherPortal End Type %d : ..at %s:%d ", type, kSource, __LINE__);
        char line[400];
        std::snprintf(line, sizeof line, "%d\t\t\tWarpInto[%d]%s", argument, type, destination);
        Neighbours().DebugTrace(line);
        // Progress stays at 0.85 when PostProcessWarp fails.
        if (r == 0) g_progress = 1.0f;
        return r;
    }
    TraceLine("CRHMClient::WarpIntoPrivRoom failure..at %s:%d", kSource, __LINE__);
    Disconnect();
    return 3;
}

void CRHMClient::SetServerAddressFromPeer()
{
    CString peer;
    unsigned peerPort = 0;
    // Without a peer name the stored address and port stay as they were.
    if (Socket().GetPeerName(peer, peerPort)) {
        m_serverAddress = peer;
        m_serverPort = peerPort;
    }
}

// Waits half a second, then tries up to three times to start the stage, with 2 s after each
// failure. A quit request during a pause counts as failure, so the connection is closed and 3
// returned.
int CRHMClient::PostProcessWarp()
{
    bool going = Pause(500);
    for (int attempt = 0; attempt < kInitAttempts && going; ++attempt) {
        ProcessQueuedMessages();
        // Read anew for each attempt, after the queued messages, so that a change those messages
        // bring is picked up.
        const SSMACHINEID self = GetThisMachineId();
        const SSMACHINEID server = GetServerMachineId();
        if (m_stage.Init(&self, &server)) {
            TraceLine("CRHMClient::PostProcessWarp b_success at %s:%d", kSource, __LINE__);
            return 0;
        }
        going = Pause(2000);
    }
    TraceLine("CRHMClient::PostProcessWarp failure..at %s:%d", kSource, __LINE__);
    Disconnect();
    return 3;
}
