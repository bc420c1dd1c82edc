// The chat line as the running client draws it: the main window built on the harness
// with the installation's pictures, drawn by the software renderer, a line typed into
// the bar. The typed text must read on the line's back in the colours the window's
// scheme gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DialogHarness.h"
#include "ImageCompare.h"
#include "chat/FXChattingText.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"

TEST(ChatLineReadable, TypedTextReadsOnTheLinesBack)
{
    dialogtest::HarnessOptions options;
    options.renderer = true;
    dialogtest::DialogHarness h(options);
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    dialogtest::HarnessMainWindow window(h);
    window->show();
    window->ShowChatBar();
    ASSERT_NE(window->GetChat(), nullptr);
    FXChattingTextFieldDialog* bar = window->GetChat()->Bar();
    ASSERT_NE(bar, nullptr);
    FXChattingText* line = bar->getLine();
    ASSERT_TRUE(h.Type(bar, FXChattingTextFieldDialog::ID_LINE_SENT, "hello sale"));
    h.Pump();
    EXPECT_EQ(line->getText(), "hello sale");
    const FXColor ink = line->getTextColor(); // 0xAABBGGRR
    const std::uint32_t rgb = ((ink & 0xFF) << 16) | (ink & 0xFF00) | ((ink >> 16) & 0xFF);
    const rhmtest::RgbImage picture = h.FrameOf(line);
    const double contrast = rhmtest::TextContrast(picture, rgb);
    ASSERT_GT(contrast, 0.0) << "the typed text is not drawn in the line";
    RecordProperty("contrast", std::to_string(contrast));
    // Body text wants at least 4.5:1.
    EXPECT_GE(contrast, 4.5) << "the typed text reads at " << contrast << ":1";
}
