// The world map window on the dialog harness: its title from the portal list the
// client read at start-up, its two placements on the application window, the town's
// picture from the sample installation and the avatar's turned arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "RecordingWorldMapSource.h"
#include "app/Startup.h"
#include "estate/FXMapDialog.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTopWindow.h"

using Calls = std::vector<std::string>;

namespace {

// The world and the local avatar are the test's; the application window is the
// harness client's.
class HarnessMapSource : public RecordingWorldMapSource {
public:
    explicit HarnessMapSource(dialogtest::DialogHarness& h) : m_h(h) {}
    void AppWindow(FXint& left, FXint& top, FXint& right, FXint& bottom) override
    {
        // Where the dialog stood when it was about to be centred.
        if (dialog) placedBeforeCentring.push_back({dialog->getX(), dialog->getY()});
        FXMainWindow& w = m_h.Window();
        window[0] = w.getX();
        window[1] = w.getY();
        window[2] = w.getX() + w.getWidth();
        window[3] = w.getY() + w.getHeight();
        RecordingWorldMapSource::AppWindow(left, top, right, bottom);
    }

    FXMapDialog* dialog = nullptr;
    std::vector<std::vector<int>> placedBeforeCentring;

private:
    dialogtest::DialogHarness& m_h;
};

class MapDialog : public ::testing::Test {
protected:
    void SetUp() override { Start(false); }
    void Start(bool renderer)
    {
        dialogtest::HarnessOptions options;
        options.renderer = renderer;
        h.reset();
        h = std::make_unique<dialogtest::DialogHarness>(options);
        ASSERT_TRUE(h->LoggedOn()) << h->Failure();
        source = std::make_unique<HarnessMapSource>(*h);
        dialog = new FXMapDialog(&h->App(), FXDialogSkin{}, source.get());
        source->dialog = dialog;
        h->App().create();
    }
    // The map's own drawing: from its picture (or the arrow's colour when it has none)
    // on; the dialog box's frame before it is left out.
    Calls Paint()
    {
        const Calls all = h->Drawn(dialog);
        Calls calls;
        for (const std::string& c : all)
            if (c.rfind("sprite(", 0) == 0 || c == "fore(FFFF00FF)" || c.rfind("line(", 0) == 0) calls.push_back(c);
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind("sprite(", 0) == 0 || calls[i] == "fore(FFFF00FF)")
                return Calls(calls.begin() + static_cast<long>(i), calls.end());
        return {};
    }
    std::unique_ptr<dialogtest::DialogHarness> h;
    std::unique_ptr<HarnessMapSource> source;
    FXMapDialog* dialog = nullptr;
};

} // namespace

TEST_F(MapDialog, TitleFromTheStartUpListAndTwoPlacements)
{
    dialog->show();
    h->Pump();
    EXPECT_TRUE(dialog->shown());
    // The zone's world-page entry names the zone; the town's entry the town.
    EXPECT_EQ(dialog->getTitleLabel()->getText(), "Hill Zone / Hill Top");
    EXPECT_EQ(dialog->getTitleLabel()->getTextColor(), FXMapDialog::kTitleColour);
    // Never placed: first left of the window's edge, then centred on it.
    EXPECT_EQ(source->placedBeforeCentring, (std::vector<std::vector<int>>{{-268, 0}}));
    EXPECT_EQ((std::vector<int>{dialog->getX(), dialog->getY(), dialog->getWidth(), dialog->getHeight()}),
              (std::vector<int>{(800 - 266) / 2, (600 - 289) / 2, 266, 289}));

    // Placed once, it is only centred again; an entry the list lacks leaves the title
    // empty.
    source->code = 1090900001;
    dialog->hide();
    dialog->show();
    EXPECT_EQ(source->placedBeforeCentring.size(), 2u);
    EXPECT_EQ(source->placedBeforeCentring[1], (std::vector<int>{(800 - 266) / 2, (600 - 289) / 2}));
    EXPECT_EQ(dialog->getTitleLabel()->getText(), "");
}

TEST_F(MapDialog, PaintsTheTurnedArrowOverTheTownsPicture)
{
    dialog->show();
    Calls calls = Paint();
    ASSERT_EQ(calls.size(), 1u + 3u * 7u);
    EXPECT_EQ(calls[0], "fore(FFFF00FF)");
    // At the origin facing angle 0 the tip is at (6, 26); the second outline starts a
    // row up.
    EXPECT_EQ(calls[1], "line(6,26,-1,30)");
    EXPECT_EQ(calls[8], "line(6,25,-1,29)");

    // Facing a quarter turn: the arrow is turned back by it, about the avatar's place
    // (x 320 and ground -640 put it at 16, 46).
    source->avatar[0] = 320;
    source->avatar[1] = -640;
    source->avatar[2] = static_cast<float>(M_PI / 2);
    calls = Paint();
    ASSERT_EQ(calls.size(), 1u + 3u * 7u);
    EXPECT_EQ(calls[1], "line(16,46,20,53)");

    // Without an avatar no arrow.
    source->hasAvatar = false;
    EXPECT_EQ(Paint(), Calls{});
}

TEST_F(MapDialog, TheRendererShowsTheSampleTownMapUnderTheArrow)
{
    Start(true);
    // The sample installation's pictures, one per town, as wide as the dialog.
    for (FXIcon* map : dialog->maps()) {
        ASSERT_NE(map, nullptr);
        EXPECT_EQ((std::vector<int>{map->getWidth(), map->getHeight()}), (std::vector<int>{266, 263}));
    }
    source->avatar[0] = 1600; // the arrow's tip at (56, 76)
    source->avatar[1] = -1600;
    dialog->show();
    const int left = dialog->getX(), top = dialog->getY();
    auto near = [](const std::uint8_t* p, std::uint32_t rgb) {
        const int want[3] = {static_cast<int>(rgb >> 16) & 0xff, static_cast<int>(rgb >> 8) & 0xff,
                             static_cast<int>(rgb) & 0xff};
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i] - want[i]) > 8) return false;
        return true;
    };
    rhmtest::RgbImage frame = h->Frame(left, top, 266, 289);
    ASSERT_EQ(frame.width, 266);
    // Hill Top's map (town 2): land, a road every 40 pixels, the sea along the bottom.
    EXPECT_TRUE(near(frame.At(20, 26 + 20), 0x8ab8cf));
    EXPECT_TRUE(near(frame.At(40, 26 + 20), 0xd8c8a0));
    EXPECT_TRUE(near(frame.At(20, 26 + 250), 0x4a7fc0));
    // The arrow's tip in magenta.
    EXPECT_TRUE(near(frame.At(56, 76), 0xff00ff));

    // Another town's picture: Harbour Town's land.
    source->world = 0;
    dialog->update();
    frame = h->Frame(left, top, 266, 289);
    EXPECT_TRUE(near(frame.At(20, 26 + 20), 0x9ccf8a));

    // A world number outside the five draws no picture.
    source->world = 5;
    dialog->update();
    frame = h->Frame(left, top, 266, 289);
    EXPECT_FALSE(near(frame.At(20, 26 + 20), 0x9ccf8a));
}
