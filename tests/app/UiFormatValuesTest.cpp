// Language texts that do not take their values: filled as far as they go, then the
// values no directive took.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/UiFormat.h"

namespace {

std::vector<std::string>* g_lines = nullptr;
void Record(const char* line) { g_lines->push_back(line); }

TEST(UiFormatOrValues, MismatchShowsTextThenValues)
{
    std::vector<std::string> lines;
    g_lines = &lines;
    SetUiFormatTraceSink(Record);
    struct ValueCase {
        const char* text;
        std::vector<UiArg> args;
        const char* shown;
        bool traced;
    };
    const ValueCase cases[] = {
        {"%s is at the door", {"Bob"}, "Bob is at the door", false},
        {"Icon %d-%d", {7, 11}, "Icon 7-11", false},
        {"%d lines", {"two"}, "two lines", true},      // text for a number
        {"%d days", {2.0}, "2 days", true},            // a real for an integer
        {"%s and %s", {"a"}, "a and ", true},          // a value missing
        {"no directive", {3}, "no directive 3", true}, // a value left over
        {"%s, %d", {"x", 1, 2.5}, "x, 1 2.5", true},
        {"%n%s", {"x"}, "%nx", true}, // refused directive
        {"%*d", {4, 5}, "%*d 4 5", true},
        {"%.1f%%", {0.25}, "0.2%", false},
        {"", {"Bob"}, " Bob", true}, // a text the table lacks
    };
    for (const ValueCase& c : cases) {
        lines.clear();
        EXPECT_EQ(FormatUiTextOrValues(c.text, std::span<const UiArg>(c.args)), c.shown) << c.text;
        EXPECT_EQ(lines.size(), c.traced ? 1u : 0u) << c.text;
    }
    // Bounded like the plain form, never splitting a two-byte character.
    EXPECT_EQ(FormatUiTextOrValues("ab%d", {"\xB0\xA1\xB0\xA2"}, 5), "ab\xB0\xA1");
    SetUiFormatTraceSink(nullptr);
    g_lines = nullptr;
}

} // namespace
