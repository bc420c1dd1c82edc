// What widgets draw, through a recording drawing table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSkinDialog.h"
#include "tarvofox/FXTopWindow.h"

using Calls = std::vector<std::string>;

// Records what whole frames draw in an 800 x 600 main window. Tests add their widgets, then create
// the app and show the window before the first frame.
class DrawFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec::InstallRecordingTable();
        main = new FXMainWindow(&app, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);
    }
    // The calls of one frame, without the restore at its end.
    Calls Frame()
    {
        rec::Clear();
        app.flush();
        Calls c = rec::Log();
        // Drops the closing origin and clip calls. The size check keeps the unsigned subtraction
        // from wrapping round on a shorter log.
        if (c.size() >= 2) c.resize(c.size() - 2);
        return c;
    }
    FXApp app{"", "Default"};
    FXMainWindow* main = nullptr;
};

TEST_F(DrawFixture, TheMainWindowIsSeeThroughAndAFrameEndsRestoringOriginAndClip)
{
    app.create();
    main->show();
    // Reads the raw log, because Frame() would cut off the very two calls this test is about.
    rec::Clear();
    app.flush();
    EXPECT_EQ(rec::Log(), (Calls{"origin(0,0)", "clip(0,0,799,599)"}));
}

TEST_F(DrawFixture, Label)
{
    // Clip corners are inclusive: 10 + 60 - 1 = 69 and 20 + 16 - 1 = 35. After the origin call,
    // everything is drawn relative to the label's corner.
    new FXLabel(main, "OK", nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, 10, 20, 60, 16);
    app.create();
    main->show();
    EXPECT_EQ(Frame(), (Calls{"origin(10,20)", "clip(10,20,69,35)", "fore(FFC8D0D4)", "fill(0,0,60,16)", "font(FXFont)",
                              "fore(FF000000)", "text(2,2,OK)"}));
}

TEST_F(DrawFixture, ButtonUpAndPressed)
{
    auto* b = new FXButton(main, "Go", nullptr, nullptr, 0, BUTTON_NORMAL | LAYOUT_EXPLICIT, 0, 0, 40, 20);
    app.create();
    main->show();
    const Calls up = {"origin(0,0)", "clip(0,0,39,19)", "fore(FFC8D0D4)", "fill(0,0,40,20)", "font(FXFont)",
                      "fore(FF000000)", "text(14,4,Go)",
                      // raised thick frame: light top-left, dark bottom-right, then the inner ring
                      "fore(FFFFFFFF)", "line(0,0,39,0)", "line(0,0,0,19)", "fore(FF808080)", "line(0,19,39,19)",
                      "line(39,0,39,19)", "fore(FFC8D0D4)", "line(1,1,38,1)", "line(1,1,1,18)", "fore(FF000001)",
                      "line(1,18,38,18)", "line(38,1,38,18)"};
    EXPECT_EQ(Frame(), up);

    // The change of state alone must bring a repaint in the next frame. Indexes 6 and 7 are the
    // text and the first frame colour, just as in the list above.
    b->setState(STATE_DOWN);
    const Calls down = Frame();
    ASSERT_GE(down.size(), 8u);
    EXPECT_EQ(down[6], "text(15,5,Go)");  // contents move by one pixel
    EXPECT_EQ(down[7], "fore(FF808080)"); // sunken: dark top-left
}

TEST_F(DrawFixture, SkinnedDialogHeaderAndTitle)
{
    rec::SetTextureSize(5, 200, 30);
    FXIcon header(&app, 5);
    FXDialogSkin skin;
    skin.header = &header;
    // The title's place is relative to the dialog: 100 + 10 and 50 + 5 give its origin (110, 55).
    // The header is drawn after the background and before the title, so the text stays on top of
    // it.
    auto* dlg = new FXSkinDialog(&app, "Title", skin, DECOR_NONE, 100, 50, 200, 150, 10, 5, 180, 20);
    app.create();
    dlg->show();
    EXPECT_EQ(Frame(), (Calls{"origin(100,50)", "clip(100,50,299,199)", "fore(FFC8D0D4)", "fill(0,0,200,150)",
                              "sprite(0,0,200,30,0,5)", "origin(110,55)", "clip(110,55,289,74)", "font(FXFont)",
                              "fore(FF000000)", "text(2,4,Title)"}));
}

TEST_F(DrawFixture, ChildrenAreClippedToTheirParents)
{
    auto* frame = new FXHorizontalFrame(main, LAYOUT_EXPLICIT, 0, 0, 30, 30, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    // The fixed size keeps the layout from shrinking the label to its parent. It is 50 wide in a
    // frame of 30, so the clip ends at x = 29 from the frame and at y = 9 from the label's own
    // height.
    new FXLabel(frame, "wide", nullptr, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 50, 10);
    app.create();
    main->show();
    const Calls c = Frame();
    EXPECT_NE(std::find(c.begin(), c.end(), "clip(0,0,29,9)"), c.end());
}

TEST_F(DrawFixture, ButtonExPictureByState)
{
    rec::SetTextureSize(1, 30, 20);
    rec::SetTextureSize(2, 30, 20);
    rec::SetTextureSize(3, 30, 20);
    FXIcon normal(&app, 1), pressed(&app, 2), disabled(&app, 3);
    // The expected frame holds no fill, font or border call: this button draws its picture and
    // nothing else.
    auto* b = new FXButtonEx(main, "", &normal, nullptr, 0, LAYOUT_EXPLICIT, 5, 5, 30, 20);
    b->setPressedIcon(&pressed);
    app.create();
    main->show();
    EXPECT_EQ(Frame(), (Calls{"origin(5,5)", "clip(5,5,34,24)", "sprite(0,0,30,20,0,1)"}));
    b->setState(STATE_DOWN);
    EXPECT_EQ(Frame().back(), "sprite(0,0,30,20,0,2)");
    // Goes back up before it is disabled, so the pressed picture has no part in the next check.
    // Each setter must cause a repaint by itself, since back() needs a frame that is not empty.
    b->setState(STATE_UP);
    b->disable();
    EXPECT_EQ(Frame().back(), "spriteShaded(0,0,30,20,0,1)"); // no disabled picture: the normal one shaded
    b->setDisabledIcon(&disabled);
    EXPECT_EQ(Frame().back(), "sprite(0,0,30,20,0,3)");
}
