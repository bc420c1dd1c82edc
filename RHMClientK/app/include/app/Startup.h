// The client's start-up values, its command line, the "-solo" bridge file, the
// single-instance guards and the start-up portal list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/PortalList.h"
#include "platform/CString.h"
#include "platform/InstanceLock.h"
#include "platform/SecretArgs.h"
#include "platform/Types.h"

struct StartupSettingsRecord {
    CString serverAddress;
    LONG serverPort = 0;
    CString serverAddressA;
    CString serverAddressB;
    LONG partnerLogon = 0;
    CString messengerPath;
    CString logonId;
    CString logonPassword;
    bool launchedByLauncher = false;
    bool autoWarp = false;
    LONG windowedMode = 0;
    CString placeCode;
    LONG placeType = 0;
    CString roomPassword;
    CString joinUser;
};
extern StartupSettingsRecord StartupSettings;

// Splits the command-line text at blanks and reads the options into
// StartupSettings: exact, case-sensitive words; an option that needs a value and is
// the last word is ignored; "-du" ends the scan. The words after "-solo" are
// returned through soloWords (and still read as options) when it was present.
void ReadCommandLine(const std::vector<std::string>& words, std::vector<std::string>* soloWords, bool* soloSeen);
std::vector<std::string> SplitCommandLine(const std::string& text);

// The password's other sources, made into command-line words: "-pswfd N" becomes
// "-psw" and the line read from descriptor N; a password from the environment
// (RHM_PASSWORD) goes in front as "-psw", so one given on the command line wins.
std::vector<std::string> ResolvePasswordWords(std::vector<std::string> words,
                                              const std::optional<std::string>& environment);

// The program's command-line words, taken once: the first call copies them, resolves
// the password's sources, and hides the values of "-psw" and "-rpsw" in the process's
// argument area (other users read it through the process list); later calls return
// the same words. The program calls it before anything else runs.
const std::vector<std::string>& TakeStartupWords(int argc, char** argv);
inline constexpr const char* kPasswordEnvironmentName = platform::kPasswordVariable;

// The framework archive form of the "-solo" words: a 4-byte count, then each word as
// a length (1 byte below 0xFF, else 0xFF and 2 bytes below 0xFFFF, else 0xFF 0xFFFF
// and 4 bytes) and its characters.
std::vector<BYTE> BridgeFileBytes(const std::vector<std::string>& words);
// Writes them to the bridge file in the user's runtime folder (mode 0600, replacing
// an old one). Returns the path written, or an empty string.
std::string WriteBridgeFile(const std::vector<std::string>& words);

// The two guards a running client holds until it ends: the "RHMClient" lock and
// the "QV.dat" lock the web panel watches to learn that the client has ended.
class InstanceGuards {
public:
    // False when another client holds either (it is left untouched) or a lock file
    // cannot be made; *why then names the lock file and which it was.
    bool Take(std::string* why = nullptr);
    void Release();

private:
    platform::InstanceLock m_mutex;
    platform::InstanceLock m_lockFile;
};
inline constexpr const char* kClientMutexName = "RHMClient";
inline constexpr const char* kClientLockFileName = "QV.dat";

// The start-up portal list, read from "interface\portal_list.yb" without images.
extern PortalList StartupPortalList;
void ReadStartupPortalList(const char* path);
