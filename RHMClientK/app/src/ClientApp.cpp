/*
 * Takes the client from its command line to its exit code. RunClient hands one ClientRun to
 * StartClient, then shows the game window, then hands the same record to FinishClient; its flags
 * say how far the start came and so what must be undone. StartClient's steps depend on their
 * order: the instance guards, the installation's settings, the command line, the core, the logon.
 * A step that fails ends the start with its own StartupEnd, which ExitCodeOf turns into a number
 * for the caller.
 */
#include "app/ClientApp.h"

#include <cstdio>
#include <string>

#include "app/ReplyTimeOut.h"
#include "app/SharedChannels.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/Notice.h"
#include "platform/PathResolver.h"
#include "platform/QuitSignals.h"
#include "platform/Registry.h"
#include "platform/RegistryKey.h"
#include "radedoziraze/SSClient.h"

namespace {

void Tell(int resourceString) { MessageBoxA(nullptr, LoadResString(resourceString), "", MB_OK); }

// The boxes' texts do not say what was wrong: standard error does.
void Explain(const std::string& text) { std::fprintf(stderr, "qvld: %s\n", text.c_str()); }

// Steps 5 to 8: the installation's settings. False when the installation is broken;
// *why then says what was missing.
bool ReadInstallationSettings(std::string* why)
{
    const CString keyPath = LoadResString(IDS_REGISTRY_KEY);
    const std::string file = platform::MachineSettingsFile().string();
    CRegistry reg(HKEY_LOCAL_MACHINE);
    // Write access is asked for as well, because the defaults for ServerAddr2a and ServerAddr2b
    // may be stored below.
    if (!reg.KeyExists(HKEY_LOCAL_MACHINE, keyPath, KEY_READ) ||
        !reg.OpenKey(HKEY_LOCAL_MACHINE, keyPath, KEY_READ | KEY_SET_VALUE)) {
        *why = "the settings file " + file + " is missing, unreadable or has no key [" + keyPath.str() +
               "] (run the client in its installation folder, or name that folder in RHM_INSTALL_DIR)";
        return false;
    }
    // Fills *why and returns false in one go, so that each required setting can be checked and
    // reported in a single statement.
    auto missing = [&](const char* name) {
        *why = std::string("the setting ") + name + " is missing in [" + keyPath.str() + "] of " + file;
        return false;
    };
    CString commonDir;
    if (!reg.ReadString("CommonDir", commonDir)) return missing("CommonDir");
    if (!platform::EnterFolder(commonDir.str())) {
        *why = "the installation folder " + commonDir.str() + " (CommonDir in " + file + ") cannot be entered";
        return false;
    }

    DWORD port = 0;
    if (!reg.ReadString("ServerAddr2", StartupSettings.serverAddress)) return missing("ServerAddr2");
    if (!reg.ReadDword("ServerPort2", port)) return missing("ServerPort2");
    StartupSettings.serverPort = static_cast<LONG>(port);
    // Unlike ServerAddr2, the two further addresses may be absent: the built-in default is used
    // and written back, so the next start finds it in the settings.
    if (!reg.ReadString("ServerAddr2a", StartupSettings.serverAddressA)) {
        StartupSettings.serverAddressA = kDefaultServerAddressA;
        reg.WriteString("ServerAddr2a", kDefaultServerAddressA);
    }
    if (!reg.ReadString("ServerAddr2b", StartupSettings.serverAddressB)) {
        StartupSettings.serverAddressB = kDefaultServerAddressB;
        reg.WriteString("ServerAddr2b", kDefaultServerAddressB);
    }
    DWORD partner = 0;
    // An absent "Pellow" counts as 0, the value with which StartClient may open the logon dialog.
    StartupSettings.partnerLogon = reg.ReadDword("Pellow", partner) ? static_cast<LONG>(partner) : 0;
    ApplyReplyTimeOut(reg);
    reg.CloseKey();

    // The messenger is optional: without its key messengerPath is left as it was and the start
    // goes on.
    CRegistry messenger(HKEY_LOCAL_MACHINE);
    if (messenger.KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale\\Tarvo Messenger", KEY_READ) &&
        messenger.OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale\\Tarvo Messenger", KEY_READ))
        messenger.ReadString("InstallPath", StartupSettings.messengerPath);
    return true;
}

// Step 12, the direct form: the launcher passed the id and the password. While a
// step waits for the server the wait window says which; a user who ended the wait is
// quitting and is told nothing more.
void DirectLogon(IClientCore& core, IClientShell& shell)
{
    shell.SetServerWaitText(LoadResString(IDS_CONNECTING));
    const int connected = core.Connect(StartupSettings.serverAddress, StartupSettings.serverPort);
    if (connected != 0) {
        if (platform::QuitRequested()) return;
        // Connected, but the start-up call had no answer: the server's own words for it.
        Tell(connected == SS_INIT_FAILED ? IDS_NO_RESPONSE_AFTER_CONNECT : IDS_CONNECT_FAILED);
        return;
    }
    LOGONRECORD record{};
    SetLogonText(record.userId, StartupSettings.logonId);
    SetLogonText(record.password, StartupSettings.logonPassword);
    DWORD result = 0;
    shell.SetServerWaitText(LoadResString(IDS_TRYING_LOGON));
    const RPCRESULT call = core.Logon(record, result);
    // Put back before the result is looked at, so that a later wait does not still speak of the
    // logon.
    shell.SetServerWaitText(kWaitingForServerText);
    // Two different failures meet here: the call itself did not get through, or it did and the
    // server answered with a result other than 0.
    if (call != RPC_OK || result != 0) {
        if (!platform::QuitRequested()) {
            if (call == RPC_TIMEOUT) Tell(IDS_LOGON_TIMEOUT);
            else MessageBoxA(nullptr, "Logon Error...", "", MB_OK);
        }
        // StartClient judges the logon by the connection state alone, so a refused logon must not
        // leave the connection open.
        core.Disconnect();
        return;
    }
    // Stored only after the server accepted it: StartClient takes the user name and the shared
    // logon from this record.
    g_logonRecord = record;
}

} // namespace

// The end returned counts only while run.windowDue is false. When it is true the start succeeded,
// and FinishClient works out the real end after the window has closed.
StartupEnd StartClient(IClientCore& core, IClientShell& shell, const std::vector<std::string>& words, ClientRun& run)
{
    if (std::string why; !run.guards.Take(&why)) {
        Explain(why);
        Tell(IDS_SECOND_INSTANCE);
        return StartupEnd::secondInstance;
    }
    if (std::string why; !ReadInstallationSettings(&why)) {
        Explain(why);
        Tell(IDS_NOT_INSTALLED);
        return StartupEnd::notInstalled;
    }

    std::vector<std::string> soloWords;
    bool solo = false;
    StartupSettings.windowedMode = 0;
    ReadCommandLine(words, &soloWords, &solo);
    // This comes before the launcher check, so the bridge file is written even when the start then
    // ends as notLaunched.
    if (solo) WriteBridgeFile(soloWords);
    if (!StartupSettings.launchedByLauncher) {
        Explain("the option -nu is missing: the client is started by the launcher, or by hand with -nu");
        Tell(IDS_NOT_DIRECTLY);
        return StartupEnd::notLaunched;
    }

    core.Start();
    // Set as soon as the core runs: from here on every way out must stop it, and RunClient and
    // FinishClient go by this flag.
    run.started = true;
    LoadLanguageStrings();

    // The direct form needs both id and password. With only one of them the dialog opens, unless
    // partnerLogon is set; then neither form runs and the connection check below decides.
    if (!StartupSettings.logonId.IsEmpty() && !StartupSettings.logonPassword.IsEmpty()) DirectLogon(core, shell);
    else if (StartupSettings.partnerLogon == 0) shell.RunLogonDialog(core);

    if (core.ConnectionState() != 1) return StartupEnd::notConnected;
    core.SetOwnUserName(g_logonRecord.userId);
    PublishSharedLogon(g_logonRecord.userId, g_logonRecord.password);
    ReadStartupPortalList("interface\\portal_list.yb");
    // Cleared before the window runs, because FinishClient reads it afterwards to tell a lost
    // connection from a normal end.
    g_gameWindow.connectionLost = false;
    run.windowDue = true;
    return StartupEnd::gameEnded;
}

// Undoes the start in a fixed order: shared logon, core, shutdown wait, guards. The guards go
// last, so a second client is still refused while this one is shutting down.
StartupEnd FinishClient(IClientCore& core, IClientShell& shell, ClientRun& run)
{
    StartupEnd end = StartupEnd::notConnected;
    if (run.windowDue) {
        CloseSharedLogon();
        end = g_gameWindow.connectionLost ? StartupEnd::connectionLost : StartupEnd::gameEnded;
        run.windowDue = false;
    }
    if (run.started) core.Stop();
    run.started = false;
    if (end == StartupEnd::gameEnded || end == StartupEnd::connectionLost) shell.ShowShutdownWait(core);
    run.guards.Release();
    return end;
}

StartupEnd RunClient(IClientCore& core, IClientShell& shell, const std::vector<std::string>& words)
{
    ClientRun run;
    const StartupEnd start = StartClient(core, shell, words, run);
    // The shared logon is published only on the path that sets windowDue, so a failed start has at
    // most the core to stop.
    if (!run.windowDue) {
        if (run.started) core.Stop();
        return start;
    }
    shell.RunGameWindow(core);
    return FinishClient(core, shell, run);
}

// 0 is a game that ended normally, 2 a lost connection, and 1 every start that never reached the
// game window.
int ExitCodeOf(StartupEnd end)
{
    switch (end) {
    case StartupEnd::gameEnded: return 0;
    case StartupEnd::connectionLost: return 2;
    default: return 1;
    }
}
