/*
 * Byte-string operations over the std::string m_s, with int lengths and positions and -1 for a
 * failed search. Counts outside the text are clamped instead of reported. A caller that writes
 * through GetBuffer or GetBufferSetLength finishes with ReleaseBuffer, which settles the final
 * length. Format and AppendFormat build their text in VFormat before m_s changes, so an argument
 * may point into this string.
 */
#include "platform/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/ByteText.h"

namespace {

std::string VFormat(const char* format, va_list args)
{
    // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    // The extra byte holds vsnprintf's terminator and is dropped by the resize. For "%d" with 42,
    // n is 2 and the buffer 3 bytes.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

char* CString::GetBuffer(int minLength)
{
    // Only grows. The added bytes are zeros, so ReleaseBuffer(-1) can still find the end of a
    // shorter text.
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(static_cast<size_t>(std::max(length, 0)));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) newLength = static_cast<int>(std::strlen(m_s.c_str()));
    m_s.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

int CString::Compare(const char* s) const
{
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const
{
    const char* a = m_s.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        // Compared as unsigned, so bytes above 127 sort after ASCII.
        unsigned char ca = static_cast<unsigned char>(platform::AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(platform::AsciiLower(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

CString CString::Left(int n) const
{
    return CString(m_s.substr(0, static_cast<size_t>(std::clamp(n, 0, GetLength()))));
}

CString CString::Right(int n) const
{
    n = std::clamp(n, 0, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // Relies on first being clamped already, which keeps the upper bound from going negative.
    // Mid(3, 10) of "ABCDE" gives count 2 and "DE".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char c, int start) const
{
    if (start < 0 || start >= GetLength()) return -1;
    size_t p = m_s.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* s, int start) const
{
    // Unlike the character search, start may equal the length: an empty text matches there.
    if (!s || start < 0 || start > GetLength()) return -1;
    size_t p = m_s.find(s, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const
{
    size_t p = m_s.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from) return 0;
    std::string_view f(from), t(to ? to : "");
    int count = 0;
    // The search resumes behind the inserted text, so a replacement that contains from is not
    // replaced again: "a" to "aa" turns "aba" into "aabaa" and returns 2.
    for (size_t p = m_s.find(f); p != std::string::npos; p = m_s.find(f, p + t.size())) {
        m_s.replace(p, f.size(), t);
        ++count;
    }
    return count;
}

void CString::MakeUpper() { std::transform(m_s.begin(), m_s.end(), m_s.begin(), platform::AsciiUpper); }
void CString::MakeLower() { platform::MakeAsciiLower(m_s); }

void CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_s.size() && platform::IsBlank(m_s[i])) ++i;
    m_s.erase(0, i);
}

void CString::TrimRight()
{
    while (!m_s.empty() && platform::IsBlank(m_s.back())) m_s.pop_back();
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_s = VFormat(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_s += VFormat(format, args);
    va_end(args);
}
