/*
 * Follows a skin section from the container's complemented bytes to the values a panel uses:
 * finding the section by its ID, cutting it into lines, parsing those into a SkinSection and
 * completing the page address. Most tests hand bytes or text straight to one of these steps; the
 * failure test goes through ReadSkinSection and a container written into a temporary installation.
 * RecordingNotices collects the warnings, so a test can check both the result and what the user
 * would be told. The collected notices add up until they are cleared, which matters wherever a
 * test counts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "SkinTestBytes.h"
#include "TempInstall.h"
#include "sorvikweb/SkinContainer.h"
#include "sorvikweb/Texts.h"

using namespace sorvikweb;

namespace {

// The 20 lines of a section, LF-ended.
std::string SectionLines(const std::string& address)
{
    // The order is fixed: five image names (the second empty), the address, x and y (both empty),
    // inner width and height, drag height, then x, y and image for each of three buttons. That
    // makes 5 + 1 + 2 + 3 + 9 = 20 lines, and a line added or dropped shifts all values after it.
    return "top.gif\n\nleft.gif\nright.gif\nbottom.gif\n" + address +
           "\n\n\n320\n240\n18\n150\n2\nrefresh.gif\n170\n2\nmini.gif\n190\n2\nclose.gif\n";
}

std::string LfToCrLf(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// The bytes are written out, not made with Complemented, so the test does not lean on that helper:
// '[' is 0x5B and stored as 0xA4, LF is 0x0A and stored as 0xF5.
TEST(SkinContainer, FindsASectionInHandWrittenStoredBytes)
{
    // "[A]\nx\n[B]\ny\n" with every byte complemented.
    const std::vector<std::uint8_t> stored = {0xA4, 0xBE, 0xA2, 0xF5, 0x87, 0xF5, 0xA4, 0xBD, 0xA2, 0xF5, 0x86, 0xF5};
    RecordingNotices notices;
    std::string out;
    SkinContainer a(stored);
    ASSERT_TRUE(a.FindSkinSection("[b]", out)); // IDs without regard to case
    EXPECT_EQ(out, "y\n");
    SkinContainer b(stored);
    ASSERT_TRUE(b.FindSkinSection("[A]", out));
    EXPECT_EQ(out, "x\n[B]\ny\n"); // up to 2500 bytes after the ID line, later sections too
    EXPECT_TRUE(notices.notices.empty());
}

TEST(SkinContainer, StoredCrBeforeLfIsDroppedAndSectionsReadTheSame)
{
    // [Help] comes last because a found section runs on into later ones; here the text ends with
    // it, so the result can be compared whole.
    const std::string plain = "[Town Board]\n" + SectionLines("http://127.0.0.1:8000/town?id=") + "[Help]\n" +
                              SectionLines("http://127.0.0.1:8000/help");
    for (const std::string& text : {plain, LfToCrLf(plain)}) {
        const std::string stored = Complemented(text);
        SkinContainer c(std::vector<std::uint8_t>(stored.begin(), stored.end()));
        std::string out;
        ASSERT_TRUE(c.FindSkinSection("[HELP]", out));
        EXPECT_EQ(out, SectionLines("http://127.0.0.1:8000/help"));
    }
}

TEST(SkinContainer, SectionLinesBecomeTheSkin)
{
    SkinSection s;
    ASSERT_TRUE(ParseSkinSection(SectionLines("http://h/a"), s));
    EXPECT_EQ(s.images[0], "top.gif");
    EXPECT_EQ(s.images[1], "");
    EXPECT_EQ(s.images[4], "bottom.gif");
    EXPECT_EQ(s.address, "http://h/a");
    EXPECT_EQ(s.x, -1); // empty: centred
    EXPECT_EQ(s.y, -1);
    EXPECT_EQ(s.innerWidth, 320);
    EXPECT_EQ(s.innerHeight, 240);
    EXPECT_EQ(s.dragHeight, 18);
    EXPECT_EQ(s.buttons[0].x, 150);
    EXPECT_EQ(s.buttons[0].image, "refresh.gif");
    EXPECT_EQ(s.buttons[2].x, 190);
    EXPECT_EQ(s.buttons[2].y, 2);
    EXPECT_EQ(s.buttons[2].image, "close.gif");

    // Numbers: leading digits with a sign, kept within 32 bits; other empty numbers are 0.
    EXPECT_EQ(SkinNumber("-12px"), -12);
    EXPECT_EQ(SkinNumber("+7"), 7);
    EXPECT_EQ(SkinNumber("x1"), 0);
    EXPECT_EQ(SkinNumber("99999999999"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int.
    EXPECT_EQ(SkinNumber("-99999999999"), -2147483647 - 1);

    // A section that ends before its 20th line is refused; the 20th may lack its LF.
    std::string short19 = SectionLines("a");
    // Despite its name, short19 holds all 20 lines. Cutting one character removes just the final
    // LF; cutting ten removes "close.gif" with its LF and leaves 19 lines.
    EXPECT_TRUE(ParseSkinSection(short19.substr(0, short19.size() - 1), s));
    EXPECT_FALSE(ParseSkinSection(short19.substr(0, short19.size() - 10), s));
}

TEST(SkinContainer, AnOverLongLineIsSplitWithAWarning)
{
    RecordingNotices notices;
    const std::string section = std::string(250, 'a').append("\nnext\n");
    std::string line;
    // ReadSkinLine returns where the next line starts, and each call below is given the position
    // from the one before. At the end of the text it returns npos.
    std::size_t pos = ReadSkinLine(section, 0, line);
    EXPECT_EQ(line, std::string(199, 'a'));
    ASSERT_EQ(notices.notices.size(), 1u);
    // The warning is formatted into 200 bytes, so it shows the start of the text.
    const std::string expected = "buffer \xc3\xca\xb0\xfa " + std::string(199, 'a') + " 199";
    // The prefix takes 12 bytes, so 187 of the 199 letters fit into the 199 characters compared,
    // and the closing " 199" is cut off.
    EXPECT_EQ(notices.notices[0].text, expected.substr(0, 199));
    EXPECT_EQ(SkinNumber("x"), 0);
    EXPECT_EQ(notices.notices[0].caption, text::kCaptionWarning);
    pos = ReadSkinLine(section, pos, line);
    EXPECT_EQ(line, std::string(51, 'a')); // the rest is the next line
    pos = ReadSkinLine(section, pos, line);
    EXPECT_EQ(line, "next");
    EXPECT_EQ(ReadSkinLine(section, pos, line), std::string::npos);
}

TEST(SkinContainer, FileAndSectionFailuresWarn)
{
    TempInstall install;
    RecordingNotices notices;
    std::string out;
    EXPECT_FALSE(ReadSkinSection(kSkinContainerPath, "[Help]", out));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "file open error : interface\\dialog1.dxr");

    install.Write("Interface/Dialog1.DXR", Complemented("[Town Board]\n" + SectionLines("http://h/")));
    notices.notices.clear();
    ASSERT_TRUE(ReadSkinSection(kSkinContainerPath, "[Town Board]", out)); // names in any case
    EXPECT_EQ(out, SectionLines("http://h/"));
    EXPECT_FALSE(ReadSkinSection(kSkinContainerPath, "[Help]", out));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "do not found FSEEKID");

    // An ID that would run past the end of the container.
    install.Write("Interface/Dialog1.DXR", Complemented("x\n[Am"));
    // Three bytes remain from the '[' on, but "[Ambrel]" needs eight. This gets a notice of its
    // own, unlike the ID that is simply absent above.
    notices.notices.clear();
    EXPECT_FALSE(ReadSkinSection(kSkinContainerPath, "[Ambrel]", out));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "fseekID error");
}

TEST(SkinContainer, PageAddressGetsTextOneOnPagesZeroAndThree)
{
    EXPECT_EQ(PageAddress("http://h/t?id=", 0, "00"), "http://h/t?id=00");
    EXPECT_EQ(PageAddress("http://h/t?id=", 3, "player"), "http://h/t?id=player");
    EXPECT_EQ(PageAddress("http://h/a", 1, "player"), "http://h/a");
    EXPECT_EQ(PageAddress("http://h/a", 2, "player"), "http://h/a");
    EXPECT_EQ(PageAddress("http://h/a", 0, ""), "http://h/a");
    // 190 + 20 would be 210 characters; the result is cut to 199.
    EXPECT_EQ(PageAddress(std::string(190, 'h'), 0, std::string(20, 'p')).size(), 199u);
}
