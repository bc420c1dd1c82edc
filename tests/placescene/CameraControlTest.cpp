// The camera presets, the follow of every pass, and the notices, cursors and lost
// connection around the game view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "PlaceSceneFake.h"
#include "RecordingNotices.h"
#include "app/GameContext.h"
#include "app/GameWindow.h"
#include "objects/Camera.h"
#include "objects/CameraControl.h"
#include "platform/PathResolver.h"
#include "radedoziraze/KWException.h"

namespace {

// Checks the camera by setting global state, calling the function under test and reading back the
// eye, target, yaw and levels of a real CYCamera. That camera looks into a stub world whose
// answers are constants, while FakePlaceScene supplies the character's position, heading, flags
// and screen point. The fixture publishes its camera through g_camera for the length of one test.
// The later tests compare the fake's ordered call log and the recorded notices with expected
// lists, and the last one reads back a written file. Changed globals outlive a test, so they are
// set or cleared around it.
class OpenScene : public ICameraScene {
public:
    void SetViewMatrix(const Matrix4x4&) override {}
    void InvalidateBackground() override {}
    float TraceSegment(const Vec3&, const Vec3&) override { return 1.0f; }
    float FovX() const override { return 400; }
    float FovY() const override { return 300; }
};

// The root of the summed squared differences: the fixture's two starting points, (0, 0, 500) and
// (1000, -1000, 0), lie 1500 apart.
float Distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// gtest builds a new fixture object for each test, so camera and scene start fresh; the
// constructor body has to restore just the globals.
class CameraControl : public ::testing::Test {
protected:
    CameraControl()
    {
        g_camera = &camera;
        g_cameraHeightLevel = 1;
        g_cameraZoomLevel = 3;
        // The focus test below clears both flags, and g_gameWindow outlives it, so they are raised
        // again here.
        g_gameWindow.gameActive = true;
        g_gameWindow.viewHasKeyboard = true;
    }
    // Runs before the members are destroyed, so g_camera does not go on pointing at a dead camera.
    ~CameraControl() override { g_camera = nullptr; }
    // The character shows at this screen point.
    void ShownAt(int x, int y)
    {
        // The point is captured by value because the function is called after ShownAt has
        // returned.
        scene.project = [x, y](const Vec3&, int& ox, int& oy) {
            ox = x;
            oy = y;
            return true;
        };
    }
    // The sine of the pitch is the eye's height above the target over their distance, so the
    // result is in radians and positive when the eye is higher.
    float Pitch() const { return std::asin((camera.eye.z - camera.target.z) / Distance(camera.eye, camera.target)); }

    // Declared before camera, which is given its address: members are built in this order and
    // destroyed in reverse.
    OpenScene open;
    CYCamera camera{{0, 0, 500}, {1000, -1000, 0}, {0, 0, 1}, &open};
    FakePlaceScene scene;
};

TEST_F(CameraControl, ZoomLevelsSetTheEyeDistance)
{
    struct Case {
        int level;
        float distance;
        int stored;
    };
    // The distances fit 950 - 50 x level: 0 gives 950, 3 gives 800, 10 gives 450. A level of -1
    // keeps the stored one, so its expected 3 depends on standing right after the case for 3.
    for (const Case& c : {Case{0, 950, 0}, Case{3, 800, 3}, Case{-1, 800, 3}, Case{10, 450, 10}}) {
        SetCameraZoom(c.level);
        EXPECT_NEAR(Distance(camera.eye, camera.target), c.distance, 0.05f) << c.level;
        EXPECT_EQ(g_cameraZoomLevel, c.stored) << c.level;
    }
}

TEST_F(CameraControl, HeightLevelsStepAndSetThePitch)
{
    struct Case {
        int from;
        bool up, wrap;
        int to;
    };
    // Levels run from 0 to 4. With wrap a step past one end lands on the other (4 up gives 0, 0
    // down gives 4); without it the level stays at the end.
    const Case cases[] = {
        {4, true, true, 0},  {4, true, false, 4}, {1, false, false, 0}, {0, false, false, 0},
        {0, false, true, 4}, {3, true, false, 4}, {2, true, false, 3},
    };
    for (const Case& c : cases) {
        g_cameraHeightLevel = c.from;
        StepCameraHeight(c.up, c.wrap);
        EXPECT_EQ(g_cameraHeightLevel, c.to) << c.from << (c.up ? " up" : " down") << (c.wrap ? " wrapping" : "");
    }
    ApplyCameraHeight(2);
    // Level 2 means 35 degrees, about 0.611 radians.
    EXPECT_NEAR(Pitch(), 35.0f * 3.1415927f / 180.0f, 1e-3f);
    // A level above the range is cut to 4. That also prepares the next check: if -1 were clamped
    // to the bottom instead of ignored, the level would read 0.
    ApplyCameraHeight(9);
    EXPECT_EQ(g_cameraHeightLevel, 4);
    ApplyCameraHeight(-1);
    EXPECT_EQ(g_cameraHeightLevel, 4) << "-1 keeps the level";
}

TEST_F(CameraControl, ResetTurnsBehindOrBeforeTheCharacter)
{
    scene.localAzimuth = 0.5f;
    scene.boxZoom = 0;
    g_cameraHeightLevel = 3;
    ResetCameraView(false, false);
    EXPECT_NEAR(camera.GetYaw(), 0.5f, 1e-3f);
    EXPECT_NEAR(Distance(camera.eye, camera.target), 950, 0.05f) << "the camera box's zoom";
    EXPECT_EQ(g_cameraHeightLevel, 3);
    ResetCameraView(true, true);
    // The camera may report the half turn as 0.5 + pi or as that less a full turn. The remainder
    // by 2 pi folds both to about 0.
    EXPECT_NEAR(std::remainder(camera.GetYaw() - 0.5f - 3.1415927f, 6.2831853f), 0, 1e-3f);
    EXPECT_EQ(g_cameraHeightLevel, 1);
    // 800 is the distance of zoom level 3, although the camera box still says 0, which gave 950
    // above.
    EXPECT_NEAR(Distance(camera.eye, camera.target), 800, 0.05f);
}

TEST_F(CameraControl, TheFollowKeepsTheCharacterInView)
{
    struct Case {
        const char* what;
        bool projects;
        int x, y;
        DWORD flags;
        bool yawFollows; // the camera turned to the character's heading
        bool targetOnIt; // the camera's target is the character
    };
    // The pairs show where the rules change: a standing character at x = 75 leaves the yaw alone,
    // but a walking one there, or a standing one at x = 25, turns the camera. In the middle, the
    // depth test flag alone decides between following fully and leaving both yaw and target off
    // the character.
    const Case cases[] = {
        {"standing near the left edge", true, 75, 300, 0, false, false},
        {"walking to a click near the left edge", true, 75, 300, kWalkingToClick, true, false},
        {"running to a click near the right edge", true, 725, 300, kRunningToClick, true, false},
        {"standing at the very edge", true, 25, 300, 0, true, false},
        {"in the middle, seen", true, 400, 300, kPassesDepthTest, true, true},
        {"in the middle, hidden", true, 400, 300, 0, false, false},
        {"off the screen", false, 0, 0, 0, false, true},
        {"below the screen", true, 400, 600, 0, false, true},
    };
    for (const Case& c : cases) {
        // Each case starts from the same view, since the follow of the case before has moved the
        // camera. The yaw must be read after this reset.
        camera.SetAt({0, 0, 0});
        camera.SetFrom({0, 500, 500});
        const float yawBefore = camera.GetYaw();
        scene.localAzimuth = 1.0f;
        scene.localFlags = c.flags;
        // The projection set by an earlier case stays in the scene, so a case that does not
        // project has to clear it.
        if (c.projects) ShownAt(c.x, c.y);
        else scene.project = nullptr;
        FollowLocalCharacter();
        EXPECT_NEAR(camera.GetYaw(), c.yawFollows ? 1.0f : yawBefore, 1e-3f) << c.what;
        // Compares two truth values, so a target that lands on the character unexpectedly fails as
        // well.
        EXPECT_EQ(Distance(camera.target, scene.localPosition) < 0.01f, c.targetOnIt) << c.what;
    }
}

TEST_F(CameraControl, ACharacterNearTheTopOrBottomIsPannedIntoView)
{
    // At y = 100 the camera pans one way along the ground, at y = 580 the other way:
    // the target leaves the character along the camera's ground direction.
    float along[2] = {};
    const int rows[2] = {100, 580};
    for (int i = 0; i < 2; ++i) {
        ShownAt(400, rows[i]);
        camera.SetAt({0, 0, 0});
        camera.SetFrom({0, 500, 500});
        FollowLocalCharacter();
        const float fx = camera.target.x - camera.eye.x, fy = camera.target.y - camera.eye.y;
        const float length = std::hypot(fx, fy);
        // The dot product with the view's ground direction, divided by its length, is the signed
        // distance from character to target along that direction. With a ground direction of (0,
        // -500), an offset of (0, -20) gives 20 and (0, 20) gives -20.
        along[i] =
            ((camera.target.x - scene.localPosition.x) * fx + (camera.target.y - scene.localPosition.y) * fy) / length;
        // The pan runs along the ground, so the target keeps the character's height.
        EXPECT_NEAR(camera.target.z, scene.localPosition.z, 1e-2f) << rows[i];
    }
    // Both pans must be larger than rounding noise, or the sign test on their product would prove
    // nothing.
    EXPECT_GT(std::fabs(along[0]), 1.0f);
    EXPECT_GT(std::fabs(along[1]), 1.0f);
    EXPECT_LT(along[0] * along[1], 0.0f) << "the two pans go opposite ways";
}

TEST_F(CameraControl, NothingFollowsWithoutFocusOrCharacter)
{
    // The same screen point and flag as the seen case in the middle, which moves the target, so a
    // target that stays put is due to the missing focus.
    ShownAt(400, 300);
    scene.localFlags = kPassesDepthTest;
    g_gameWindow.gameActive = false;
    g_gameWindow.viewHasKeyboard = false;
    const Vec3 target = camera.target;
    FollowLocalCharacter();
    EXPECT_EQ(Distance(camera.target, target), 0.0f);
    g_gameWindow.viewHasKeyboard = true;
    scene.hasCharacter = false;
    FollowLocalCharacter();
    EXPECT_EQ(Distance(camera.target, target), 0.0f);
}

TEST(ConnectionNotices, TheBoxesOfTheGameViewOrAPlainMessage)
{
    FakePlaceScene scene;
    RecordingNotices notices;
    ShowConnectionNotice("lost");
    ShowSystemNotice("busy");
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"connection box: lost", "notice box: busy"}));
    EXPECT_TRUE(notices.notices.empty());
    // Before the game view has been started, and without a main window: a message box.
    scene.calls.clear();
    scene.frameCallback = false;
    ShowConnectionNotice("lost");
    // Put back so that the second notice tests the missing main window by itself.
    scene.frameCallback = true;
    scene.hasMainWindow = false;
    ShowSystemNotice("busy");
    EXPECT_TRUE(scene.calls.empty());
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[0].text, "lost");
    EXPECT_EQ(notices.notices[1].text, "busy");
}

TEST(ConnectionNotices, CursorsQuitDialogAndIdleTimer)
{
    FakePlaceScene scene;
    SetWaitCursor();
    SetDefaultCursor();
    ShowQuitDialog();
    scene.quitShown = true;
    ShowQuitDialog();
    ResetLocalCharacterIdleTimer();
    scene.hasMainWindow = false;
    scene.hasCharacter = false;
    SetWaitCursor();
    ShowQuitDialog();
    ResetLocalCharacterIdleTimer();
    // Eight calls leave four entries: the quit dialog already shown, the missing main window and
    // the missing character each suppress theirs.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"busy cursor", "normal cursor", "quit dialog", "idle reset"}));
}

TEST(ConnectionNotices, ALostConnectionTellsClosesStopsAndThrows)
{
    FakePlaceScene scene;
    RecordingNotices notices;
    int window = 0;
    GetGameContext()->hwnd = &window;
    // The exception is caught here because it would otherwise end the test body before the cleanup
    // and the checks below.
    try {
        LostConnection();
    } catch (const CKWException& e) {
        EXPECT_STREQ(e.what(), "Server Connection Error !!! ");
    }
    // The context outlives this test, and window is a local variable.
    GetGameContext()->hwnd = nullptr;
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "There is some problem with server connection..");
    // The log is ordered: the window goes before the client is stopped.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"window destroyed", "client stopped"}));
}

TEST(CharacterEditCamera, PresetsAreFourLinesInTheInstallation)
{
    std::string name = (std::filesystem::temp_directory_path() / "rhm-presets-XXXXXX").string();
    // mkdtemp replaces the X's inside name itself, so root is copied from it afterwards. A failure
    // returns before any global has been changed.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    const std::filesystem::path root = name;
    platform::SetInstallationRoot(root);
    FakePlaceScene scene;
    scene.localPosition = {1.5f, -2, 3};
    OpenScene open;
    CYCamera camera({0, 0, 500}, {1000, -1000, 0}, {0, 0, 1}, &open);
    g_camera = &camera;
    EXPECT_EQ(SaveCharacterEditCamera(7), 0) << "no env folder: nothing written";
    std::filesystem::create_directory(root / "env");
    EXPECT_EQ(SaveCharacterEditCamera(7), 0) << "fclose's result";
    std::ifstream in(root / "env" / "character_edit7.ini");
    std::stringstream text;
    text << in.rdbuf();
    // The character's position comes first, then the three vectors in the order the camera's
    // constructor took them, each number with six decimals.
    EXPECT_EQ(text.str(), "1.500000 -2.000000 3.000000\n0.000000 0.000000 500.000000\n"
                          "1000.000000 -1000.000000 0.000000\n0.000000 0.000000 1.000000\n");
    // camera is a local here, without the fixture's destructor to clear the pointer.
    g_camera = nullptr;
    platform::SetInstallationRoot({});
    std::filesystem::remove_all(root);
}

} // namespace
