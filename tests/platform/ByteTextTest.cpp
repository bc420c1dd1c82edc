// The case and blank rules of code-page byte text: ASCII letters only, byte by byte.
#include <gtest/gtest.h>

#include <cstddef>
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

TEST(ByteText, NulEndedTextsCompareUpToTheirEndOrTheLimit)
{
    struct Case {
        const char *a, *b;
        std::size_t n;
        bool equal;
    };
    const Case cases[] = {
        {"Wall.JPG", "wall.jpg", 50, true},
        // Only the first n bytes count, and a limit of none finds every pair equal.
        {"GrassLeft", "grassRIGHT", 5, true},
        {"GrassLeft", "grassRIGHT", 6, false},
        {"abc", "xyz", 0, true},
        // One text ending before the limit differs from a longer one there.
        {"grass", "grass2", 16, false},
        {"grass", "GRASS", 16, true},
        {"\xB0\xC1", "\xB0\xE1", 4, false},
        {"@", "`", 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::EqualsNoCaseUpTo(c.a, c.b, c.n), c.equal) << c.a << " / " << c.b << " / " << c.n;
        EXPECT_EQ(platform::EqualsNoCaseUpTo(c.b, c.a, c.n), c.equal) << c.b << " / " << c.a << " / " << c.n;
    }
}

TEST(ByteText, AMissingKeyIsNoName)
{
    EXPECT_TRUE(platform::IsKeyNoCase("Radius", "radius"));
    EXPECT_FALSE(platform::IsKeyNoCase("Radius", "radius2"));
    EXPECT_FALSE(platform::IsKeyNoCase(nullptr, "radius"));
    EXPECT_FALSE(platform::IsKeyNoCase(nullptr, ""));
    EXPECT_TRUE(platform::IsKeyNoCase("", ""));
}

TEST(ByteText, BlanksAreTheCLocalesWhiteSpace)
{
    for (char c : " \t\n\r\v\f"s) EXPECT_TRUE(platform::IsBlank(c)) << int(c);
    // NUL, a letter, the Latin-1 no-break space and next line, and the end of a stream.
    const int others[] = {0, 'a', static_cast<int>('\xA0'), 0xA0, static_cast<int>('\x85'), -1};
    for (int c : others) EXPECT_FALSE(platform::IsBlank(c)) << c;
}
