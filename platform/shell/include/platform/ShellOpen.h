// Opens a web address in the user's browser. Only http and https addresses of
// printable characters are opened; the address is handed to xdg-open as one
// argument, never through a shell, so it cannot become a command.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

inline constexpr size_t kMaxWebAddressBytes = 2048;

// True for "http://..." or "https://..." (scheme in any case) with a host part and
// nothing but printable ASCII, at most kMaxWebAddressBytes long.
bool IsWebAddress(const char* url);

// Opens the address; false when it is refused or the opener cannot be started.
bool OpenWebAddress(const char* url);
// True while an opener this process started has not ended yet.
bool WebOpenerRunning();

// Tests see the argument vector instead of a started program; empty restores it.
using SpawnHook = std::function<bool(const std::vector<std::string>& argv)>;
void SetSpawnHook(SpawnHook hook);

} // namespace platform
