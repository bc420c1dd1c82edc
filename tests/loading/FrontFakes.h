// Fakes of the client core and the front window's host that record into a CallLog.
#pragma once

#include <deque>
#include <string>

#include "LoadingRecorder.h"
#include "app/BridgeCommands.h"
#include "app/ClientApp.h"
#include "app/ErrorBox.h"
#include "app/FrontWindow.h"

// Fakes the client core and the front window's host so that code driving them can be judged by the
// order of its calls. Both append to a CallLog taken by reference, so with a shared log their
// lines form one sequence, and the log must outlive them. A test steers them through the public
// fields, and frame updates and presents are counted instead of logged.
class Core : public IClientCore {
public:
    explicit Core(CallLog& log) : m_log(log) {}
    DWORD PendingTicks() override { return pending; }
    // The count is unsigned, so n must not exceed pending: 2 - 3 would wrap to 4294967295.
    void ConsumeTicks(DWORD n) override { pending -= n; }
    void SetTicksThisPass(DWORD) override {}
    void ProcessQueuedMessages() override {}
    void UpdateFrame() override { ++updates; }
    bool IsRunning() override { return running; }
    LONG ConnectionState() override { return state; }
    bool ServerStoppedMidMessage() override { return stalled; }
    void Stop() override
    {
        m_log.Add("core stop");
        // From here IsRunning reports false, which lets a loop that polls it end.
        running = false;
    }
    bool WaitForTick(DWORD) override { return true; }
    int Connect(const char*, LONG) override { return 0; }
    RPCRESULT Logon(LOGONRECORD&, DWORD&) override { return RPC_OK; }
    void Disconnect() override { m_log.Add("disconnect"); }
    void Sleep(DWORD) override {}
    unsigned Random() override { return 0; }
    void OpenWebPage(const char*) override {}
    void Start() override {}
    void SetOwnUserName(const char*) override {}
    bool EngineThreadsActive() override { return false; }

    DWORD pending = 0;
    int updates = 0;
    bool running = true;
    LONG state = 1;
    bool stalled = false;

private:
    CallLog& m_log;
};

class Host : public IFrontHost {
public:
    explicit Host(CallLog& log) : m_log(log) {}
    void InstallToolkitTables() override { m_log.Add("tables"); }
    void CreateFrontWindow() override
    {
        m_log.Add("front window");
        // Logged before the throw, so the attempt still shows. The error text has 400 characters,
        // to try a long message.
        if (throwOnCreate) ThrowYException("%s", std::string(400, 'e').c_str());
    }
    void WarpToStoredPlace() override
    {
        m_log.Add("stored place");
        // When not allowed, the call is logged but the bridge command stays as it was.
        if (storedPlaceAllowed) SetBridgeCommand(kBridgeWarpIntoOutside, {"0000000000", "0", "0", "0", "0"});
    }
    void ShowTravelPage(const char* page) override { m_log.Add(std::string("page ") + page); }
    bool PeekMessage(WindowMessage& msg) override
    {
        // An empty queue leaves msg untouched.
        if (messages.empty()) return false;
        msg = messages.front();
        messages.pop_front();
        return true;
    }
    void DispatchMessage(const WindowMessage& msg) override { m_log.Add("dispatch " + std::to_string(msg.message)); }
    void Present() override { ++presents; }
    void ShowMessage(const char* text) override { m_log.Add(std::string("message ") + text); }
    void DeleteToolkitApp() override
    {
        // Records the flag's state at the moment of deletion, so a test can tell which of the two
        // came first.
        m_log.Add(std::string("delete app, front phase ") + (GetLoadingFlags().frontPhase ? "on" : "off"));
    }
    void ShowStatus(const char* text) override { m_log.Add(std::string("status [") + text + "]"); }
    void HideStatus() override { m_log.Add("status gone"); }
    void DeleteFont() override { m_log.Add("font gone"); }

    std::deque<WindowMessage> messages;
    bool storedPlaceAllowed = true;
    bool throwOnCreate = false;
    int presents = 0;

private:
    CallLog& m_log;
};
