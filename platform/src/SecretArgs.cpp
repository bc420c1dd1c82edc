#include "platform/SecretArgs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

void HideArgumentValues(int argc, char** argv, const std::vector<std::string>& options)
{
    if (argc <= 1 || !argv || !argv[0]) return;
    // The arguments lie one after the other, each ended by a zero byte.
    char* const areaStart = argv[0];
    char* const areaEnd = argv[argc - 1] + std::strlen(argv[argc - 1]) + 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!argv[i] || !argv[i + 1]) return;
        bool isOption = false;
        for (const std::string& o : options) isOption = isOption || o == argv[i];
        if (!isOption) continue;
        char* value = argv[i + 1];
        // Only values inside the one contiguous area are moved; anything else (a
        // caller's own vector) is masked where it is.
        const size_t length = std::strlen(value);
        const size_t mask = std::strlen(kHiddenValueMask);
        if (value < areaStart || value + length >= areaEnd || length < mask) {
            std::memset(value, '*', length);
        } else {
            char* const tail = value + length + 1;
            const size_t shift = length - mask;
            std::memcpy(value, kHiddenValueMask, mask);
            value[mask] = '\0';
            std::memmove(value + mask + 1, tail, static_cast<size_t>(areaEnd - tail));
            std::memset(areaEnd - shift, 0, shift);
            for (int k = i + 2; k < argc; ++k)
                if (argv[k] >= tail && argv[k] < areaEnd) argv[k] -= shift;
        }
        ++i;
    }
}

std::optional<std::string> ReadSecretFromFd(int fd)
{
    if (fd < 0) return std::nullopt;
    std::string secret;
    bool ok = true;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1); // byte by byte: nothing past the line is taken
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0 || c == '\n') break;
        if (secret.size() == 255) break;
        secret += c;
    }
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    if (fd > 2) ::close(fd);
    if (!ok) return std::nullopt;
    return secret;
}

std::optional<std::string> TakeEnvironmentSecret(const char* name)
{
    char* value = name ? std::getenv(name) : nullptr;
    if (!value || !*value) return std::nullopt;
    std::string secret = value;
    ::unsetenv(name);
    // The bytes stay where the process started with them (/proc/PID/environ shows
    // that block to the same user for as long as the process runs) until cleared.
    std::memset(value, 0, secret.size());
    return secret;
}

void KeepEnvironmentSecretPrivate(const char* name)
{
    char* value = name ? std::getenv(name) : nullptr;
    if (!value || !*value) return;
    const std::string secret = value;
    // A copy of the variable for the programs started later; the first block cleared.
    if (::setenv(name, secret.c_str(), 1) != 0) return;
    if (std::getenv(name) != value) std::memset(value, 0, secret.size());
}

} // namespace platform
