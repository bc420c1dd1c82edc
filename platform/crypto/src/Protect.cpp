/*
 * Seals secrets with libsodium under keys kept in private files. ProtectData and UnprotectData use
 * an authenticated box and the key in the config folder; ProtectMemory and UnprotectMemory run a
 * bare key stream over the caller's bytes with the key in the runtime folder. Both pairs get their
 * key through LoadOrCreateKey, which also starts libsodium, and wipe their copy after use.
 */
#include "platform/Protect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <mutex>

#include <sodium.h>

#include "platform/AppFolders.h"

namespace platform {
namespace {

constexpr BYTE kMagic[4] = {'R', 'P', 'D', '1'};

// Serialises the threads of this process; between processes the exclusive create in
// LoadOrCreateKey decides who makes the key.
std::mutex g_lock;

bool ReadExactly(int fd, BYTE* out, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, out + got, n - got);
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

// Reads the key file, or makes it (mode 0600, created exclusively so two programs
// starting together agree on one key). A file that is not private is not trusted.
bool LoadOrCreateKey(const std::filesystem::path& file, BYTE* key, size_t size)
{
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (file.empty() || sodium_init() < 0) return false;
    std::lock_guard<std::mutex> lock(g_lock);
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            struct stat st {};
            // The key must belong to this user, give no rights to group or others (0600 passes,
            // 0640 leaves 040 and fails) and have exactly the expected size. A file that fails is
            // left alone and not replaced, since a new key could not open what the old one sealed.
            const bool trusted = ::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 077) == 0 &&
                                 static_cast<size_t>(st.st_size) == size;
            const bool ok = trusted && ReadExactly(fd, key, size);
            ::close(fd);
            return ok;
        }
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) continue; // someone else made it meanwhile: read theirs
        randombytes_buf(key, size);
        const bool ok = ::write(fd, key, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
        ::close(fd);
        // A partly written key file would fail the size check on every later start, so it is
        // removed and the next call can try afresh.
        if (!ok) ::unlink(file.c_str());
        return ok;
    }
    return false;
}

bool DataKey(BYTE key[crypto_secretbox_KEYBYTES])
{
    const auto folder = ConfigFolder();
    if (folder.empty()) return false;
    return LoadOrCreateKey(folder / "protect.key", key, crypto_secretbox_KEYBYTES);
}

bool SessionKey(BYTE key[crypto_stream_xchacha20_KEYBYTES])
{
    const auto folder = RuntimeFolder();
    if (folder.empty()) return false;
    return LoadOrCreateKey(folder / "session.key", key, crypto_stream_xchacha20_KEYBYTES);
}

bool TransformMemory(BYTE* data, size_t size, const BYTE* nonce)
{
    static_assert(kMemoryNonceSize == crypto_stream_xchacha20_NONCEBYTES);
    if (!data || size == 0 || size % 16 != 0) return false;
    BYTE key[crypto_stream_xchacha20_KEYBYTES];
    if (!SessionKey(key)) return false;
    // XOR with the same key stream undoes itself, so this one call both protects and restores.
    // There is no tag: a wrong nonce yields garbage and still returns true.
    crypto_stream_xchacha20_xor(data, data, size, nonce, key);
    sodium_memzero(key, sizeof key);
    return true;
}

} // namespace

std::vector<BYTE> ProtectData(const BYTE* data, size_t size)
{
    BYTE key[crypto_secretbox_KEYBYTES];
    if (!DataKey(key)) return {};
    // Layout: magic, nonce, tag, ciphertext. A 10-byte secret takes 4 + 24 + 16 + 10 = 54 bytes.
    // As even an empty secret fills 44, an empty vector can only mean that no key was to be had.
    std::vector<BYTE> blob(sizeof kMagic + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + size);
    std::memcpy(blob.data(), kMagic, sizeof kMagic);
    BYTE* nonce = blob.data() + sizeof kMagic;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, data, size, nonce, key);
    sodium_memzero(key, sizeof key);
    return blob;
}

std::optional<std::vector<BYTE>> UnprotectData(const BYTE* blob, size_t size)
{
    const size_t overhead = sizeof kMagic + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!blob || size < overhead || std::memcmp(blob, kMagic, sizeof kMagic) != 0) return std::nullopt;
    BYTE key[crypto_secretbox_KEYBYTES];
    if (!DataKey(key)) return std::nullopt;
    const BYTE* nonce = blob + sizeof kMagic;
    std::vector<BYTE> out(size - overhead);
    const int r = crypto_secretbox_open_easy(out.data(), nonce + crypto_secretbox_NONCEBYTES,
                                             size - sizeof kMagic - crypto_secretbox_NONCEBYTES, nonce, key);
    sodium_memzero(key, sizeof key);
    // The tag did not match: the blob was changed or sealed with another key. An empty secret, by
    // contrast, comes back as an empty vector.
    if (r != 0) return std::nullopt;
    return out;
}

bool ProtectMemory(BYTE* data, size_t size, BYTE (&nonce)[kMemoryNonceSize])
{
    if (sodium_init() < 0) return false;
    // Drawn into a local so that the caller's nonce keeps its old value when the transformation
    // fails.
    BYTE fresh[kMemoryNonceSize];
    randombytes_buf(fresh, sizeof fresh);
    if (!TransformMemory(data, size, fresh)) return false;
    std::memcpy(nonce, fresh, sizeof fresh);
    return true;
}

bool UnprotectMemory(BYTE* data, size_t size, const BYTE (&nonce)[kMemoryNonceSize])
{
    return TransformMemory(data, size, nonce);
}

} // namespace platform
