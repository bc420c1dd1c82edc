/*
 * Takes the launcher from its command line to a running client. InitInstance finds the
 * installation in the registry, makes it the working folder, parses the words, takes the instance
 * lock, loads the settings and runs the update, then starts either the client or the kickoff
 * program. The order matters: the root is read back from the changed working folder, and the
 * update is given settings read just before it. Any failure ends with exit code 1.
 */
#include "launcher/LauncherApp.h"

#include "launcher/FileOps.h"
#include "launcher/LauncherStrings.h"
#include "platform/FileOps.h"
#include "platform/Notice.h"
#include "platform/PathResolver.h"
#include "platform/RegistryKey.h"
#include "platform/Spawn.h"

namespace {
void Tell(int text) { MessageBoxA(nullptr, LauncherString(text).c_str(), LauncherString(30).c_str(), MB_OK); }

// The old value seeds the buffer and is replaced only on a successful read, so a missing registry
// entry keeps the default.
void ReadString(CRegistry& reg, const char* name, std::string& value)
{
    CString text(value.c_str());
    if (reg.ReadString(name, text)) value = text.c_str();
}
} // namespace

bool StartClient(const std::vector<std::string>& args)
{
    return platform::SpawnProgram(platform::InstallationRoot() / kClientProgram, args);
}

bool CLauncherApp::ParseOptions(const std::vector<std::string>& args)
{
    // Start from defaults so nothing from an earlier parse survives.
    m_options = LaunchOptions();
    return ParseLaunchOptions(args, &m_options, false);
}

int CLauncherApp::InitInstance(const std::vector<std::string>& args)
{
    CRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.KeyExists(HKEY_LOCAL_MACHINE, kInstallKey, KEY_READ) ||
        !reg.OpenKey(HKEY_LOCAL_MACHINE, kInstallKey, KEY_READ)) {
        Tell(22);
        return 1;
    }
    CString commonDir;
    if (!reg.ReadString("CommonDir", commonDir) || commonDir.GetLength() == 0 ||
        platform::ChangeWorkingFolder(commonDir.c_str()) != 0) {
        Tell(22);
        return 1;
    }
    std::error_code ec;
    const auto root = std::filesystem::current_path(ec);
    // StartClient builds the client's path from this root, so it has to be set first.
    platform::SetInstallationRoot(root);

    if (!ParseOptions(args)) {
        Tell(1);
        return 1;
    }
    bool elsewhere = false;
    if (!m_lock.Acquire(kLauncherLock, &elsewhere)) {
        Tell(2);
        return 1;
    }
    // The settings of the same meaning replace what the options said.
    reg.ReadDword("ScreenMode2", m_settings.screenMode);
    ReadString(reg, "ServerAddr2", m_settings.serverAddress);
    reg.ReadDword("ServerPort2", m_settings.serverPort);
    reg.ReadDword("ServerUDPPort2", m_settings.serverUdpPort);
    reg.ReadDword("AutoUpdateMode2", m_settings.autoUpdateMode);
    ReadString(reg, "FTPAddr2", m_settings.ftpAddress);
    ReadString(reg, "HTTPAddr2", m_settings.httpAddress);
    ReadString(reg, "UpdateKey2", m_settings.updateKey);
    ReadString(reg, "UpdateCAFile2", m_settings.caFile);
    reg.CloseKey();
    m_options.address = m_settings.serverAddress;
    m_options.port = static_cast<int>(m_settings.serverPort);
    m_options.udpPort = static_cast<int>(m_settings.serverUdpPort);
    m_options.screenMode = static_cast<int>(m_settings.screenMode);
    SetUpdateBaseAddress(m_settings.httpAddress);

    UpdateSettings update;
    update.root = root;
    update.caFile = m_settings.caFile;
    update.updateKeyHex = m_settings.updateKey;
    UpdateResultPtr r = m_runner(update);
    // Runs before the result is looked at, so a failed update drops its downloads too.
    RemoveDownloadTempFolder();
    if (!r || r->code != kUpdateSuccess) return 1;
    if (r->restart) {
        Tell(21);
        std::vector<std::string> restart = args;
        // Must stay last: the parser checks the last word on its own, so "-i bob x -r" still
        // restarts though "-r" falls in the value place.
        restart.emplace_back("-r");
        return platform::SpawnProgram(root / kKickoffProgram, restart) ? 0 : 1;
    }
    return StartClient(args) ? 0 : 1;
}
