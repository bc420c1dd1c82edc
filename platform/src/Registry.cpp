/*
 * Offers registry calls on top of text files that hold keys and their values. A path is cleaned
 * and lower-cased, FindKey picks the lasting or the volatile file that holds it, and the file is
 * parsed into a Hive. No hive is kept between calls: a query loads the file afresh, and a change
 * loads, edits and saves the whole of it. g_lock orders the threads of this process and FileLock,
 * taken after it, orders processes.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AppFolders.h"
#include "platform/ByteText.h"
#include "platform/PathResolver.h"

namespace {

// The data is kept as raw bytes: a string read from an "sz:" line includes its closing NUL, and a
// DWORD is four bytes in the machine's own order.
struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    std::string name; // as first written
};

struct Key {
    std::string path;                    // as first written
    std::map<std::string, Value> values; // by lower-cased name
};

using Hive = std::map<std::string, Key>; // by lower-cased path

enum class Root { machine, user };

} // namespace

// A handle is only a name, with no link to loaded data. If the key is deleted, the handle can
// still be closed, and value calls on it report that the file was not found.
struct RegKeyHandle {
    Root root = Root::machine;
    std::string path; // lower-cased, '\' separated, no empty parts; empty for a root
    bool isRoot = false;
};

namespace {

// The two predefined keys point at these objects and are recognised by address, so they must never
// be deleted.
RegKeyHandle g_machineRoot{Root::machine, "", true};
RegKeyHandle g_userRoot{Root::user, "", true};

// Guards the two paths below and the work on the files. It is not recursive: FileOf and FindKey
// expect the caller to hold it and must not take it themselves.
std::mutex g_lock;
std::filesystem::path g_machineFile, g_userFile;

// Far above any real settings file; a bigger one is not read.
constexpr size_t kMaxSettingsFile = size_t{16} << 20;

// "A\\b\\\\C\\" -> "A\b\C": empty parts dropped; control characters, which could
// break the file's lines, are dropped too.
bool CanonicalPath(const char* text, std::string& out)
{
    out.clear();
    std::string part;
    const std::string s = text ? text : "";
    // One step past the end closes the last part, which has no backslash after it.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '\\') {
            if (!part.empty()) {
                if (!out.empty()) out += '\\';
                out += part;
            }
            part.clear();
        } else if (static_cast<unsigned char>(s[i]) >= 0x20) {
            part += s[i];
        }
    }
    return true;
}

// An empty result means there is no place for the file: Load then reads no keys and Save fails.
// The paths given to SetRegistryFiles do not affect the volatile files.
std::filesystem::path FileOf(Root root, bool isVolatile)
{
    if (isVolatile) {
        const auto folder = platform::RuntimeFolder();
        if (folder.empty()) return {};
        return folder / (root == Root::machine ? "volatile-machine.reg" : "volatile-user.reg");
    }
    if (root == Root::machine) {
        if (!g_machineFile.empty()) return g_machineFile;
        // Only an absolute path is accepted, so the settings file does not depend on the current
        // folder.
        if (const char* env = std::getenv("RHM_MACHINE_SETTINGS"); env && *env == '/') return env;
        return platform::InstallationRoot() / "settings.reg";
    }
    if (!g_userFile.empty()) return g_userFile;
    const auto folder = platform::ConfigFolder();
    if (folder.empty()) return {};
    return folder / "user.reg";
}

// ---- the text form ------------------------------------------------------------

std::string EscapeText(const BYTE* p, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // Bytes from 0x80 up pass through unchanged. A newline must not, as the file is read line
        // by line: it becomes \x0a.
        const BYTE c = p[i];
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char b[5];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    // The NUL that ends a string gives -1 as well, which the hex reader in Parse relies on to stop
    // at the end of the text.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A single backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char e = s[++i];
        // i stands on the x here, and both digits after it must lie inside the text. Otherwise the
        // x is taken as a plain escaped character.
        if (e == 'x' && i + 2 < s.size() + 0 && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            // This covers the escaped backslash and quote; any other escaped character stands for
            // itself.
            out += e;
        }
    }
    return out;
}

// The readable forms are used only where Parse can restore the same bytes; all other data goes out
// as hex. A REG_DWORD holding just the two bytes 01 02 is written as hex(4):01,02.
std::string Serialize(const Hive& hive)
{
    std::ostringstream out;
    for (const auto& [lower, key] : hive) {
        // Key paths are written as they are: their backslashes are separators.
        out << '[' << key.path << "]\n";
        for (const auto& [lowerName, v] : key.values) {
            out << '"' << EscapeText(reinterpret_cast<const BYTE*>(v.name.data()), v.name.size()) << "\"=";
            if (v.type == REG_DWORD && v.data.size() == 4) {
                DWORD d;
                std::memcpy(&d, v.data.data(), 4);
                char b[16];
                std::snprintf(b, sizeof b, "%08x", d);
                out << "dword:" << b;
            } else if (v.type == REG_SZ && !v.data.empty() && v.data.back() == 0 &&
                       std::memchr(v.data.data(), 0, v.data.size() - 1) == nullptr) {
                // The closing NUL is left out here and added again by Parse. A string with a NUL
                // inside, or with none at its end, takes the hex form instead.
                out << "sz:" << EscapeText(v.data.data(), v.data.size() - 1);
            } else {
                // Straight into the stream, with no fixed buffer for a type to outgrow:
                // a type takes up to ten digits, and a clipped colon loses the value.
                static constexpr char kDigits[] = "0123456789abcdef";
                out << "hex(" << static_cast<unsigned long>(v.type) << "):";
                for (size_t i = 0; i < v.data.size(); ++i) {
                    if (i) out << ',';
                    out << kDigits[v.data[i] >> 4] << kDigits[v.data[i] & 0xf];
                }
            }
            out << '\n';
        }
        out << '\n';
    }
    return out.str();
}

// Lines that do not parse are skipped: a hand-edited file loses only its bad lines.
Hive Parse(const std::string& text)
{
    Hive hive;
    // Stays valid while more keys are added, because a std::map does not move its elements.
    Key* current = nullptr;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[' && line.back() == ']') {
            std::string path;
            CanonicalPath(line.substr(1, line.size() - 2).c_str(), path);
            Key& key = hive[platform::AsciiLowered(path)];
            // Sections whose paths differ only in case merge into one key, and the first spelling
            // is kept.
            if (key.path.empty()) key.path = path;
            current = &key;
            continue;
        }
        // A value line ahead of the first section has no key to belong to and is skipped.
        if (!current || line[0] != '"') continue;
        // The name ends at the first quote that is not escaped.
        size_t end = 1;
        while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
        // Skipping two characters at a backslash can carry end past the line, hence the comparison
        // with >=. For "a\"b"=sz:x, end stops at 5, the equals sign is at 6 and rest starts at 7.
        if (end >= line.size() || end + 1 >= line.size() || line[end + 1] != '=') continue;
        Value v;
        v.name = Unescape(line.substr(1, end - 1));
        const std::string rest = line.substr(end + 2);
        if (rest.rfind("sz:", 0) == 0) {
            const std::string s = Unescape(rest.substr(3));
            v.type = REG_SZ;
            v.data.assign(s.begin(), s.end());
            v.data.push_back(0);
        } else if (rest.rfind("dword:", 0) == 0) {
            char* stop = nullptr;
            const unsigned long d = std::strtoul(rest.c_str() + 6, &stop, 16);
            // stop does not move when there are no digits. A number above 32 bits drops the line
            // rather than being cut down.
            if (stop == rest.c_str() + 6 || d > 0xFFFFFFFFul) continue;
            v.type = REG_DWORD;
            const DWORD d32 = static_cast<DWORD>(d);
            v.data.resize(4);
            std::memcpy(v.data.data(), &d32, 4);
        } else if (rest.rfind("hex(", 0) == 0) {
            char* stop = nullptr;
            const unsigned long type = std::strtoul(rest.c_str() + 4, &stop, 10);
            // The type is decimal and must be followed at once by the closing bracket and colon.
            if (!stop || std::strncmp(stop, "):", 2) != 0 || type > 0xFFFFFFFFul) continue;
            v.type = static_cast<DWORD>(type);
            bool ok = true;
            for (const char* p = stop + 2; *p && ok;) {
                // An odd digit at the end stops here: the step past it would leave the text.
                if (HexDigit(p[0]) < 0 || HexDigit(p[1]) < 0) {
                    ok = false;
                    break;
                }
                v.data.push_back(static_cast<BYTE>(HexDigit(p[0]) * 16 + HexDigit(p[1])));
                p += 2;
                // The comma is optional, so 0a0b and 0a,0b read the same.
                if (*p == ',') ++p;
            }
            // One bad digit drops the whole value; the bytes read before it are not kept.
            if (!ok) continue;
        } else {
            continue;
        }
        // The last of several lines with the same name wins. The lower-cased name is a separate
        // string, made before v is moved from.
        current->values[platform::AsciiLowered(v.name)] = std::move(v);
    }
    return hive;
}

Hive Load(const std::filesystem::path& file)
{
    // A settings file that cannot be read (missing, a folder, unreadable) reads as
    // empty: the callers then find no key.
    std::string text;
    if (file.empty() || !platform::ReadWholeFile(file, text, kMaxSettingsFile)) return {};
    return Parse(text);
}

// Holds an exclusive lock on "<file>.lock" for a read-modify-write of the file.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file)
    {
        if (file.empty()) return;
        const std::string lockName = file.string() + ".lock";
        m_fd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Waits until any other holder lets go. The lock is advisory, so it binds only those who
        // also take it.
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~FileLock()
    {
        // Closing the descriptor releases the lock. In the callers the object lives until the
        // function returns, so Save is covered.
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

bool Save(const std::filesystem::path& file, const Hive& hive, Root root)
{
    if (file.empty()) return false;
    const std::string text = Serialize(hive);
    // The user's file may hold protected secrets: only its owner reads it.
    return platform::WriteFileAtomically(file, text.data(), text.size(), root == Root::user ? 0600 : 0644);
}

// Turns a predefined key into its static handle. Other values pass through unchanged, null
// included, so callers test the result.
RegKeyHandle* AsHandle(HKEY key)
{
    if (key == HKEY_LOCAL_MACHINE) return &g_machineRoot;
    if (key == HKEY_CURRENT_USER) return &g_userRoot;
    return key;
}

std::string Join(const RegKeyHandle& base, const std::string& sub)
{
    // base.path is already in lower case; only sub needs folding. Base "software" with "App\Main"
    // gives "software\app\main".
    if (base.path.empty()) return platform::AsciiLowered(sub);
    if (sub.empty()) return base.path;
    return base.path + "\\" + platform::AsciiLowered(sub);
}

// The handle of rootKey, with subKey as given (cleaned) and the full lower-cased path
// below the root; null for a bad handle.
RegKeyHandle* ResolveSubKey(HKEY rootKey, const char* subKey, std::string& sub, std::string& path)
{
    RegKeyHandle* base = AsHandle(rootKey);
    if (!base) return nullptr;
    CanonicalPath(subKey, sub);
    path = Join(*base, sub);
    return base;
}

// Which file holds the key: a volatile key lives in the runtime file.
bool FindKey(Root root, const std::string& lowerPath, std::filesystem::path* fileOut)
{
    // The lasting file is searched first, so it wins if both files hold the key.
    for (bool isVolatile : {false, true}) {
        const auto file = FileOf(root, isVolatile);
        const Hive hive = Load(file);
        // A key exists when it has a section of its own or when a key below it does.
        bool found = hive.count(lowerPath) != 0;
        // The closing backslash keeps "a\bc" from counting as a key below "a\b".
        const std::string prefix = lowerPath + "\\";
        if (!found) {
            // The paths are sorted, so the first one not less than the prefix is the only one that
            // needs checking.
            auto below = hive.lower_bound(prefix);
            found = below != hive.end() && below->first.rfind(prefix, 0) == 0;
        }
        if (found) {
            if (fileOut) *fileOut = file;
            return true;
        }
    }
    return false;
}

} // namespace

HKEY const HKEY_LOCAL_MACHINE = &g_machineRoot;
HKEY const HKEY_CURRENT_USER = &g_userRoot;

namespace platform {
// An empty path brings back the default choice in FileOf. Handles already open follow the change,
// since they store no file.
void SetRegistryFiles(const std::filesystem::path& machine, const std::filesystem::path& user)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_machineFile = machine;
    g_userFile = user;
}
} // namespace platform

LONG RegOpenKeyExA(HKEY rootKey, const char* subKey, DWORD, DWORD, HKEY* result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    std::string sub, path;
    RegKeyHandle* base = ResolveSubKey(rootKey, subKey, sub, path);
    if (!base) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(g_lock);
    // An empty path is the root itself, which opens even when no file exists. The new handle
    // belongs to the caller until RegCloseKey.
    if (!path.empty() && !FindKey(base->root, path, nullptr)) return ERROR_FILE_NOT_FOUND;
    *result = new RegKeyHandle{base->root, path, false};
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY rootKey, const char* subKey, DWORD, char*, DWORD options, DWORD, void*, HKEY* result,
                     DWORD* disposition)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    std::string sub, path;
    RegKeyHandle* base = ResolveSubKey(rootKey, subKey, sub, path);
    if (!base) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(g_lock);
    // A key found in either file is opened where it is, so the volatile option matters only for a
    // new key.
    if (path.empty() || FindKey(base->root, path, nullptr)) {
        if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    } else {
        const auto file = FileOf(base->root, (options & REG_OPTION_VOLATILE) != 0);
        FileLock fileLock(file);
        Hive hive = Load(file);
        // No sections are written for missing parents: FindKey treats them as existing because
        // this key lies below them.
        Key& key = hive[path];
        // The spelling given survives only for a key created straight from a root. Below another
        // handle only the lower-cased path is known.
        key.path = base->path.empty() ? sub : path;
        if (!Save(file, hive, base->root)) return ERROR_CANTWRITE;
        if (disposition) *disposition = REG_CREATED_NEW_KEY;
    }
    *result = new RegKeyHandle{base->root, path, false};
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (!key) return ERROR_INVALID_HANDLE;
    // The predefined keys are static objects, so closing them does nothing.
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    delete key;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY keyHandle, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    RegKeyHandle* key = AsHandle(keyHandle);
    if (!key) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(g_lock);
    std::filesystem::path file;
    if (!FindKey(key->root, key->path, &file)) return ERROR_FILE_NOT_FOUND;
    const Hive hive = Load(file);
    auto keyIt = hive.find(key->path);
    // A key that exists only through its subkeys passes FindKey but has no section, and so no
    // values.
    if (keyIt == hive.end()) return ERROR_FILE_NOT_FOUND;
    // A null name means the value with the empty name.
    auto it = keyIt->second.values.find(platform::AsciiLowered(name ? name : ""));
    if (it == keyIt->second.values.end()) return ERROR_FILE_NOT_FOUND;
    const Value& v = it->second;
    if (type) *type = v.type;
    const DWORD needed = static_cast<DWORD>(v.data.size());
    // Without a buffer the call only reports the type and the size needed, so that the caller can
    // allocate and ask again.
    if (!data) {
        if (size) *size = needed;
        return ERROR_SUCCESS;
    }
    if (!size) return ERROR_INVALID_PARAMETER;
    // The needed size is handed back and nothing is copied. The type has been set by then.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed) std::memcpy(data, v.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY keyHandle, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    RegKeyHandle* key = AsHandle(keyHandle);
    // The predefined roots themselves hold no values; only keys below them do.
    if (!key || key->isRoot) return ERROR_INVALID_HANDLE;
    if (!data && size) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_lock);
    std::filesystem::path file;
    if (!FindKey(key->root, key->path, &file)) return ERROR_FILE_NOT_FOUND;
    FileLock fileLock(file);
    // Loaded after the lock is taken, so the edit builds on what the last holder saved.
    Hive hive = Load(file);
    // This adds a section if the key existed only through its subkeys, and the path is then filled
    // in lower case.
    Key& k = hive[key->path];
    if (k.path.empty()) k.path = key->path;
    Value v;
    v.name = name ? name : "";
    v.type = type;
    if (size) v.data.assign(data, data + size);
    // Replaces the old value whole, with its type and the spelling of its name.
    k.values[platform::AsciiLowered(v.name)] = std::move(v);
    return Save(file, hive, key->root) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegDeleteValueA(HKEY keyHandle, const char* name)
{
    RegKeyHandle* key = AsHandle(keyHandle);
    if (!key || key->isRoot) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(g_lock);
    std::filesystem::path file;
    if (!FindKey(key->root, key->path, &file)) return ERROR_FILE_NOT_FOUND;
    FileLock fileLock(file);
    Hive hive = Load(file);
    auto keyIt = hive.find(key->path);
    // Returns before Save when there is nothing to remove, so the file is not rewritten.
    if (keyIt == hive.end() || keyIt->second.values.erase(platform::AsciiLowered(name ? name : "")) == 0)
        return ERROR_FILE_NOT_FOUND;
    return Save(file, hive, key->root) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegDeleteKeyA(HKEY rootKey, const char* subKey)
{
    std::string sub, path;
    RegKeyHandle* base = ResolveSubKey(rootKey, subKey, sub, path);
    if (!base) return ERROR_INVALID_HANDLE;
    if (path.empty()) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> lock(g_lock);
    std::filesystem::path file;
    if (!FindKey(base->root, path, &file)) return ERROR_FILE_NOT_FOUND;
    FileLock fileLock(file);
    Hive hive = Load(file);
    // A key with subkeys cannot be deleted.
    const std::string prefix = path + "\\";
    // This also refuses a key that has no section of its own and exists only through its subkeys.
    for (const auto& [lower, key] : hive)
        if (lower.rfind(prefix, 0) == 0) return ERROR_ACCESS_DENIED;
    hive.erase(path);
    return Save(file, hive, base->root) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

namespace platform {
// One pass through the parser and writer sorts keys and values by lower-cased name and drops
// comments and lines that do not parse.
std::string NormaliseSettingsText(const std::string& text) { return Serialize(Parse(text)); }
std::filesystem::path MachineSettingsFile()
{
    std::lock_guard<std::mutex> lock(g_lock);
    // Gives the place of the file whether or not it exists yet.
    return FileOf(Root::machine, false);
}
} // namespace platform
