// Signed update manifests: Ed25519 detached signatures over a whole message and
// BLAKE2b-256 digests of downloaded files (libsodium).
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace platform {

inline constexpr size_t kSignPublicKeyBytes = 32;
inline constexpr size_t kSignSecretKeyBytes = 64;
inline constexpr size_t kSignatureBytes = 64;
inline constexpr size_t kDigestBytes = 32;

using Digest256 = std::array<BYTE, kDigestBytes>;

// True only for a signature of exactly kSignatureBytes made by the key's owner over
// exactly these bytes; keys and signatures of other lengths are refused.
bool VerifyDetached(const BYTE* message, size_t size, const BYTE* signature, size_t signatureSize,
                    const BYTE* publicKey, size_t publicKeySize);

// A fresh key pair and signing, for the tools that write signed sample data.
void MakeSigningKeys(std::array<BYTE, kSignPublicKeyBytes>& publicKey,
                     std::array<BYTE, kSignSecretKeyBytes>& secretKey);
std::array<BYTE, kSignatureBytes> SignDetached(const BYTE* message, size_t size,
                                               const std::array<BYTE, kSignSecretKeyBytes>& secretKey);

Digest256 Blake2b256(const BYTE* data, size_t size);
// The digest of a file's bytes and its length; nothing when it cannot be read.
std::optional<Digest256> Blake2b256File(const std::filesystem::path& file, uint64_t* length = nullptr);

// Lower-case hex, and its reverse (nothing for odd lengths or other characters).
std::string ToHex(const BYTE* data, size_t size);
std::optional<std::string> FromHex(std::string_view hex);

} // namespace platform
