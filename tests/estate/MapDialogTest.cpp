// The world map window, drawn through the recording drawing table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "estate/FXMapDialog.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"

using Calls = std::vector<std::string>;

namespace {

class FakeSource : public IWorldMapSource {
public:
    int64_t WorldCode() override { return code; }
    int WorldNumber() override { return world; }
    bool AvatarPlace(float& x, float& ground, float& facing) override
    {
        x = avatar[0];
        ground = avatar[1];
        facing = avatar[2];
        return hasAvatar;
    }
    const PortalList& Portals() override { return list; }
    void AppWindow(FXint& left, FXint& top, FXint& right, FXint& bottom) override
    {
        left = 0;
        top = 0;
        right = 800;
        bottom = 600;
    }
    int64_t code = 1020300001;
    int world = 2;
    float avatar[3] = {0, 0, 0};
    bool hasAvatar = true;
    PortalList list;
};

class MapDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        rec::InstallRecordingTable();
        for (int i = 0; i < FXMapDialog::kMapCount; ++i) {
            rec::SetTextureSize(80 + i, 266, 263);
            maps[static_cast<size_t>(i)] = new FXIcon(&app, 80 + i);
        }
        const char* entries[][2] = {{"w0_z1", "Zone B"}, {"z1_t2", "Hill"}};
        for (auto& e : entries)
            source.list.push_back(
                std::make_unique<PortalInfo>(0, 0, 0, 0, nullptr, nullptr, nullptr, e[0], e[1], "", ""));
        dialog = new FXMapDialog(&app, FXDialogSkin{}, &source, maps);
        app.create();
    }
    void TearDown() override
    {
        for (FXIcon* icon : maps) delete icon;
        platform::SetClock(nullptr);
    }
    Calls Paint()
    {
        app.flush();
        rec::Clear();
        dialog->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
        const Calls calls = rec::Only({"sprite(", "fore(FFFF00FF)", "line("});
        // The dialog box's own frame comes first; the map starts with its picture or
        // the arrow's colour.
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind("sprite(", 0) == 0 || calls[i] == "fore(FFFF00FF)")
                return Calls(calls.begin() + static_cast<long>(i), calls.end());
        return Calls{};
    }
    platform::FakeClock clock{0};
    FXApp app{"", "Default"};
    FakeSource source;
    std::array<FXIcon*, FXMapDialog::kMapCount> maps{};
    FXMapDialog* dialog = nullptr;
};

} // namespace

TEST_F(MapDialog, ShowSetsTheTitleAndCentresTheWindow)
{
    dialog->show();
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ(dialog->getTitleLabel()->getText(), "Zone B / Hill");
    EXPECT_EQ(dialog->getTitleLabel()->getTextColor(), FXMapDialog::kTitleColour);
    EXPECT_EQ((std::vector<int>{dialog->getX(), dialog->getY()}), (std::vector<int>{(800 - 266) / 2, (600 - 289) / 2}));
    EXPECT_EQ((std::vector<int>{dialog->getWidth(), dialog->getHeight()}), (std::vector<int>{266, 289}));

    // A world whose zone and town have no entry leaves the title empty.
    source.code = 1090900001;
    dialog->show();
    EXPECT_EQ(dialog->getTitleLabel()->getText(), "");
}

TEST_F(MapDialog, PaintDrawsTheTownsPictureAndTheArrow)
{
    dialog->show();
    const Calls calls = Paint();
    ASSERT_EQ(calls.size(), 2u + 3u * 7u);
    EXPECT_EQ(calls[0], "sprite(0,26,266,263,0,82)");
    EXPECT_EQ(calls[1], "fore(FFFF00FF)");
    // At the origin facing angle 0 the tip is at (6, 26).
    EXPECT_EQ(calls[2], "line(6,26,-1,30)");
    EXPECT_EQ(calls[9], "line(6,25,-1,29)"); // the second outline starts one row up

    // A world number outside the five draws no picture; without an avatar no arrow.
    source.world = 5;
    source.hasAvatar = false;
    EXPECT_EQ(Paint(), Calls{});
    source.world = -1;
    EXPECT_EQ(Paint(), Calls{});
}
