// The launcher's start-up: find the installation, refuse a start without the
// pre-launcher's command line and a second instance, run the update dialog, then
// start the client with the same command line, or restart through the
// pre-launcher when files had to be staged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "launcher/AutoUpdateDlg.h"
#include "launcher/LaunchOptions.h"
#include "launcher/UpdateResult.h"
#include "platform/InstanceLock.h"
#include "platform/Types.h"

inline constexpr const char kInstallKey[] = "SOFTWARE\\Brimvale\\VIDaziv_A";
inline constexpr const char kLauncherLock[] = "RHMLauncher";
inline constexpr const char kKickoffLock[] = "RHMKickoff";
// The programs of the installation.
inline constexpr const char kClientProgram[] = "qvld";
inline constexpr const char kLauncherProgram[] = "QVl";
inline constexpr const char kKickoffProgram[] = "QV";

// The settings read at start-up (the ones marked unused are read all the same).
struct LauncherSettings {
    DWORD screenMode = 1;
    std::string serverAddress = "127.0.0.1";
    DWORD serverPort = 9009;
    DWORD serverUdpPort = 9010;
    DWORD autoUpdateMode = 2;
    std::string ftpAddress = "ftp://127.0.0.1/update";
    std::string httpAddress = "http://127.0.0.1:8080/update";
    std::string updateKey; // "UpdateKey2": hex of the update server's public key
    std::string caFile;    // "UpdateCAFile2": trusted authorities for https
};

class CLauncherApp {
public:
    // Runs the update dialog; the program shows a GTK window, tests a fake.
    using UpdateRunner = std::function<UpdateResultPtr(const UpdateSettings&)>;
    explicit CLauncherApp(UpdateRunner runner) : m_runner(std::move(runner)) {}

    // The whole run; the process's exit status (0 when the client or the restart
    // was started).
    int InitInstance(const std::vector<std::string>& args);
    bool ParseOptions(const std::vector<std::string>& args);

    const LaunchOptions& Options() const { return m_options; }
    const LauncherSettings& Settings() const { return m_settings; }

private:
    UpdateRunner m_runner;
    LaunchOptions m_options;
    LauncherSettings m_settings;
    platform::InstanceLock m_lock;
};

// Starts the client in the installation folder with the command line unchanged.
bool StartClient(const std::vector<std::string>& args);
