/*
 * Converts GUIDs to and from their text form and moves them through packets as 16 raw bytes.
 * Formatting goes through ConvertUUIDToString, with the bracket form wrapped around it. Parsing
 * goes through ConvertStringToUUID, which strips an optional pair of braces and then accepts just
 * the 36-character form. Text that doesn't parse gives an all-zero GUID.
 */
#include "radedoziraze/KWGuid.h"

#include <cstdio>
#include <cstring>

#include "EOPacketRead.h"

const char* const CUUID::UUIDHashErrorMsg = "FATAL! UuidHash() returns error.";

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// n hex digits at text into value; false on any other character.
bool ParseHex(const char* text, int n, unsigned long long& value)
{
    value = 0;
    for (int i = 0; i < n; ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0) return false;
        // Each digit moves the earlier ones up four bits: "1f" gives 1, then 16 + 15 = 31. The
        // longest group, 12 digits, needs 48 of the 64 bits.
        value = (value << 4) | static_cast<unsigned>(d);
    }
    return true;
}

// The standard 36-character form only.
bool ParseStandard(const char* s, size_t length, _GUID& g)
{
    if (length != 36) return false;
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
    unsigned long long a = 0, b = 0, c = 0, d = 0, e = 0;
    // The offsets skip the dashes checked above. g is written only after all five groups have
    // parsed.
    if (!ParseHex(s, 8, a) || !ParseHex(s + 9, 4, b) || !ParseHex(s + 14, 4, c) || !ParseHex(s + 19, 4, d) ||
        !ParseHex(s + 24, 12, e))
        return false;
    g.Data1 = static_cast<DWORD>(a);
    g.Data2 = static_cast<WORD>(b);
    g.Data3 = static_cast<WORD>(c);
    // Data4 is a byte array, so the text order is kept by hand, high byte first: 1234 becomes
    // 0x12, 0x34.
    g.Data4[0] = static_cast<BYTE>(d >> 8);
    g.Data4[1] = static_cast<BYTE>(d);
    // The first byte comes from a shift of 40 bits, the last from a shift of 0.
    for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<BYTE>(e >> (8 * (5 - i)));
    return true;
}
} // namespace

bool CUUID::ConvertUUIDToString(const _GUID& g, CString& out)
{
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    out = text;
    return true;
}

bool CUUID::ConvertUUIDToBracketString(const _GUID& g, CString& out)
{
    CString text;
    if (!ConvertUUIDToString(g, text)) return false;
    out = "{" + text + "}";
    return true;
}

CString CUUID::GetString(const _GUID& g)
{
    CString out;
    ConvertUUIDToString(g, out);
    return out;
}

CString CUUID::GetBracketString(const _GUID& g)
{
    CString out;
    ConvertUUIDToBracketString(g, out);
    return out;
}

bool CUUID::ConvertStringToUUID(const char* text, _GUID& out)
{
    // Cleared before any test, so that a false return leaves zeros and not the caller's old value.
    out = _GUID{};
    if (!text || !*text) return false;
    size_t length = std::strlen(text);
    const char* s = text;
    if (*s == '{') {
        if (length > 38 || length < 2) return false;
        ++s;
        // A braced GUID of 38 characters leaves 36, the one length ParseStandard takes.
        length -= 2; // the last character is taken to be the closing brace
    }
    _GUID g;
    if (!ParseStandard(s, length, g)) return false;
    out = g;
    return true;
}

_GUID CUUID::GetFromString(const char* text)
{
    _GUID g;
    // The result can be ignored because g is set on failure too.
    ConvertStringToUUID(text, g);
    return g;
}

_GUID CUUID::GetFromString2(const char* text) { return GetFromString(text); }

CSSPacket& operator<<(CSSPacket& p, const _GUID& g)
{
    BYTE bytes[16];
    // Copies the memory layout, so Data1 to Data3 travel in the host's byte order and both ends
    // must agree on it.
    std::memcpy(bytes, &g, sizeof bytes);
    p.Write(bytes, sizeof bytes);
    return p;
}

CSSPacket& operator>>(CSSPacket& p, _GUID& g)
{
    eo_read::Require(p, 16);
    BYTE bytes[16];
    p.Read(bytes, sizeof bytes);
    std::memcpy(&g, bytes, sizeof bytes);
    return p;
}
