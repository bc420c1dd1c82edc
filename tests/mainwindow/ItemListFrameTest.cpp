// The item list drawn by the real software renderer, compared with reviewed
// reference images (exact: the same renderer draws them): icons with their marks, the
// selected row's frame, and the empty slot boxes after the rows and below them.
#include <gtest/gtest.h>

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "ImageCompare.h"
#include "ItemListScene.h"
#include "ToolkitOnRenderer.h"
#include "app/UiFormat.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "widgets/FXYItemList.h"

namespace {

class ItemListFrames : public ::testing::Test {
protected:
    ItemListFrames()
    {
        platform::SetClock(&clock);
        SetUiFormatTraceSink([](const char*) {});
        rhmtest::StartToolkitOnRenderer();
        app = new FXApp("", "Default");
        app->setScreenSize(800, 600);
    }
    ~ItemListFrames() override
    {
        scene.reset();
        delete app;
        fxSetFontService(nullptr);
        platform::SetClock(nullptr);
    }
    rhmtest::RgbImage Frame(FXint x, FXint y, FXint w, FXint h)
    {
        std::fill_n(reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer()), 800 * 600, std::uint16_t{0});
        app->flush();
        return rhmtest::FromRgb565(reinterpret_cast<const std::uint16_t*>(flGetPrimaryBuffer()), 800, x, y, w, h);
    }
    static std::string Golden(const char* name) { return std::string(RHM_MAINWINDOW_GOLDEN_DIR) + "/" + name; }

    platform::FakeClock clock{1000};
    FXApp* app = nullptr;
    std::unique_ptr<ItemListScene> scene;
};

TEST_F(ItemListFrames, InventoryRowsWithMarksSelectionAndEmptySlots)
{
    // Five places a line, two free lines below: seven items fill one line and two
    // places of the next.
    scene = std::make_unique<ItemListScene>(app, 7, 190, 150, 5, 2);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(20, 20, 190, 150), Golden("item_list.png")));
}

TEST_F(ItemListFrames, AnEmptyListShowsItsSlotsFromTheTop)
{
    scene = std::make_unique<ItemListScene>(app, 0, 190, 90, 5, 2);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(20, 20, 190, 90), Golden("item_list_empty.png")));
}

} // namespace
