// The main window's share of the sample installation: the files as their formats give
// them, and every picture the window loads present.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ChatSample.h"
#include "EstateSample.h"
#include "HandPhoneSample.h"
#include "HobbySample.h"
#include "MainWindowFakes.h"
#include "SampleMainWindow.h"
#include "SocialSample.h"
#include "WidgetTestSupport.h"
#include "app/UiFormat.h"
#include "tarvofox/FXIcon.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/SwearWords.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"

namespace {

// Has to point at a live list before Asked becomes the loader, since Asked writes through it.
std::vector<std::string>* g_asked = nullptr;

// Notes the name and returns null: the test needs only the names, so no texture is made.
FXIcon* Asked(const char* name, bool)
{
    g_asked->push_back(name);
    return nullptr;
}

TEST(SampleMainWindow, SwearListBytes)
{
    // 02 00 agrees with the two words that follow, each ended by a zero byte. The second word's
    // four high bytes must come through unchanged.
    const sampledata::Bytes expected = {0x02, 0x00, 'd', 'a', 'm', 'n', 0x00, 0xB9, 0xD9, 0xBA, 0xB8, 0x00};
    EXPECT_EQ(sampledata::SwearListBytes(), expected);
    EXPECT_EQ(ReadSwearList(expected.data(), expected.size()), (std::vector<std::string>{"damn", "\xB9\xD9\xBA\xB8"}));
}

TEST(SampleMainWindow, AnimatedCursorReadsAsOneFrame)
{
    // 56 bytes hold the 12 up to the end of "ACON", the 8-byte chunk header and its 36 bytes of
    // content. A shorter result stops the test before the fixed offsets below are read.
    const sampledata::Bytes bytes = sampledata::AnimatedCursorBytes(0x3080C0);
    // RIFF header, "ACON", then the 36-byte "anih" chunk.
    ASSERT_GE(bytes.size(), 56u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size is little-endian and leaves out the 8 bytes of the tag and the size field
    // itself.
    EXPECT_EQ(bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24), static_cast<int>(bytes.size() - 8));
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "ACONanih");
    // Offset 16 is the low byte of the chunk length: 12 bytes of header plus the 4-byte "anih" tag
    // come before it.
    EXPECT_EQ(bytes[16], 36);
    FXCursor cursor(nullptr, 0u);
    ASSERT_TRUE(fxReadAniCursor(bytes.data(), bytes.size(), cursor));
    ASSERT_EQ(cursor.frames().size(), 1u);
    EXPECT_EQ(cursor.frames()[0].width, 32);
    EXPECT_EQ(cursor.frames()[0].hotX, 0);
}

TEST(SampleMainWindow, StringsFillTheirFormats)
{
    using sampledata::SampleUiString;
    EXPECT_EQ(FormatUiText(SampleUiString(295), {"Bob"}), "Bob is knocking at your door. Let them in?");
    EXPECT_EQ(FormatUiText(SampleUiString(103), {2}), "A macro holds at most 2 lines.");
    // Icon labels: no label starts another, so typing one never picks a shorter one.
    EXPECT_EQ(FormatUiText(SampleUiString(664), {7, 11}, 19), "i711");
    EXPECT_GT(sampledata::SampleStringCount(), 1068);
}

TEST(SampleMainWindow, EveryPictureTheWindowLoadsIsWritten)
{
    std::vector<std::string> asked;
    g_asked = &asked;
    {
        // The inner scope destroys the window and the fixture before g_asked is cleared, so a
        // request made during teardown still finds the list.
        WidgetFixture fx;
        // Installed before the window is built, so that requests from its constructor are
        // recorded.
        SetWidgetPictureLoader(Asked);
        RecordingGameServices services;
        RecordingOptionCalls calls;
        FXTarvoMainWindow window(&fx.app);
        ShowMessageBox(nullptr, "t", "x", nullptr, MBOX_YES_NO, 0, 0, 1, 0, 0, nullptr, 0);
    }
    g_asked = nullptr;
    std::set<std::string> written;
    for (const auto& p : sampledata::MainWindowPictures()) written.insert(p.name);
    // The chat's own dialogs come with the main window; their pictures are the chat's part.
    for (const std::string& name : sampledata::ChatSamplePictureNames()) written.insert(name);
    for (const std::string& name : sampledata::HandPhoneSamplePictureNames()) written.insert(name);
    for (const std::string& name : sampledata::HobbySamplePictureNames()) written.insert(name);
    for (const std::string& name : sampledata::EstateSamplePictureNames()) written.insert(name);
    for (const std::string& name : sampledata::SocialSamplePictureNames()) written.insert(name);
    // The check runs one way: a written picture that nobody asks for passes.
    for (const std::string& name : asked) EXPECT_TRUE(written.count(name)) << name;
    // Keeps the loop above from passing on an empty list. Repeated requests count here, since
    // asked holds one entry per call.
    EXPECT_GT(asked.size(), 250u);
}

} // namespace
