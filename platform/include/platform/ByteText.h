// Small helpers for text held as code-page bytes (see CString.h). The case rules
// touch the ASCII letters only: every byte above 0x7F, the lead and trail bytes of
// double-byte code pages and the accented letters of single-byte ones, stays as it
// is. The helpers read bytes, not characters: a double-byte character whose trail
// byte falls on an ASCII letter (0x41-0x5A) folds with it like any other byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The C locale's white space: space, tab, line feed, carriage return, vertical tab
// and form feed. No byte above 0x7F counts.
constexpr bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The text with its ASCII letters lowered.
std::string AsciiLowered(std::string_view text);
void MakeAsciiLower(std::string& text);

// Equality and prefix tests that ignore the case of ASCII letters. Both sides are
// whole byte strings: a NUL byte is compared like any other.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// The same equality for NUL-ended texts compared on at most n bytes: a and b agree,
// ASCII case aside, up to the end of both or n bytes, whichever comes first. Neither
// may be null.
bool EqualsNoCaseUpTo(const char* a, const char* b, std::size_t n);
// Whether a key as the data gives it, null where the data has none, is `name`
// ignoring the case of ASCII letters.
inline bool IsKeyNoCase(const char* key, std::string_view name) { return key != nullptr && EqualsNoCase(key, name); }

// Copies text into the field dest of capacity bytes: at most capacity - 1 bytes, and
// always ends the copy with a NUL. Null text copies as empty; a field of no bytes is
// left alone.
void CopyText(char* dest, std::size_t capacity, const char* text);

} // namespace platform
