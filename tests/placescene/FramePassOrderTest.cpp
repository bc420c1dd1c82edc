// The frame pass over the world: the avatars and merchants are drawn first, then the
// world's moving objects, so that a balloon rising from the world over an avatar (a
// flower received, a present opened) is not painted over by the avatars drawn after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FramePresenter.h"
#include "GamePassFixture.h"
#include "RecordingBalloonCanvas.h"
#include "RecordingWorldHost.h"
#include "scene/FrameHooks.h"
#include "scene/World.h"
#include "world/Frame.h"
#include "world/RenderView.h"

namespace {

using namespace passtest;

class FramePassOrder : public GamePassTest {
protected:
    FramePassOrder()
    {
        rhmtest::StartRendererOnFramePresenter();
        DestroyRenderView();
        CreateRenderView();
        SetSceneHooks(&hooks);
        world = std::make_unique<CYWorld>(host);
    }
    ~FramePassOrder() override
    {
        world.reset();
        SetSceneHooks(nullptr);
        DestroyRenderView();
    }
    size_t Position(const std::string& text) const
    {
        const auto it = std::find_if(canvas.calls.begin(), canvas.calls.end(), [&](const std::string& c) {
            return c.rfind("text ", 0) == 0 && c.find(" " + text + " ") != std::string::npos;
        });
        return static_cast<size_t>(it - canvas.calls.begin());
    }

    RecordingBalloonCanvas canvas;
    RecordingWorldHost host;
    CGameFrameHooks hooks{[] {}, [] { return false; }};
    std::unique_ptr<CYWorld> world;
};

TEST_F(FramePassOrder, TheWorldsBalloonsAreDrawnAfterTheAvatars)
{
    // The own avatar says something (its balloon is drawn with it) and a flower's
    // balloon rises over it from the world.
    CreateChatBalloon(1, local(), "hello");
    CreatePresentBalloon(local(), "flower", nullptr, 1, world.get());
    flRenderPrimary();
    hooks.DrawStatusLine(0, 0);
    hooks.RefreshSceneTree();
    const size_t avatar = Position("hello"), flower = Position("flower");
    ASSERT_LT(avatar, canvas.calls.size()) << "the avatar's balloon was not drawn";
    ASSERT_LT(flower, canvas.calls.size()) << "the world's balloon was not drawn";
    EXPECT_LT(avatar, flower);
}

} // namespace
