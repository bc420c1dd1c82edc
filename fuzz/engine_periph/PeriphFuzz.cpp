// Outside text that the engine's utilities take apart: a user-dirs file, a path to
// split, and a stream of keyboard bytes for the console input. The first byte picks
// the decoder; each checks the invariants it promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzTarget.h"
#include "platform/KnownFolders.h"
#include "radedoziraze/ConsoleInput.h"
#include "radedoziraze/FileSpec.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void UserDirs(const std::string& text)
{
    for (const char* key : {"DESKTOP", "DOCUMENTS", "MUSIC"}) {
        const std::string dir = platform::ParseXdgUserDirs(text, key, "/home/u");
        Check(dir.empty() || (dir.front() == '/' && dir.back() == '/'));
    }
}

void SplitPath(const std::string& text)
{
    const std::string path(text.c_str()); // paths end at their first zero byte
    CFileSpec spec(path.c_str());
    Check(std::string(spec.GetFullSpec()) == path); // the four parts rebuild the path
    Check(std::string(spec.FullPathNoExtension()) + std::string(spec.Extension()) == path);
}

void Keys(const std::string& bytes)
{
    CConsoleInput c;
    const int limit = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) * 5;
    c.Init(nullptr, limit);
    for (size_t i = 1; i < bytes.size(); ++i) {
        c.WindowProc(CConsoleInput::WM_CHAR, static_cast<unsigned char>(bytes[i]), 0);
        Check(c.GetLength() >= 0 && c.GetLength() <= c.GetLimit());
        Check(std::strlen(c.GetResultString()) <= static_cast<size_t>(c.GetLength()));
        Check(std::strlen(c.GetTotalString()) < CConsoleInput::kTotalBytes);
    }
}

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0: UserDirs(rest); break;
    case 1: SplitPath(rest); break;
    default: Keys(rest); break;
    }
    return 0;
}
