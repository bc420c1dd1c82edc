#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "TempInstall.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "platform/CString.h"

using namespace std::string_literals;

namespace {

struct Case {
    const char* text;
    std::vector<UiArg> args;
    std::string expected;
};

} // namespace

TEST(UiFormat, FillsDirectivesOnlyWithArgumentsOfTheirKind)
{
    const std::string name = "Mira";
    const Case cases[] = {
        // The directives and their fill.
        {"%s has %d points", {name, 12}, "Mira has 12 points"},
        {"%i|%u|%x", {-5, 7u, 255}, "-5|7|ff"},
        {"%d", {int64_t{12345678901}}, "12345678901"},
        {"%u %x", {-1, -1}, "4294967295 ffffffff"},
        {"%u", {int64_t{-5000000000}}, std::to_string(static_cast<uint64_t>(int64_t{-5000000000}))},
        {"%f", {1.5}, "1.500000"},
        {"%.2f|%.0f|%.f", {3.14159, 2.5f, 7.75}, "3.14|2|8"},
        {"[%8.3f][%-8.1f][%08.2f]", {-1.5, 2.25, -3.5}, "[  -1.500][2.2     ][-0003.50]"},
        {"[%5d][%-5d][%05d][%05x]", {42, 42, -42, 255}, "[   42][42   ][-0042][000ff]"},
        {"[%6s][%-6s][%06s]", {"ab", "ab", "ab"}, "[    ab][ab    ][    ab]"},
        {"%ld %lld %hd %lu", {1, 2, 3, 4}, "1 2 3 4"},
        {"100%% sure, %d%%", {9}, "100% sure, 9%"},
        {"%2s", {"long text"}, "long text"}, // a width never cuts
        {"%f|%.1f", {1e22, -1e22}, "10000000000000000000000.000000|-10000000000000000000000.0"},
        {"[%06f][%-5f]",
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
         "[   inf][-inf ]"},
        // A value of another kind changes into the directive's kind where both are
        // numbers, and is written in its plain form otherwise: no directive is left.
        {"%d and %s", {"text", 5}, "text and 5"},
        {"%d/%s", {"text", "next"}, "text/next"},
        {"%f %d", {3, 4.0}, "3.000000 4"},
        {"%d days|%i|%u|%x", {2.5, -2.5, 7.4, 255.0}, "3 days|-3|7|ff"},
        {"%s|%s|%s", {1.0, 0.25, -12}, "1|0.25|-12"},
        {"[%5.2f][%05d][%-4s]", {1, "ab", 1.5}, "[ 1.00][   ab][1.5 ]"},
        {"%d", {std::numeric_limits<double>::quiet_NaN()}, "nan"},
        // Missing arguments stand for nothing.
        {"%s and %d", {"one"}, "one and "},
        {"%s", {}, ""},
        // Not ours: written as they stand, taking no argument.
        {"%n%d", {7}, "%n7"},
        {"%p %c %e %g %X %d", {3}, "%p %c %e %g %X 3"},
        {"%*d %d", {4, 5}, "%*d 4"},
        {"%.3d %d", {6}, "%.3d 6"},
        {"%.3s %s", {"abcdef"}, "%.3s abcdef"},
        {"%+d %d", {1}, "%+d 1"},
        {"%1$s %s", {"x"}, "%1$s x"},
        {"%-%", {}, "%-%"},
        {"end %", {}, "end %"},
        {"%l", {1}, "%l"},
        // Over the bounds of width and precision.
        {"%257d|%256d", {1, 1}, "%257d|" + std::string(255, ' ') + "1"},
        {"%.33f|%.32f", {1.0, 1.0}, "%.33f|1." + std::string(32, '0')},
        // Text stays bytes; an argument's own '%' is never read again.
        {"\xB0\xA1%s\xB0\xA2", {"%d\xC7\xD1"}, "\xB0\xA1%d\xC7\xD1\xB0\xA2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatUiText(c.text, c.args), c.expected) << "template " << c.text;
    }
}

TEST(UiFormat, TellsWhetherATextTakesItsValuesExactly)
{
    const struct {
        const char* text;
        std::vector<UiArg> args;
        bool takes;
    } cases[] = {
        {"%s has %d points, %.1f days", {"Mira", 12, 2.5}, true},
        {"100%% sure", {}, true},
        {"%d days", {2.5}, false}, // another kind
        {"%.1f days", {3}, false},
        {"%s and %s", {"a"}, false},  // a value missing
        {"no directive", {3}, false}, // a value left over
        {"%c", {}, false},            // not a directive of ours
    };
    for (const auto& c : cases) EXPECT_EQ(UiTextTakesValues(c.text, c.args), c.takes) << c.text;
}

TEST(UiFormat, ArgumentsOfEveryHoldingType)
{
    const CString cs("cs");
    const std::string s = "str";
    const short sh = -3;
    const unsigned char uc = 200;
    EXPECT_EQ(FormatUiText("%s %s %s %s %d %d %f", {cs, s, std::string_view("sv"), "lit", sh, uc, 0.5f}),
              "cs str sv lit -3 200 0.500000");
}

TEST(UiFormat, OutputIsBoundedWithoutSplittingACharacter)
{
    EXPECT_EQ(FormatUiText("%s", {std::string(100, 'a')}, 10), std::string(10, 'a'));
    // "ab" then a two-byte character: a cut at 3 bytes drops the whole character.
    EXPECT_EQ(FormatUiText("ab\xB0\xA1"
                           "cd",
                           {}, 3),
              "ab");
    EXPECT_EQ(FormatUiText("ab\xB0\xA1"
                           "cd",
                           {}, 4),
              "ab\xB0\xA1");
    EXPECT_EQ(FormatUiText("%256d%256d%256d", {1, 2, 3}, 300).size(), 300u);
    // The default bound holds for a template that repeats a wide directive.
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "%256s";
    std::vector<UiArg> args(40, UiArg("x"));
    EXPECT_EQ(FormatUiText(wide, args).size(), kUiFormatLimit);
    EXPECT_EQ(FormatUiText("", {}), "");
    // The widest value there is, at the widest precision.
    EXPECT_EQ(FormatUiText("%.32f", {std::numeric_limits<double>::max()}).size(), 309u + 1 + 32);
}

TEST(UiFormat, FillsTheLanguageTablesEntries)
{
    TempInstall install;
    RecordingNotices notices;
    install.Write("Interface/strings.lst", "\x02\x00"
                                           "%s / %s\0%d%%\0"s);
    LoadLanguageStrings();
    EXPECT_EQ(FormatUiString(0, {"Zone", "Town"}), "Zone / Town");
    EXPECT_EQ(FormatUiString(1, {96}), "96%");
    EXPECT_EQ(FormatUiString(1, {"96"}), "96%");
    EXPECT_EQ(FormatUiString(5, {1}), "");
}
