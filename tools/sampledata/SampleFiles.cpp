/*
 * Puts byte blocks on disk, replacing what a file held, and rewrites backslashed names.
 */
#include "SampleFiles.h"

#include <fstream>

namespace sampledata {

bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size, std::string* error)
{
    std::error_code ec;
    // The error-code form keeps this from throwing; when the folder is missing after it, the open
    // fails and the stream check below reports that.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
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
