// The camera box: its buttons, the zoom levels and the trade guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFakes.h"
#include "WidgetTestSupport.h"
#include "tarvofox/FXButtonEx.h"
#include "ui/FXCameraDialogBox.h"

namespace {

using Log = std::vector<std::string>;

class CameraBox : public ::testing::Test {
protected:
    // The box is built before the application is created, then shown and given one frame, so every
    // test starts with it already on screen and can click it at once.
    CameraBox() : box(new FXCameraDialogBox(&fx.app, "", FXDialogSkin{}, &host))
    {
        fx.app.create();
        box->show();
        fx.Frame();
    }
    // This body runs before the members are destroyed, so the box goes while the application and
    // the host it was given still exist.
    ~CameraBox() override { delete box; }
    // Near the lower left corner: the small zoom buttons lie over the zoom picture's middle.
    static FXint Left(const FXWindow* b) { return b->getRootX() + 3; }
    static FXint Low(const FXWindow* b) { return b->getRootY() + b->getHeight() - 3; }
    // The assertion for a missing button leaves only this helper, not the calling test. The second
    // check proves that the click landed on the button itself and not on one lying over it.
    void Click(FXuint id)
    {
        FXButtonEx* b = box->GetButton(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(fx.input.ClickAt(Left(b), Low(b)), b) << id;
    }

    WidgetFixture fx;
    RecordingGameServices game;
    FakeHost host;
    FXCameraDialogBox* box;
};

TEST_F(CameraBox, ButtonsStepTheCamera)
{
    struct Case {
        FXuint id;
        Log calls;
    };
    // The rows share one box, so the two zoom rows depend on their order: from the starting level
    // 3, zooming in logs 4 and zooming out then logs 3. Swapped, they would log 2 and 3.
    const Case cases[] = {
        {FXCameraDialogBox::ID_HIGHER, {"height up"}},
        {FXCameraDialogBox::ID_LOWER_CAMERA, {"height down"}},
        {FXCameraDialogBox::ID_TURN_CW, {"rotate 0"}},
        {FXCameraDialogBox::ID_TURN_CCW, {"rotate 1"}},
        {FXCameraDialogBox::ID_DEFAULT_VIEW, {"reset 0 0"}},
        {FXCameraDialogBox::ID_PHOTO, {"effect 66 1.0", "photo"}}, // the sound before the photo
        {FXCameraDialogBox::ID_DISPLAY_MODE, {"display"}},
        {FXCameraDialogBox::ID_ZOOM_IN, {"zoom 4"}},
        {FXCameraDialogBox::ID_ZOOM_OUT, {"zoom 3"}},
        {FXCameraDialogBox::ID_ZOOM_PICTURE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        game.log.clear();
        Click(c.id);
        EXPECT_EQ(game.log, c.calls);
    }
}

TEST_F(CameraBox, ZoomStaysWithinOneToTen)
{
    EXPECT_EQ(box->zoomLevel(), 3);
    struct Case {
        int from;
        bool up, wrap;
        int to;
    };
    // At a limit without wrap the level stays put, yet the call is still logged: up from 10 gives
    // "zoom 10". With wrap, 10 goes up to 1 and 1 goes down to 10.
    const Case cases[] = {
        {3, true, false, 4}, {10, true, false, 10}, {1, false, false, 1},
        {10, true, true, 1}, {1, false, true, 10},  {5, false, true, 4},
    };
    // The level carries over between rows, so each row first walks to its own start without
    // wrapping.
    for (const Case& c : cases) {
        while (box->zoomLevel() < c.from) box->StepZoom(true, false);
        while (box->zoomLevel() > c.from) box->StepZoom(false, false);
        // Drops the calls logged by the walk, leaving only the step under test.
        game.log.clear();
        box->StepZoom(c.up, c.wrap);
        EXPECT_EQ(box->zoomLevel(), c.to) << c.from << (c.up ? " up" : " down") << (c.wrap ? " wrap" : "");
        EXPECT_EQ(game.log, Log{"zoom " + std::to_string(c.to)});
    }
}

TEST_F(CameraBox, EveryButtonIsDeadDuringATrade)
{
    host.trading = true;
    for (FXuint id = FXCameraDialogBox::ID_HIGHER; id <= FXCameraDialogBox::ID_ZOOM_PICTURE; ++id)
        if (id != FXCameraDialogBox::ID_RESET) Click(id); // the reset has a key, no button
    // Without the guard this step would take the level from 3 to 4 and log it.
    box->StepZoom(true, true);
    EXPECT_TRUE(game.log.empty());
    EXPECT_EQ(box->zoomLevel(), 3);
}

TEST_F(CameraBox, ZoomPictureLightsWhileOverTheZoomButtons)
{
    FXButtonEx* picture = box->GetZoomPicture();
    for (FXuint id : {FXCameraDialogBox::ID_ZOOM_IN, FXCameraDialogBox::ID_ZOOM_OUT}) {
        SCOPED_TRACE(id);
        FXButtonEx* zoom = box->GetButton(id);
        fx.input.Move(Left(zoom), Low(zoom));
        EXPECT_EQ(picture->getState(), STATE_DOWN);
        // Out across the picture's rim (the small buttons lie inside it), then off it.
        fx.input.Move(picture->getRootX() + 1, picture->getRootY() + 1);
        // Confirms that the rim point belongs to the picture and not to a small button.
        EXPECT_EQ(fx.app.getWindowAt(picture->getRootX() + 1, picture->getRootY() + 1), picture);
        fx.input.Move(box->getRootX() + 2, box->getRootY() + 2);
        EXPECT_EQ(picture->getState(), STATE_UP);
    }
}

TEST_F(CameraBox, ShowsCentredOverTheGameWindow)
{
    // On an 800 x 600 window this puts the box at 316, 227.
    EXPECT_EQ(box->getX(), (800 - 168) / 2);
    EXPECT_EQ(box->getY(), (600 - 146) / 2);
    EXPECT_EQ(box->getWidth(), 168);
    EXPECT_EQ(box->getHeight(), 146);
}

} // namespace
