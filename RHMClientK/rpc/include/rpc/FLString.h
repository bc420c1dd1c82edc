// CFLString<N>: a text of at most N bytes in a fixed buffer of N + 1, always
// terminated. It travels exactly like a CString; reading a longer text keeps its
// first N bytes, consumes the rest and raises the engine exception.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/CString.h"
#include "platform/Types.h"
#include "radedoziraze/KWException.h"
#include "radedoziraze/SSPacket.h"

inline constexpr const char* kFLStringTooLongText = "경고.. CFLString이 수용하기에는 너무 긴 문자열을 읽었음";

template <int N>
class CFLString {
    static_assert(N > 0);

public:
    static constexpr int kCapacity = N;

    CFLString() = default;
    CFLString(const char* text) { Set(text); }
    CFLString(const CString& text) { Set(text.c_str()); }

    // Keeps at most N bytes of the text.
    void Set(const char* text)
    {
        const size_t n = text ? std::min<size_t>(std::strlen(text), N) : 0;
        if (n > 0) std::memcpy(m_text, text, n);
        m_text[n] = '\0';
    }
    CFLString& operator=(const char* text)
    {
        Set(text);
        return *this;
    }

    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }
    int GetLength() const { return static_cast<int>(std::strlen(m_text)); }
    char* GetBuffer() { return m_text; }

    friend bool operator==(const CFLString& a, const CFLString& b) { return std::strcmp(a.m_text, b.m_text) == 0; }

private:
    char m_text[N + 1] = {};
};

template <int N>
CSSPacket& operator<<(CSSPacket& p, const CFLString<N>& s)
{
    p.WriteString(s.c_str());
    return p;
}

// An empty text leaves the value as it was. A longer text than the value holds is
// consumed whole, the first N bytes kept, and then the engine exception is raised.
template <int N>
CSSPacket& operator>>(CSSPacket& p, CFLString<N>& s)
{
    p.ReadCheckType();
    p.ReadCheckType();
    WORD length = 0;
    p.Read(&length, sizeof length);
    if (length == 0) return p;
    const unsigned keep = std::min<unsigned>(length, N);
    char buffer[N + 1] = {};
    const unsigned got = p.Read(buffer, keep);
    buffer[got] = '\0';
    std::memcpy(s.GetBuffer(), buffer, got + 1);
    if (length > keep) {
        p.SkipRead(length - keep);
        KWThrowException("%s", kFLStringTooLongText);
    }
    return p;
}
