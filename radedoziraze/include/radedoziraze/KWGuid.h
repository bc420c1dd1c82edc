// GUIDs (16 bytes, used as database codes of items): text conversion and the
// packet form.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

// The 16-byte GUID in its memory layout: Data1, Data2, Data3 little-endian, then the
// 8 bytes of Data4.
struct _GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};

    bool operator==(const _GUID&) const = default;
};
using GUID = _GUID;
using UUID = _GUID;
static_assert(sizeof(_GUID) == 16);

// Static conversions between GUIDs and the standard 36-character text
// (8-4-4-4-12 lower-case hexadecimal digits), optionally in braces.
class CUUID {
public:
    static const char* const UUIDHashErrorMsg;

    CUUID() = default;
    CUUID(const CUUID&) = default;
    CUUID& operator=(const CUUID&) { return *this; }

    static CString GetString(const _GUID& g);
    static CString GetBracketString(const _GUID& g);
    static bool ConvertUUIDToString(const _GUID& g, CString& out);
    static bool ConvertUUIDToBracketString(const _GUID& g, CString& out);
    // An empty text gives the zero GUID and false. A text starting with "{" loses
    // its first and last characters; the rest must be the standard form. On failure
    // out holds the zero GUID.
    static bool ConvertStringToUUID(const char* text, _GUID& out);
    // The zero GUID for an empty or unparsable text.
    static _GUID GetFromString(const char* text);
    static _GUID GetFromString2(const char* text);
};

// The 16 bytes as they lie in memory. A read needs all 16 bytes (the packet
// exception otherwise) and leaves the GUID unchanged when it fails.
CSSPacket& operator<<(CSSPacket& p, const _GUID& g);
CSSPacket& operator>>(CSSPacket& p, _GUID& g);
