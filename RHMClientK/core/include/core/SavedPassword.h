// The stored form of the log-on dialog's saved password ("LogonPassword" under the
// user's settings key): sealed with the user's own data-protection key, so only
// this user on this machine can turn it back into text.
#pragma once

#include <optional>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

// The protected form of the password. The user id is not needed for it.
std::vector<BYTE> EncodeLogonPassword(const char* password, const char* userId);
// The password, or nothing for a missing, foreign, damaged or old-form value. The
// 39-byte form of earlier installations cannot be read here and gives nothing.
std::optional<CString> DecodeLogonPassword(const char* userId, const BYTE* data, size_t size);

inline constexpr size_t kLegacyPasswordBytes = 39;
inline constexpr size_t kMaxPasswordBytes = 12;
