/*
 * Maps names written with either slash and in any letter case to real paths below an installation
 * root. SplitInstallName vets and cuts the name, then each part is matched exactly first and
 * without regard to case second. ResolveInstallPath searches the disk on each call, while
 * InstallPathResolver remembers folder listings and resolved folders. A missing file still yields
 * a path, in the spelling given; nullopt means the name itself was refused.
 */
#include "platform/PathResolver.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// The name's components, without empty and "." ones; false for a name that is absolute,
// has a drive letter, climbs with ".." or holds a NUL.
bool SplitInstallName(std::string_view name, std::vector<std::string_view>& parts)
{
    // front() needs a name that is not empty; both callers deal with an empty one first.
    if (name.front() == '\\' || name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    // Running one step past the end closes the last part, which has no separator after it. The
    // parts are views into name, so they must not outlive it.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '\\' || name[i] == '/') {
            std::string_view part = name.substr(start, i - start);
            start = i + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") return false;
            // System calls end a path at a NUL, so the file opened would differ from the one
            // named.
            if (part.find('\0') != std::string_view::npos) return false;
            parts.push_back(part);
        }
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> ResolveInstallPath(const std::filesystem::path& root, std::string_view name)
{
    if (name.empty()) return root;
    std::vector<std::string_view> parts;
    if (!SplitInstallName(name, parts)) return std::nullopt;

    std::filesystem::path current = root;
    // Once a part is not found, nothing below it can exist, so the remaining parts are appended
    // without a search.
    bool existing = true;
    for (std::string_view part : parts) {
        std::filesystem::path exact = current / std::string(part);
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is missing still counts
        // as found.
        if (!existing || std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) {
            current = std::move(exact);
            continue;
        }
        std::filesystem::path found;
        // Errors end the search instead of throwing, and the part then counts as missing. Among
        // names that differ only in case, the first one listed wins.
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

const InstallPathResolver::Listing& InstallPathResolver::ListingOf(const std::filesystem::path& folder)
{
    // The entry is made before the folder is read, so a failed read is remembered as well. Nothing
    // here refreshes a listing: files created later are not seen in a listed folder.
    const auto [it, made] = m_listings.try_emplace(folder.string());
    Listing& l = it->second;
    if (!made) return l;
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec) return l;
    for (const std::filesystem::directory_entry& e : entries) {
        std::error_code linkError;
        std::string name = e.path().filename().string();
        // The first of several names that fold alike is kept. This must come before the next line,
        // which moves name away.
        l.folded.try_emplace(AsciiLowered(name), name);
        l.exact.emplace(std::move(name), e.is_symlink(linkError));
    }
    l.listed = true;
    return l;
}

InstallPathResolver::Found InstallPathResolver::Lookup(const std::filesystem::path& folder, std::string_view part)
{
    const Listing& l = ListingOf(folder);
    const std::string given(part);
    if (!l.listed) {
        // An unreadable folder: only an exact name can be found in it, as without a listing.
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(folder / given, ec);
        return {folder / given, std::filesystem::exists(status), std::filesystem::is_symlink(status)};
    }
    // The listing also holds whether the entry is a link, so a hit needs no further disk access.
    if (const auto exact = l.exact.find(given); exact != l.exact.end()) return {folder / given, true, exact->second};
    // The path takes the spelling on disk, not the one given. at() finds it because ListingOf
    // enters each name in both maps.
    if (const auto folded = l.folded.find(AsciiLowered(part)); folded != l.folded.end())
        return {folder / folded->second, true, l.exact.at(folded->second)};
    return {folder / given, false, false};
}

std::optional<InstallPathResolver::Found> InstallPathResolver::Resolve(std::string_view name)
{
    if (name.empty()) return Found{m_root, true, false};
    std::vector<std::string_view> parts;
    if (!SplitInstallName(name, parts)) return std::nullopt;
    if (parts.empty()) return Found{m_root, true, false};
    std::string key;
    // The key covers the folders without the file name, so "a\b\c" and "a/b/d" share "a/b/". It
    // keeps the letter case given, so "A/b/" gets an entry of its own.
    for (size_t i = 0; i + 1 < parts.size(); ++i) (key += parts[i]) += '/';
    auto folder = m_folders.find(key);
    if (folder == m_folders.end()) {
        Found f{m_root, true, false};
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            // Missing folders are cached too, with the unmatched parts appended as written.
            if (!f.exists) {
                f.path /= std::string(parts[i]);
                continue;
            }
            f = Lookup(f.path, parts[i]);
        }
        folder = m_folders.emplace(std::move(key), std::move(f)).first;
    }
    const Found& f = folder->second;
    if (!f.exists) return Found{f.path / std::string(parts.back()), false, false};
    return Lookup(f.path, parts.back());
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
    // The root that was set wins, then a non-empty environment variable, then the current folder.
    if (!g_root.empty()) return g_root;
    if (const char* env = std::getenv("RHM_INSTALL_DIR"); env && *env) return env;
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

std::optional<std::filesystem::path> ResolveInstallFile(std::string_view name)
{
    return ResolveInstallPath(InstallationRoot(), name);
}

// The current folder belongs to the whole process, so this also moves InstallationRoot() when that
// falls back on it.
bool EnterFolder(const std::filesystem::path& folder) { return ::chdir(folder.c_str()) == 0; }

} // namespace platform
