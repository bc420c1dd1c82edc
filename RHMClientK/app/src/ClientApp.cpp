#include "app/ClientApp.h"

#include <unistd.h>

#include "app/Registry.h"
#include "app/ReplyTimeOut.h"
#include "app/SharedChannels.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/Notice.h"

namespace {

void Tell(int resourceString) { MessageBoxA(nullptr, LoadResString(resourceString), "", MB_OK); }

// Steps 5 to 8: the installation's settings. False when the installation is broken.
bool ReadInstallationSettings()
{
    const CString keyPath = LoadResString(IDS_REGISTRY_KEY);
    CRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.KeyExists(HKEY_LOCAL_MACHINE, keyPath, KEY_READ)) return false;
    if (!reg.OpenKey(HKEY_LOCAL_MACHINE, keyPath, KEY_READ | KEY_SET_VALUE)) return false;
    CString commonDir;
    if (!reg.ReadString("CommonDir", commonDir) || ::chdir(commonDir) != 0) return false;

    DWORD port = 0;
    if (!reg.ReadString("ServerAddr2", StartupSettings.serverAddress) || !reg.ReadDword("ServerPort2", port)) return false;
    StartupSettings.serverPort = static_cast<LONG>(port);
    if (!reg.ReadString("ServerAddr2a", StartupSettings.serverAddressA)) {
        StartupSettings.serverAddressA = kDefaultServerAddressA;
        reg.WriteString("ServerAddr2a", kDefaultServerAddressA);
    }
    if (!reg.ReadString("ServerAddr2b", StartupSettings.serverAddressB)) {
        StartupSettings.serverAddressB = kDefaultServerAddressB;
        reg.WriteString("ServerAddr2b", kDefaultServerAddressB);
    }
    DWORD partner = 0;
    StartupSettings.partnerLogon = reg.ReadDword("Pellow", partner) ? static_cast<LONG>(partner) : 0;
    ApplyReplyTimeOut(reg);
    reg.CloseKey();

    CRegistry messenger(HKEY_LOCAL_MACHINE);
    if (messenger.KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale\\Tarvo Messenger", KEY_READ) &&
        messenger.OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale\\Tarvo Messenger", KEY_READ))
        messenger.ReadString("InstallPath", StartupSettings.messengerPath);
    return true;
}

// Step 12, the direct form: the launcher passed the id and the password.
void DirectLogon(IClientCore& core)
{
    if (core.Connect(StartupSettings.serverAddress, StartupSettings.serverPort) != 0) {
        Tell(IDS_CONNECT_FAILED);
        return;
    }
    LOGONRECORD record{};
    SetLogonText(record.userId, StartupSettings.logonId);
    SetLogonText(record.password, StartupSettings.logonPassword);
    DWORD result = 0;
    if (core.Logon(record, result) != RPC_OK || result != 0) {
        MessageBoxA(nullptr, "Logon Error...", "", MB_OK);
        core.Disconnect();
        return;
    }
    g_logonRecord = record;
}

} // namespace

StartupEnd RunClient(IClientCore& core, IClientShell& shell, const std::vector<std::string>& words)
{
    InstanceGuards guards;
    if (!guards.Take()) {
        Tell(IDS_SECOND_INSTANCE);
        return StartupEnd::secondInstance;
    }
    if (!ReadInstallationSettings()) {
        Tell(IDS_NOT_INSTALLED);
        return StartupEnd::notInstalled;
    }

    std::vector<std::string> soloWords;
    bool solo = false;
    StartupSettings.windowedMode = 0;
    ReadCommandLine(words, &soloWords, &solo);
    if (solo) WriteBridgeFile(soloWords);
    if (!StartupSettings.launchedByLauncher) {
        Tell(IDS_NOT_DIRECTLY);
        return StartupEnd::notLaunched;
    }

    core.Start();
    LoadLanguageStrings();

    if (!StartupSettings.logonId.IsEmpty() && !StartupSettings.logonPassword.IsEmpty()) DirectLogon(core);
    else if (StartupSettings.partnerLogon == 0) shell.RunLogonDialog(core);

    StartupEnd end = StartupEnd::notConnected;
    if (core.ConnectionState() == 1) {
        core.SetOwnUserName(g_logonRecord.userId);
        PublishSharedLogon(g_logonRecord.userId, g_logonRecord.password);
        ReadStartupPortalList("interface\\portal_list.yb");
        shell.RunGameWindow(core);
        CloseSharedLogon();
        end = StartupEnd::gameEnded;
    }
    core.Stop();
    if (end == StartupEnd::gameEnded) shell.ShowShutdownWait(core);
    return end;
}
