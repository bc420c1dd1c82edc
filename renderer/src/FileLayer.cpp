// File layer and the mapping of texture names onto installed files.
#include "FileLayer.h"

#include "Internal.h"

#include <platform/PathResolver.h>
#include <tarvofl/flFileLayer.h>

#include <cstring>
#include <mutex>

namespace tarvofl::detail {

namespace {

// Opens, reads, writes and closes files through a fixed table of streams, and loads whole stored
// files into memory. A handle is the address of a table slot, not the stream itself.
// ResolveTextureFile turns a texture name into a path under the install root; ReadStoredFile takes
// a path through open, repeated reads, an error test and close. One lock guards claiming and
// freeing slots, another the root; reads and writes take neither.
constexpr int kFileSlots = 30;
std::FILE* g_files[kFileSlots] = {};
std::mutex g_fileLock;
std::mutex g_rootLock;
std::string g_installRoot = ".";

void Assertion(const char* expression, int line)
{
    std::fprintf(stderr, "kwfile(%d): assertion failed: %s\n", line, expression);
}

} // namespace

// The mode needs b and exactly one of r and w: "rb" is accepted, "r" is refused with an assertion
// message, "rwb" without one. A failed fopen leaves the slot null and so still free.
KwFile KwOpen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr) {
        return nullptr;
    }
    bool binary = false;
    bool reading = false;
    bool writing = false;
    for (const char* m = mode; *m != '\0'; ++m) {
        switch (*m) {
        case '+':
        case 'a':
        case 'A':
        case 't':
        case 'T': Assertion("0", 86); return nullptr;
        case 'b':
        case 'B': binary = true; break;
        case 'r':
        case 'R': reading = true; break;
        case 'w':
        case 'W': writing = true; break;
        default: break;
        }
    }
    if (!binary) {
        Assertion("0", 92);
        return nullptr;
    }
    if (reading == writing) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_fileLock);
    for (std::FILE*& slot : g_files) {
        if (slot == nullptr) {
            slot = std::fopen(path, reading ? "rb" : "wb");
            return slot != nullptr ? &slot : nullptr;
        }
    }
    return nullptr;
}

// The handle must not be used afterwards: its slot may go to the next KwOpen, and a kept copy
// would then reach another file.
void KwClose(KwFile file)
{
    if (file == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_fileLock);
    if (*file != nullptr) {
        std::fclose(*file);
        *file = nullptr;
    }
}

std::size_t KwRead(void* buffer, std::size_t size, std::size_t count, KwFile file)
{
    if (file == nullptr || *file == nullptr) {
        return 0;
    }
    const std::size_t items = std::fread(buffer, size, count, *file);
    MaskTextureBytes(static_cast<unsigned char*>(buffer), items * size);
    return items;
}

std::size_t KwWrite(const void* data, std::size_t size, std::size_t count, KwFile file)
{
    if (file == nullptr || *file == nullptr) {
        return 0;
    }
    return std::fwrite(data, size, count, *file);
}

int KwGetc(KwFile file)
{
    if (file == nullptr || *file == nullptr) {
        return -1;
    }
    const int c = std::fgetc(*file);
    // The end is tested before unmasking, since EOF combined with the mask could pass for data.
    return c == EOF ? -1 : (c ^ kTextureFileMask);
}

int KwFlush(KwFile file) { return (file != nullptr && *file != nullptr) ? std::fflush(*file) : EOF; }
int KwError(KwFile file) { return (file != nullptr && *file != nullptr) ? std::ferror(*file) : 1; }

std::optional<std::string> ResolveTextureFile(const std::string& storedName)
{
    std::string root;
    {
        std::lock_guard<std::mutex> lock(g_rootLock);
        root = g_installRoot;
    }
    auto path = platform::ResolveInstallPath(root, storedName);
    if (!path) {
        return std::nullopt;
    }
    return path->string();
}

bool ReadStoredFile(const std::string& path, std::vector<unsigned char>& out, std::size_t maxBytes)
{
    KwFile file = KwOpen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    out.clear();
    unsigned char block[4096];
    bool ok = true;
    for (;;) {
        const std::size_t n = KwRead(block, 1, sizeof block, file);
        if (n == 0) {
            break;
        }
        // Tested before the block is added: with maxBytes 5000, a 6000-byte file yields 4096
        // bytes, then 1904, and is refused with the first 4096 still in out.
        if (out.size() + n > maxBytes) {
            ok = false;
            break;
        }
        out.insert(out.end(), block, block + n);
    }
    // A read of 0 means either the end or a failure; the stream's error flag tells them apart.
    if (KwError(file) != 0) {
        ok = false;
    }
    KwClose(file);
    return ok;
}

void DebugOutput(const char* text) { std::fputs(text, stderr); }

} // namespace tarvofl::detail

void flSetInstallRoot(const char* root)
{
    std::lock_guard<std::mutex> lock(tarvofl::detail::g_rootLock);
    tarvofl::detail::g_installRoot = (root != nullptr && *root != '\0') ? root : ".";
}
