/*
 * Writes sample files to disk, reusing folders that already exist under another letter case, and
 * turns backslashes in names into forward slashes.
 */
#include "SampleFiles.h"

#include <fstream>

#include "platform/ByteText.h"

namespace sampledata {

namespace {

// The folder path with each missing component replaced by an existing sibling that
// differs only in case.
std::filesystem::path FoldExistingCase(const std::filesystem::path& folder)
{
    std::filesystem::path out;
    std::error_code ec;
    for (const std::filesystem::path& part : folder) {
        std::filesystem::path next = out / part;
        // The first component is taken as given; later ones are looked up in the folder resolved
        // so far, so "data/item" becomes "data/ITEM" if only that exists.
        if (!out.empty() && !std::filesystem::exists(next, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(out, ec)) {
                if (entry.is_directory(ec) && platform::EqualsNoCase(entry.path().filename().c_str(), part.c_str())) {
                    next = entry.path();
                    break;
                }
            }
        }
        // With no match the given spelling stays, and WriteBytes creates that folder.
        out = next;
    }
    return out;
}

} // namespace

bool WriteBytes(const std::filesystem::path& given, const void* data, size_t size, std::string* error)
{
    std::error_code ec;
    const std::filesystem::path path = FoldExistingCase(given.parent_path()) / given.filename();
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open leaves the stream failed, so this also catches a folder that could not be
    // created.
    if (!out) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string Slashed(const std::string& name)
{
    std::string s = name;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

} // namespace sampledata
