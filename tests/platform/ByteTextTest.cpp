// The case and blank rules of code-page byte text: ASCII letters only, byte by byte.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/ByteText.h"

using namespace std::string_literals;

TEST(ByteText, CaseChangesTouchOnlyAsciiLetters)
{
    struct Case {
        std::string text, lower, upper;
    };
    const Case cases[] = {
        {"", "", ""},
        {"Data\\Wall.JPG", "data\\wall.jpg", "DATA\\WALL.JPG"},
        // The neighbours of the letter ranges stay.
        {"@[`{", "@[`{", "@[`{"},
        // A double-byte character with both bytes above 0x7F, beside an ASCII letter.
        {"\xB0\xA1Z", "\xB0\xA1z", "\xB0\xA1Z"},
        // A trail byte on an ASCII letter folds like any other byte.
        {"\x83\x41", "\x83\x61", "\x83\x41"},
        // Single-byte accented capitals and the highest byte are no ASCII letters.
        {"\xC0\xC9\xDE\xFF", "\xC0\xC9\xDE\xFF", "\xC0\xC9\xDE\xFF"},
        {"A\0b"s, "a\0b"s, "A\0B"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::AsciiLowered(c.text), c.lower) << c.text;
        std::string upper = c.text;
        for (char& ch : upper) ch = platform::AsciiUpper(ch);
        EXPECT_EQ(upper, c.upper) << c.text;
    }
}

TEST(ByteText, CompareIgnoringAsciiCase)
{
    struct Case {
        std::string a, b;
        bool equal, aStartsWithB;
    };
    const Case cases[] = {
        {"", "", true, true},
        {"abc", "", false, true},
        {"", "a", false, false},
        {"Data", "DATA", true, true},
        {"Data", "DATA2", false, false},
        {"DATA2", "data", false, true},
        {"\xB0\xA1", "\xB0\xA1", true, true},
        // High bytes 0x20 apart are different characters, not cases of one.
        {"\xB0\xC1", "\xB0\xE1", false, false},
        {"\x83\x41", "\x83\x61", true, true},
        {"@", "`", false, false},
        {"[", "{", false, false},
        // A NUL byte is compared, not taken as the end.
        {"a\0B"s, "A\0b"s, true, true},
        {"a\0b"s, "A\0c"s, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(platform::EqualsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
        EXPECT_EQ(platform::StartsWithNoCase(c.a, c.b), c.aStartsWithB) << c.a << " / " << c.b;
    }
}

TEST(ByteText, CompareFieldsIgnoringAsciiCase)
{
    struct Case {
        const char* a;
        const char* b;
        size_t limit;
        bool equal;
    };
    // Fields of four bytes that fill their size without a NUL, and shorter texts.
    const char full[4] = {'R', 'O', 'C', 'K'};
    const char other[4] = {'r', 'o', 'c', 'k'};
    const char differ[4] = {'r', 'o', 'c', 'x'};
    const Case cases[] = {
        {"", "", 4, true},
        {"Wood", "WOOD", 4, true},
        {"Wood", "WOOD", 16, true},
        // Only the first `limit` bytes count.
        {"WoodA", "woodB", 4, true},
        {"WoodA", "woodB", 5, false},
        // A shorter text ends at its NUL: no prefix match.
        {"Woo", "Wood", 4, false},
        {"Wood", "Woo", 16, false},
        {full, other, 4, true},
        {full, differ, 4, false},
        {"\x83\x41", "\x83\x61", 4, true},
        {"@", "`", 4, false},
        {"a", "b", 0, true},
    };
    // Named by their place: a field without its NUL cannot be printed.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(platform::EqualsNoCaseWithin(c.a, c.b, c.limit), c.equal) << "case " << i;
        EXPECT_EQ(platform::EqualsNoCaseWithin(c.b, c.a, c.limit), c.equal) << "case " << i;
    }
}

TEST(ByteText, BlanksAreTheCLocalesWhiteSpace)
{
    for (char c : " \t\n\r\v\f"s) EXPECT_TRUE(platform::IsBlank(c)) << int(c);
    // NUL, a letter, the Latin-1 no-break space and next line, and the end of a stream.
    const int others[] = {0, 'a', static_cast<int>('\xA0'), 0xA0, static_cast<int>('\x85'), -1};
    for (int c : others) EXPECT_FALSE(platform::IsBlank(c)) << c;
}
