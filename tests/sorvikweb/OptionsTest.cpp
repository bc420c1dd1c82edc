#include <gtest/gtest.h>

#include <string>

#include "sorvikweb/PanelOptions.h"

using namespace sorvikweb;

TEST(PanelOptions, NextWordCopiesOneWordAndSkipsTheBlanksAfterIt)
{
    char word[kWordBuffer];
    EXPECT_EQ(NextWord("ab  cd", 0, word, sizeof word), 4u);
    EXPECT_STREQ(word, "ab");
    EXPECT_EQ(NextWord("ab  cd", 4, word, sizeof word), kNpos);
    EXPECT_STREQ(word, "cd");
    EXPECT_EQ(NextWord("ab   ", 0, word, sizeof word), kNpos); // trailing blanks: nothing follows
    EXPECT_STREQ(word, "ab");
    char small[4];
    EXPECT_EQ(NextWord("abcdef g", 0, small, sizeof small), 7u); // cut at the buffer, position past the word
    EXPECT_STREQ(small, "abc");
}

TEST(PanelOptions, PageNamesAndIndexes)
{
    char name[16] = "unchanged";
    PageNameOfIndex(4, name);
    EXPECT_STREQ(name, "unchanged");
    PageNameOfIndex(-1, name);
    EXPECT_STREQ(name, "unchanged");
    const char* expected[] = {"[Town Board]", "[Ambrel]", "[Help]", "[Board]"};
    for (int i = 0; i < 4; ++i) {
        PageNameOfIndex(i, name);
        EXPECT_STREQ(name, expected[i]);
        EXPECT_EQ(PageIndexOfName(expected[i]), i);
    }
    EXPECT_EQ(PageIndexOfName("[TOWN board]"), 0);
    EXPECT_EQ(PageIndexOfName(""), -1);
    EXPECT_EQ(PageIndexOfName("[Board"), -1);
}

struct OptionCase {
    const char* line;
    ParseResult result;
    int page;
    const char* params[4];
    bool same, close, minimise;
};

TEST(PanelOptions, CommandLines)
{
    const OptionCase cases[] = {
        // The two starts of the client's panel launcher.
        {"+w 1 +e", ParseResult::Go, 1, {"00", "00", "00", "00"}, false, true, false},
        {"+w 1 +a0 301 +a1 player", ParseResult::Go, 1, {"301", "player", "00", "00"}, false, false, false},
        {"+w 1 +a0 201 +a1 me +a2 you +a3 x", ParseResult::Go, 1, {"201", "me", "you", "x"}, false, false, false},
        // Keys ignore case; several blanks separate as one.
        {"  +W   0   +SAME  +Mini ", ParseResult::Go, 0, {"00", "00", "00", "00"}, true, false, true},
        {"+w 3 +e +same +mini", ParseResult::Go, 3, {"00", "00", "00", "00"}, true, true, true},
        // A missing or bad page: parsing goes on, but no page is named.
        {"", ParseResult::Go, -1, {"00", "00", "00", "00"}, false, false, false},
        {"+w 9", ParseResult::Go, -1, {"00", "00", "00", "00"}, false, false, false},
        {"+w -1", ParseResult::Go, -1, {"00", "00", "00", "00"}, false, false, false},
        {"+w x", ParseResult::Go, 0, {"00", "00", "00", "00"}, false, false, false},  // no digits read as 0
        {"+w 2x", ParseResult::Go, 2, {"00", "00", "00", "00"}, false, false, false}, // leading digits
        {"+w 9 +w 2", ParseResult::Go, 2, {"00", "00", "00", "00"}, false, false, false},
        {"+w 2 +w 9", ParseResult::Go, 2, {"00", "00", "00", "00"}, false, false, false}, // a bad number names nothing
        // "+w" as the last word ends the program.
        {"+e +w", ParseResult::EndNow, -1, {"00", "00", "00", "00"}, false, true, false},
        // An unknown word ends it in the middle and is ignored as the last word.
        {"+w 2 bogus +a0 x", ParseResult::EndNow, -1, {"00", "00", "00", "00"}, false, false, false},
        {"+w 2 +a0 x bogus", ParseResult::Go, 2, {"x", "00", "00", "00"}, false, false, false},
        {"+a4 y +w 1", ParseResult::EndNow, -1, {"00", "00", "00", "00"}, false, false, false},
        // A parameter key as the last word ends parsing; the text keeps "00".
        {"+w 1 +a1", ParseResult::Go, 1, {"00", "00", "00", "00"}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PanelOptions o;
        EXPECT_EQ(ParseOptions(c.line, o), c.result);
        if (c.result == ParseResult::EndNow) continue;
        EXPECT_EQ(o.pageIndex, c.page);
        for (int i = 0; i < 4; ++i) EXPECT_STREQ(o.params[i], c.params[i]);
        EXPECT_EQ(o.same, c.same);
        EXPECT_EQ(o.close, c.close);
        EXPECT_EQ(o.minimise, c.minimise);
        EXPECT_FALSE(o.alert); // no option sets it
    }
}

TEST(PanelOptions, OverLongWordsAreCutAtTheirBuffers)
{
    PanelOptions o;
    const std::string longText(150, 'n');
    ASSERT_EQ(ParseOptions("+w 1 +a1 " + longText + " +a2 t", o), ParseResult::Go);
    EXPECT_EQ(std::string(o.params[1]), std::string(99, 'n'));
    EXPECT_STREQ(o.params[2], "t");

    // A key is read into a 72-byte word: cut, it is no key, and as the last word it is ignored.
    PanelOptions p;
    ASSERT_EQ(ParseOptions("+w 0 +e" + std::string(80, 'e'), p), ParseResult::Go);
    EXPECT_FALSE(p.close);
    EXPECT_EQ(p.pageIndex, 0);
}

TEST(PanelOptions, ArgumentsJoinIntoOneLine)
{
    const char* argv[] = {"sorvikweb", "+w", "1", "+a0", "301"};
    EXPECT_EQ(CommandLineOf(5, argv), "+w 1 +a0 301");
    EXPECT_EQ(CommandLineOf(1, argv), "");
}
