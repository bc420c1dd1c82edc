// Protected secrets, in place of the platform's data protection calls.
//
// ProtectData/UnprotectData: a stored secret (a saved password) sealed with a key
// that only this user can read (a 0600 key file in the user's config folder, made on
// first use). The blob carries its own nonce and a tag, so a changed or foreign blob
// is refused.
//
// ProtectMemory/UnprotectMemory: a secret shared between this user's programs in a
// fixed-size field (the shared log-on record), transformed in place without growing
// it. The key lives in the user's runtime folder, so it lasts for the login session
// as the platform's same-logon memory protection does. Each protection draws a fresh
// nonce, which the caller stores beside the field: two records never share a key
// stream, so one record's clear text tells nothing about another's.
#pragma once

#include <optional>
#include <vector>

#include "platform/Types.h"

namespace platform {

std::vector<BYTE> ProtectData(const BYTE* data, size_t size);
std::optional<std::vector<BYTE>> UnprotectData(const BYTE* blob, size_t size);

inline constexpr size_t kMemoryNonceSize = 24;

// size must be a multiple of 16; false when the session key cannot be had or the
// size is wrong (the bytes are then unchanged). ProtectMemory writes the nonce it
// drew; UnprotectMemory needs the same one.
bool ProtectMemory(BYTE* data, size_t size, BYTE (&nonce)[kMemoryNonceSize]);
bool UnprotectMemory(BYTE* data, size_t size, const BYTE (&nonce)[kMemoryNonceSize]);

} // namespace platform
