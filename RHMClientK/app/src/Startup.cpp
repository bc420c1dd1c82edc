/*
 * Collects the program's start options and prepares what the start needs around them.
 * TakeStartupWords copies the arguments once and has ResolvePasswordWords turn every password
 * source into plain "-psw" pairs; ReadCommandLine then stores the words it is given in the shared
 * StartupSettings. Separate helpers write words to a bridge file in a length-prefixed format, hold
 * the two single-instance locks and load the portal list.
 */
#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/AppFolders.h"
#include "platform/SecretArgs.h"

StartupSettingsRecord StartupSettings;
PortalList StartupPortalList;

// Runs of blanks count as one separator and give no empty words. Quotes have no special meaning,
// so "a b" in quotes still becomes two words.
std::vector<std::string> SplitCommandLine(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Later options overwrite earlier ones, unknown words are skipped, and an option whose value is
// missing changes nothing. Settings that are not named keep what they had.
void ReadCommandLine(const std::vector<std::string>& words, std::vector<std::string>* soloWords, bool* soloSeen)
{
    StartupSettingsRecord& s = StartupSettings;
    if (soloSeen) *soloSeen = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool hasValue = i + 1 < words.size();
        // Moves the index past the value, so that word is not read as an option: "-i -w" sets the
        // log-on id to "-w". It may be called only when hasValue is true.
        auto value = [&]() -> const std::string& { return words[++i]; };
        if (w == "-a") {
            if (hasValue) s.serverAddress = value().c_str();
        } else if (w == "-p") {
            if (hasValue) s.serverPort = std::atoi(value().c_str());
        } else if (w == "-u") {
            // The value is read and dropped, so it cannot be mistaken for an option.
            if (hasValue) value();
        } else if (w == "-i") {
            if (hasValue) s.logonId = value().c_str();
        } else if (w == "-psw") {
            if (hasValue) s.logonPassword = value().c_str();
        } else if (w == "-nu") {
            s.launchedByLauncher = true;
        } else if (w == "-auto") {
            s.autoWarp = true;
        } else if (w == "-w") {
            s.windowedMode = 1;
        } else if (w == "-solo") {
            if (soloSeen) *soloSeen = true;
            // Copies all the words that follow, but the loop does not stop, so the same words are
            // also read as options here.
            if (soloWords) soloWords->assign(words.begin() + static_cast<long>(i) + 1, words.end());
        } else if (w == "-pc") {
            if (hasValue) s.placeCode = value().c_str();
        } else if (w == "-pt") {
            // atoi gives 0 for text that is not a number, and 0 is itself a valid place type.
            if (hasValue) s.placeType = std::atoi(value().c_str());
        } else if (w == "-rpsw") {
            if (hasValue) s.roomPassword = value().c_str();
        } else if (w == "-du") {
            if (hasValue) s.joinUser = value().c_str();
            // Reading ends at this option, so anything after its value is ignored.
            break;
        }
    }
}

std::vector<std::string> ResolvePasswordWords(std::vector<std::string> words,
                                              const std::optional<std::string>& environment)
{
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "-pswfd") continue;
        char* end = nullptr;
        const long fd = std::strtol(words[i + 1].c_str(), &end, 10);
        std::optional<std::string> secret;
        // The whole word must be a number from 0 to 65535; "3x" or an empty word is refused
        // without reading a descriptor.
        if (end && *end == '\0' && !words[i + 1].empty() && fd >= 0 && fd <= 65535)
            secret = platform::ReadSecretFromFd(static_cast<int>(fd));
        if (!secret)
            std::fprintf(stderr, "qvld: -pswfd %s: no password could be read from that descriptor\n",
                         words[i + 1].c_str());
        // The pair is replaced even when nothing could be read, which leaves an empty password and
        // keeps the word count the same.
        words[i] = "-psw";
        words[i + 1] = secret.value_or("");
        // Steps over the secret, so a password that happens to read "-pswfd" is not taken for an
        // option.
        ++i;
    }
    // Goes in front because the last "-psw" wins in ReadCommandLine, so a password given on the
    // command line overrides the one from the environment.
    if (environment) words.insert(words.begin(), {"-psw", *environment});
    return words;
}

const std::vector<std::string>& TakeStartupWords(int argc, char** argv)
{
    static std::vector<std::string> words;
    static bool taken = false;
    // Only the first call with real arguments does the work; later calls return the same words
    // whatever they pass.
    if (!taken && argc > 0 && argv) {
        taken = true;
        // The copy must be made before HideArgumentValues gets argv, so that the words keep their
        // values.
        words.assign(argv + 1, argv + argc);
        platform::HideArgumentValues(argc, argv, {"-psw", "-rpsw"});
        words = ResolvePasswordWords(std::move(words), platform::TakeEnvironmentSecret(kPasswordEnvironmentName));
    }
    return words;
}

std::vector<BYTE> BridgeFileBytes(const std::vector<std::string>& words)
{
    std::vector<BYTE> out;
    auto put = [&](ULONGLONG v, int bytes) {
        // Writes the lowest byte first, whatever the byte order of the machine.
        for (int b = 0; b < bytes; ++b) out.push_back(static_cast<BYTE>(v >> (8 * b)));
    };
    put(words.size(), 4);
    for (const std::string& w : words) {
        const size_t n = w.size();
        // Lengths below 255 take one byte; longer ones start with marker bytes. 3 is written as
        // 03, 300 as FF 2C 01, and 70000 as FF FF FF 70 11 01 00. Exactly 255 already needs the
        // second form, because FF is the marker.
        if (n < 0xFF) {
            put(n, 1);
        } else if (n < 0xFFFF) {
            put(0xFF, 1);
            put(n, 2);
        } else {
            put(0xFF, 1);
            put(0xFFFF, 2);
            put(n, 4);
        }
        out.insert(out.end(), w.begin(), w.end());
    }
    return out;
}

std::string WriteBridgeFile(const std::vector<std::string>& words)
{
    // The runtime folder is the user's own; a fixed name in the shared temporary
    // folder could be taken over by another user.
    const auto folder = platform::RuntimeFolder();
    if (folder.empty()) return {};
    const auto dir = folder / "rhmbridge_udhngkhnslrghlrhnugurselgmselimghliersmh";
    std::error_code ec;
    // The error code is not looked at, because a missing folder makes the write below fail, and
    // that returns an empty path.
    std::filesystem::create_directories(dir, ec);
    const auto file = dir / "rhmbridge_udhngkhnslrghlrhnugurselgmselimghliersmh.xxx";
    const std::vector<BYTE> bytes = BridgeFileBytes(words);
    // Mode 0600 lets only the owner read or write the file.
    if (!platform::WriteFileAtomically(file, bytes.data(), bytes.size(), 0600)) return {};
    return file.string();
}

bool InstanceGuards::Take(std::string* why)
{
    // Both locks are needed, and they are taken in this order. The reason is written only if the
    // caller passed a string for it.
    for (auto [lock, name] : {std::pair{&m_mutex, kClientMutexName}, std::pair{&m_lockFile, kClientLockFileName}}) {
        bool heldElsewhere = false;
        if (lock->Acquire(name, &heldElsewhere)) continue;
        if (why) {
            const std::string path = platform::InstanceLock::PathOf(name);
            *why = path.empty()    ? "no private runtime folder for the lock files (see XDG_RUNTIME_DIR)"
                   : heldElsewhere ? "another client holds the lock " + path
                                   : "the lock file " + path + " cannot be made";
        }
        // If the second lock fails, the first must be given back, or this failed start would keep
        // other clients out.
        m_mutex.Release();
        return false;
    }
    return true;
}

void InstanceGuards::Release()
{
    m_lockFile.Release();
    m_mutex.Release();
}

void ReadStartupPortalList(const char* path) { LoadPortalList(path, StartupPortalList, false); }
