/*
 * Feeds CYStream known bytes and checks what comes back, in text mode (Open's last argument true)
 * and tagged binary mode (false). The file-based tests write into a temporary installation, open
 * by a relative name and read front to back, so the expectations follow the order of the bytes.
 * Token reads and raw reads move one shared position. Other tests cover pack files, writing,
 * streams over memory and the claim that reserves a stream for one thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TempInstall.h"
#include "app/YStream.h"

using namespace std::string_literals;

namespace {

struct Token {
    LONG kind;
    std::string text; // word text, or the number printed with %g
};

// The file is written as Data/t.txt and opened as Data\T.TXT, so tests using this helper also need
// a lookup that ignores case and accepts backslashes. The end token is stored before the loop
// stops; max bounds the loop if no end token comes.
std::vector<Token> TextTokens(TempInstall& install, const std::string& content, int max = 20)
{
    install.Write("Data/t.txt", content);
    CYStream s;
    EXPECT_TRUE(s.Open("Data\\T.TXT", true));
    std::vector<Token> out;
    for (int i = 0; i < max; ++i) {
        const LONG k = s.NextToken();
        std::string text = s.Text();
        if (k == kTokenNumber) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", s.NumberValue());
            text = b;
        }
        out.push_back({k, text});
        if (k == kTokenEnd) break;
    }
    s.Close();
    return out;
}

} // namespace

TEST(YStreamText, TokensAndComments)
{
    TempInstall install;
    struct Case {
        std::string content;
        std::vector<Token> tokens;
    };
    // Kinds 0, 1 and 2 are word, number and end; punctuation has its character code, such as 123
    // for {; 60 reports input that makes no valid token. A backslash inside a word belongs to it,
    // but after the colon in C:\dir it gives 60 and reading goes on with dir. A lone slash
    // separates words without a token, # and the byte FF end the input, and the minus in 1-2
    // starts a second number.
    const std::vector<Case> cases = {
        {"word_1 12.5 -3 \"quoted text\" { } [ ] , : ;",
         {{0, "word_1"},
          {1, "12.5"},
          {1, "-3"},
          {0, "quoted text"},
          {123, ""},
          {125, ""},
          {91, ""},
          {93, ""},
          {44, ""},
          {58, ""},
          {59, ""},
          {2, ""}}},
        {"a/b", {{0, "a"}, {0, "b"}, {2, ""}}},
        {"C:\\dir", {{0, "C"}, {58, ""}, {60, ""}, {0, "dir"}, {2, ""}}},
        {"Data\\Wall.jpg", {{0, "Data\\Wall.jpg"}, {2, ""}}},
        {"x // comment\ny", {{0, "x"}, {0, "y"}, {2, ""}}},
        {"x // comment at the end", {{0, "x"}, {2, ""}}},
        {"# anything { after", {{2, ""}}},
        {"1 \xFF 2", {{1, "1"}, {2, ""}}},
        {"1-2", {{1, "1"}, {1, "-2"}}},
        {"\"open", {{60, "open"}}},
        {"@", {{60, ""}, {2, ""}}},
        {"\"\xB0\xA1\"", {{0, "\xB0\xA1"}, {2, ""}}},
    };
    for (const Case& c : cases) {
        const auto got = TextTokens(install, c.content);
        // A row may list just the first tokens: the unclosed quote checks its error and not what
        // follows. This size check must stop the test, since the loop indexes got by the row's
        // length.
        ASSERT_GE(got.size(), c.tokens.size()) << c.content;
        for (size_t i = 0; i < c.tokens.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.tokens[i].kind) << c.content << " token " << i;
            EXPECT_EQ(got[i].text, c.tokens[i].text) << c.content << " token " << i;
        }
    }
}

// A bare word may have 996 characters and a quoted one 995; one more gives an error token in
// either form.
TEST(YStreamText, LengthLimits)
{
    TempInstall install;
    const std::string word996(996, 'w'), word997(997, 'w');
    auto t = TextTokens(install, word996 + " x");
    EXPECT_EQ(t[0].kind, kTokenWord);
    EXPECT_EQ(t[0].text.size(), 996u);
    t = TextTokens(install, word997);
    EXPECT_EQ(t[0].kind, kTokenError);
    EXPECT_LE(t[0].text.size(), 996u);

    t = TextTokens(install, "\"" + std::string(995, 'q') + "\"");
    EXPECT_EQ(t[0].kind, kTokenWord);
    t = TextTokens(install, "\"" + std::string(996, 'q') + "\"");
    EXPECT_EQ(t[0].kind, kTokenError);
}

TEST(YStreamText, UngetRepeatsTheToken)
{
    CYStream fresh;
    fresh.UngetToken();
    EXPECT_EQ(fresh.NextToken(), kTokenError); // the constructed kind

    TempInstall install;
    install.Write("a.txt", "first second");
    CYStream s;
    ASSERT_TRUE(s.Open("a.txt", true));
    EXPECT_EQ(s.NextToken(), kTokenWord);
    s.UngetToken();
    EXPECT_EQ(s.NextToken(), kTokenWord);
    EXPECT_STREQ(s.Text(), "first");
    EXPECT_EQ(s.NextToken(), kTokenWord);
    EXPECT_STREQ(s.Text(), "second");
}

TEST(YStreamBinary, TaggedTokens)
{
    TempInstall install;
    // The literal is split so that a hex escape cannot swallow the letters after it: \x01abc in
    // one piece would be a single escape. The s suffix keeps the embedded NULs. Values are
    // little-endian, so FE FF is 0xFFFE, or -2 as a signed 16-bit number.
    const std::string bytes = "\x01"
                              "abc\0"s
                              "\x05"
                              "\x09"
                              "\x0B"
                              "\x0E"
                              "\x0F"
                              "\x2A\x00\x00\xC0\x3F"s // 1.5f
                              "\x2C\x80"              // -128
                              "\x35\xFE\xFF"          // -2
                              "\x63"                  // unknown tag
                              "\xFF"
                              "\x01"s; // after the end tag: never reached
    install.Write("b.yb", bytes);
    CYStream s;
    ASSERT_TRUE(s.Open("b.yb", false));
    EXPECT_EQ(s.NextToken(), kTokenWord);
    EXPECT_STREQ(s.Text(), "abc");
    EXPECT_EQ(s.NextToken(), kTokenWord);
    EXPECT_STREQ(s.Text(), "");
    for (LONG k : {123, 125, 91, 93}) EXPECT_EQ(s.NextToken(), k);
    EXPECT_EQ(s.NextToken(), kTokenNumber);
    EXPECT_EQ(s.NumberValue(), 1.5f);
    EXPECT_EQ(s.NextToken(), kTokenNumber);
    EXPECT_EQ(s.NumberValue(), -128.0f);
    EXPECT_EQ(s.NextToken(), kTokenSemicolon);
    EXPECT_EQ(s.IntValue(), -2);
    // An unknown tag costs one byte and one error token; reading then goes on with the FF that
    // ends the stream.
    EXPECT_EQ(s.NextToken(), kTokenError);
    EXPECT_EQ(s.NextToken(), kTokenEnd);
}

TEST(YStreamBinary, EndsAndRawReaders)
{
    TempInstall install;
    install.Write("empty.yb", "");
    CYStream s;
    ASSERT_TRUE(s.Open("empty.yb", false));
    EXPECT_EQ(s.NextToken(), kTokenEnd);
    s.Close();

    install.Write("raw.bin", "\x80\x34\x12\x78\x56\x34\x12name\0"s
                             "\x03\x00\x00\x00xyz"s
                             "\x09");
    ASSERT_TRUE(s.Open("raw.bin", false));
    EXPECT_EQ(s.ReadChar(), -128);
    EXPECT_EQ(s.ReadShort(), 0x1234);
    EXPECT_EQ(s.ReadInt(), 0x12345678);
    EXPECT_STREQ(s.ReadString(), "name");
    // The zeros matter: the block arrives without a NUL, and the string comparison below needs one
    // after its third byte.
    char block[8] = {};
    int n = -1;
    s.ReadBlock(block, sizeof block, n);
    EXPECT_EQ(n, 3);
    EXPECT_STREQ(block, "xyz");
    EXPECT_FALSE(s.IsOverrun());
    EXPECT_EQ(s.NextToken(), kTokenOpenBrace);
    EXPECT_EQ(s.NextToken(), kTokenEnd); // the data ends without an end tag
    // Past the end: zeros, and the stream says so.
    EXPECT_EQ(s.ReadInt(), 0);
    EXPECT_TRUE(s.IsOverrun());
}

TEST(YStreamBinary, BadLengthsAreRefused)
{
    TempInstall install;
    install.Write("block.bin", "\x10\x00\x00\x00"
                               "abc"s);
    CYStream s;
    ASSERT_TRUE(s.Open("block.bin", false));
    char small[4] = {'k', 'e', 'e', 'p'};
    int n = -1;
    s.ReadBlock(small, sizeof small, n); // 16 announced: more than the buffer and the data
    // n started at -1, so the 0 shows that a refused read still reports a size.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(small[0], 'k');
    EXPECT_TRUE(s.IsOverrun());
    s.Close();

    install.Write("long.bin", std::string(1500, 's') + "\0"s + "\x09");
    ASSERT_TRUE(s.Open("long.bin", false));
    EXPECT_EQ(std::string(s.ReadString()).size(), 999u); // kept, cut, and the rest consumed
    // The position has moved past the string's NUL; otherwise this token would come from the
    // leftover s characters instead of the brace tag.
    EXPECT_EQ(s.NextToken(), kTokenOpenBrace);
}

TEST(YStreamPack, DirectoryAndSeek)
{
    TempInstall install;
    // A directory entry is 54 bytes: the name padded with zeros to 50, then the offset from the
    // file's start, low byte first, so 118 becomes 76 00 00 00.
    auto entry = [](const std::string& name, int offset) {
        std::string e = name;
        e.resize(50, '\0');
        for (int i = 0; i < 4; ++i) e += static_cast<char>((offset >> (8 * i)) & 0xFF);
        return e;
    };
    std::string pack = "PACK"
                       "\x02\x00"s +
                       entry("ani_idle1_1.ani", 114) + entry("Walk.ani", 118);
    // The offsets above are fixed numbers, so the directory must have exactly this length: 4 bytes
    // of mark, 2 of count and two entries of 54 make 114. The second entry's data follows 4 bytes
    // later.
    ASSERT_EQ(pack.size(), 114u);
    pack += "\x11\x00\x00\x00"
            "\x22\x00\x00\x00"s;
    install.Write("Ani/pack.pak", pack);

    CYStream s;
    ASSERT_TRUE(s.OpenPack("ani\\pack.pak"));
    EXPECT_EQ(s.Position(), 114);
    ASSERT_TRUE(s.SeekPack("ANI_IDLE1_1.ani"));
    EXPECT_EQ(s.ReadInt(), 0x11);
    ASSERT_TRUE(s.SeekPack("walk.ANI"));
    EXPECT_EQ(s.ReadInt(), 0x22);
    const LONG before = s.Position();
    EXPECT_FALSE(s.SeekPack("missing"));
    EXPECT_EQ(s.Position(), before);
    s.ClosePack();

    install.Write("bad.pak", "KCAP\x01\x00"s);
    EXPECT_FALSE(s.OpenPack("bad.pak"));
    install.Write("none.pak", "PACK\x00\x00"s);
    EXPECT_TRUE(s.OpenPack("none.pak"));
    EXPECT_FALSE(s.SeekPack("anything"));
}

TEST(YStreamFiles, WritersAndPaths)
{
    TempInstall install;
    CYStream w;
    std::filesystem::create_directories(install.Root() / "Out");
    ASSERT_TRUE(w.OpenWrite("out\\x.bin", false)); // the existing folder is found whatever its case
    w.WriteChar('A');
    w.WriteShort(0x1234);
    w.WriteInt(-2);
    w.WriteString("hi");
    w.WriteBlock("xy", 2);
    w.Close();
    // The layout mirrors the readers: integers low byte first, a string with its NUL, and a block
    // behind a 4-byte length.
    EXPECT_EQ(install.Read("Out/x.bin"), "A\x34\x12\xFE\xFF\xFF\xFFhi\0\x02\x00\x00\x00xy"s);

    CYStream r;
    EXPECT_FALSE(r.Open("..\\outside.txt", true));
    EXPECT_FALSE(r.Open("missing.yb", false));
}

TEST(YStreamFiles, MemoryStreams)
{
    const std::string text = "word 7 # never";
    CYStream s;
    ASSERT_TRUE(s.OpenMemory(reinterpret_cast<const BYTE*>(text.data()), text.size(), true));
    EXPECT_EQ(s.NextToken(), kTokenWord);
    EXPECT_EQ(s.NextToken(), kTokenNumber);
    EXPECT_EQ(s.NextToken(), kTokenEnd);
    s.Close();
    // A null pointer is accepted with a length of zero and gives an empty stream.
    ASSERT_TRUE(s.OpenMemory(nullptr, 0, true));
    EXPECT_EQ(s.NextToken(), kTokenEnd);
    s.Close();
    const BYTE tagged[] = {0x2C, 0x05, 0xFF};
    ASSERT_TRUE(s.OpenMemory(tagged, sizeof tagged, false));
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.NextToken(), kTokenNumber);
    EXPECT_EQ(s.NumberValue(), 5.0f);
    EXPECT_EQ(s.NextToken(), kTokenEnd);
    s.Close();
    EXPECT_FALSE(s.IsOpen());
}

// While a thread holds the stream (the loader beside the front window), another
// thread's opens fail and leave the holder's file as it is; the holder's own opens
// work, and after the release anyone's do.
TEST(YStreamFiles, AHeldStreamIsTheHoldersAlone)
{
    TempInstall install;
    install.Write("a.txt", "alpha beta");
    const std::string text = "x";
    const auto memory = reinterpret_cast<const BYTE*>(text.data());
    CYStream s;
    std::thread holder;
    // step orders the threads: 1 means the holder has the file open, 2 means the other thread has
    // made its attempts. Without it the attempts could run before the claim or after its release.
    std::atomic<int> step{0};
    holder = std::thread([&] {
        CYStreamClaim claim(s);
        EXPECT_TRUE(s.Open("a.txt", true));
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
        // The other thread's attempts did not touch the open file.
        EXPECT_TRUE(s.IsOpen());
        EXPECT_EQ(s.NextToken(), kTokenWord);
        s.Close();
    });
    while (step.load() != 1) std::this_thread::yield();
    EXPECT_TRUE(s.ClaimedByAnotherThread());
    EXPECT_FALSE(s.Open("a.txt", true));
    EXPECT_FALSE(s.OpenMemory(memory, text.size(), true));
    EXPECT_FALSE(s.OpenWrite("b.txt", true));
    EXPECT_FALSE(s.OpenPack("a.txt"));
    step = 2;
    holder.join();
    // join has waited for the claim's destructor, so the stream is free here.
    EXPECT_FALSE(s.ClaimedByAnotherThread());
    EXPECT_TRUE(s.OpenMemory(memory, text.size(), true));
    // Only the holder gives the stream back.
    s.Claim();
    // Release from a thread that does not hold the claim has no effect. The check that follows
    // also needs a thread other than the holder, since it asks about someone else's claim.
    std::thread([&] { s.Release(); }).join();
    std::thread([&] { EXPECT_TRUE(s.ClaimedByAnotherThread()); }).join();
    s.Release();
}
