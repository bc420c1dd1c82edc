/*
 * Works out folder and file paths from environment variables, /proc and the user's user-dirs.dirs
 * file. Failure gives an empty string, and the folders handed to callers end in a slash.
 * GetXdgUserDir locates and reads the settings, while ParseXdgUserDirs works on text alone.
 */
#include "platform/KnownFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {

namespace {

std::string WithSlash(std::string s)
{
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::string EnvAbsolute(const char* name)
{
    const char* v = std::getenv(name);
    // A relative value would change meaning with the working folder, so it counts as unset.
    if (v == nullptr || v[0] != '/') return {};
    return v;
}

std::string HomeFolder()
{
    // Trailing slashes are dropped so that appending "/.config" gives a single slash; a home of
    // "/" is kept.
    std::string home = EnvAbsolute("HOME");
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

} // namespace

std::string GetExecutablePath()
{
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink cuts a long path without an error, so a completely filled buffer is treated as
    // failure.
    if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return {};
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string GetTempFolder()
{
    std::string t = EnvAbsolute("TMPDIR");
    if (t.empty()) t = "/tmp";
    return WithSlash(t);
}

std::string GetRuntimeFolder()
{
    std::string r = EnvAbsolute("XDG_RUNTIME_DIR");
    return r.empty() ? GetTempFolder() : WithSlash(r);
}

std::string GetSystemLibraryFolder() { return "/usr/lib/"; }

std::string ParseXdgUserDirs(std::string_view text, std::string_view key, std::string_view home)
{
    const std::string name = "XDG_" + std::string(key) + "_DIR";
    std::string found;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        // The '=' must follow directly, so key "MUSIC" does not match a line starting
        // "XDG_MUSIC_DIRS=".
        if (line.substr(0, name.size()) != name || line.size() <= name.size() || line[name.size()] != '=') continue;
        std::string_view value = line.substr(name.size() + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.remove_suffix(1);
        // The size test rejects a lone quote, which would pass as both the first and the last
        // character.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::string path;
        // With home "/home/u", "$HOME/Music" becomes "/home/u/Music/". "$HOMEX" is skipped, and a
        // skipped line leaves an earlier match in place.
        if (value.substr(0, 5) == "$HOME" && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            path = std::string(home) + std::string(value.substr(5));
        } else if (!value.empty() && value.front() == '/') {
            path = std::string(value);
        } else {
            continue;
        }
        found = WithSlash(path); // the last assignment in the file wins, as in a shell
    }
    return found;
}

std::string GetXdgUserDir(std::string_view key)
{
    std::string config = EnvAbsolute("XDG_CONFIG_HOME");
    const std::string home = HomeFolder();
    if (config.empty()) {
        if (home.empty()) return {};
        config = home + "/.config";
    }
    std::ifstream in(WithSlash(config) + "user-dirs.dirs", std::ios::binary);
    // A missing settings file gives an empty result; no default folder is made up here.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseXdgUserDirs(text.str(), key, home);
}

std::string MakeUniqueTempFile(const std::string& folder, std::string_view prefix)
{
    std::string pattern = WithSlash(folder) + std::string(prefix) + "XXXXXX";
    // mkstemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkstemp(buf.data()); // creates the file with mode 0600
    if (fd < 0) return {};
    // The empty file stays on disk to reserve the name; removing it is up to the caller.
    close(fd);
    return std::string(buf.data());
}

// access follows links, so a link whose target is gone counts as missing.
bool PathExists(const char* path) { return path != nullptr && path[0] != '\0' && access(path, F_OK) == 0; }

} // namespace platform
