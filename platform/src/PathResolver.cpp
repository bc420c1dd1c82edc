#include "platform/PathResolver.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {

std::optional<std::filesystem::path> ResolveInstallPath(const std::filesystem::path& root, std::string_view name)
{
    if (name.empty()) return root;
    if (name.front() == '\\' || name.front() == '/') return std::nullopt;
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;

    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '\\' || name[i] == '/') {
            std::string_view part = name.substr(start, i - start);
            start = i + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") return std::nullopt;
            if (part.find('\0') != std::string_view::npos) return std::nullopt;
            parts.push_back(part);
        }
    }

    std::filesystem::path current = root;
    bool existing = true;
    for (std::string_view part : parts) {
        std::filesystem::path exact = current / std::string(part);
        std::error_code ec;
        if (!existing || std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) {
            current = std::move(exact);
            continue;
        }
        std::filesystem::path found;
        for (std::filesystem::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (EqualsNoCase(it->path().filename().string(), part)) {
                found = it->path();
                break;
            }
        }
        if (found.empty()) {
            existing = false;
            current = std::move(exact);
        } else {
            current = std::move(found);
        }
    }
    return current;
}

namespace {
std::mutex g_rootLock;
std::filesystem::path g_root;
} // namespace

void SetInstallationRoot(const std::filesystem::path& root)
{
    std::lock_guard<std::mutex> lock(g_rootLock);
    g_root = root;
}

std::filesystem::path InstallationRoot()
{
    std::lock_guard<std::mutex> lock(g_rootLock);
    if (!g_root.empty()) return g_root;
    if (const char* env = std::getenv("RHM_INSTALL_DIR"); env && *env) return env;
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

std::optional<std::filesystem::path> ResolveInstallFile(std::string_view name)
{
    return ResolveInstallPath(InstallationRoot(), name);
}

bool EnterFolder(const std::filesystem::path& folder) { return ::chdir(folder.c_str()) == 0; }

} // namespace platform
