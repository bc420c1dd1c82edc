/*
 * Compares, lowers and copies text byte by byte, with letter case folded through AsciiLower;
 * EqualsNoCase is a length check plus StartsWithNoCase.
 */
#include "platform/ByteText.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::string AsciiLowered(std::string_view text)
{
    std::string out(text);
    MakeAsciiLower(out);
    return out;
}

void MakeAsciiLower(std::string& text) { std::transform(text.begin(), text.end(), text.begin(), AsciiLower); }

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
    return true;
}

bool EqualsNoCaseUpTo(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
        // The bytes matched, so a null in a is one in b too; nothing behind it is read.
        if (a[i] == '\0') return true; // both end here
    }
    return true;
}

// Cuts text that is too long and always ends it with a null when capacity is not 0: "hello" into 4
// bytes gives "hel". A null text gives an empty string.
void CopyText(char* dest, std::size_t capacity, const char* text)
{
    if (capacity == 0) return;
    std::size_t n = 0;
    if (text)
        while (n + 1 < capacity && text[n] != '\0') ++n;
    if (n) std::memcpy(dest, text, n);
    dest[n] = '\0';
}

} // namespace platform
