/*
 * Wraps libsodium's Ed25519 signatures and BLAKE2b hashing, and converts bytes to and from hex.
 * The signing and hashing functions call InitSodium first, so callers need no setup, but a
 * std::runtime_error reaches them if the library cannot start. They share no other state.
 */
#include "platform/Signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <stdexcept>

namespace platform {
namespace {
void InitSodium()
{
    static std::once_flag once;
    // If the lambda throws, call_once does not mark the flag as done, so the next call tries to
    // start the library again.
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    });
}
} // namespace

bool VerifyDetached(const BYTE* message, size_t size, const BYTE* signature, size_t signatureSize,
                    const BYTE* publicKey, size_t publicKeySize)
{
    // crypto_sign_verify_detached takes no lengths for the signature and key and reads fixed
    // amounts from both, so the sizes have to be checked before the call.
    if (!signature || !publicKey || signatureSize != crypto_sign_BYTES || publicKeySize != crypto_sign_PUBLICKEYBYTES)
        return false;
    if (!message && size) return false;
    InitSodium();
    // Gives libsodium a valid address for an empty message passed as null; with size 0 the byte is
    // not part of what is verified.
    static const BYTE empty = 0;
    return crypto_sign_verify_detached(signature, message ? message : &empty, size, publicKey) == 0;
}

void MakeSigningKeys(std::array<BYTE, kSignPublicKeyBytes>& publicKey, std::array<BYTE, kSignSecretKeyBytes>& secretKey)
{
    // The header states the sizes as plain numbers so that its users need no sodium.h; the build
    // stops here if they ever differ from the library's.
    static_assert(kSignPublicKeyBytes == crypto_sign_PUBLICKEYBYTES &&
                  kSignSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
    InitSodium();
    crypto_sign_keypair(publicKey.data(), secretKey.data());
}

std::array<BYTE, kSignatureBytes> SignDetached(const BYTE* message, size_t size,
                                               const std::array<BYTE, kSignSecretKeyBytes>& secretKey)
{
    static_assert(kSignatureBytes == crypto_sign_BYTES);
    InitSodium();
    std::array<BYTE, kSignatureBytes> signature{};
    static const BYTE empty = 0;
    crypto_sign_detached(signature.data(), nullptr, message ? message : &empty, size, secretKey.data());
    return signature;
}

Digest256 Blake2b256(const BYTE* data, size_t size)
{
    InitSodium();
    Digest256 digest{};
    static const BYTE empty = 0;
    // The null key of length 0 selects plain, unkeyed hashing.
    crypto_generichash(digest.data(), digest.size(), data ? data : &empty, size, nullptr, 0);
    return digest;
}

std::optional<Digest256> Blake2b256File(const std::filesystem::path& file, uint64_t* length)
{
    InitSodium();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    crypto_generichash_state state;
    // Same digest length and no key, as in Blake2b256, so a file and a buffer with the same bytes
    // give the same digest.
    crypto_generichash_init(&state, nullptr, 0, kDigestBytes);
    // Hashing in pieces of 64 KiB keeps memory use the same for a file of any size.
    BYTE buffer[65536];
    uint64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        crypto_generichash_update(&state, buffer, static_cast<size_t>(n));
        total += static_cast<uint64_t>(n);
    }
    ::close(fd);
    Digest256 digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    // Written on success alone; a failed open or read leaves the caller's value as it was. It
    // counts the bytes actually hashed, not a size asked of the file system.
    if (length) *length = total;
    return digest;
}

std::string ToHex(const BYTE* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0xAF becomes "af".
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex)
{
    // Each byte needs two digits, so "abc" is refused, while an empty input gives an empty string
    // rather than nothing.
    if (hex.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "4a" gives 4 << 4 | 10 = 74. The result holds raw bytes and may contain zeros, so use
        // its size and not a terminator.
        out.push_back(static_cast<char>(hi << 4 | lo));
    }
    return out;
}

} // namespace platform
