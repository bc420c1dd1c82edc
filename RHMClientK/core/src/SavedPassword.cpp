#include "core/SavedPassword.h"

#include <cstring>

#include "platform/Protect.h"

std::vector<BYTE> EncodeLogonPassword(const char* password, const char* userId)
{
    (void)userId;
    const char* text = password ? password : "";
    return platform::ProtectData(reinterpret_cast<const BYTE*>(text), std::strlen(text));
}

std::optional<CString> DecodeLogonPassword(const char* userId, const BYTE* data, size_t size)
{
    (void)userId;
    if (!data || size == 0) return std::nullopt;
    const std::optional<std::vector<BYTE>> plain = platform::UnprotectData(data, size);
    if (!plain) return std::nullopt; // the old 39-byte form included: its key is not known here
    // A text stops at its first NUL, as the dialog's field would take it.
    size_t n = 0;
    while (n < plain->size() && (*plain)[n] != 0) ++n;
    return CString(reinterpret_cast<const char*>(plain->data()), static_cast<int>(n));
}
