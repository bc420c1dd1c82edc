// The estate dialogs on the dialog harness: a client logged on to the stand-in
// server, whose game state holds the sample map's buildings and rooms, with the
// estate box and the building entrance box built on it and joined as the program
// joins them.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <sstream>

#include "../travel/TravelFixture.h"
#include "EstateSample.h"
#include "estate/FXEstateBox.h"
#include "estate/FXInteriorDialogBox.h"
#include "tarvofox/FXTabBook.h"
#include "tarvofox/FXText.h"

namespace estatetest {

using namespace traveltest;

// The sample's ground-floor building and its three rooms (open, locked with the
// password "open", friends only), the upper-floor tower and its room, and a shop
// building.
inline constexpr const char* kFlats = "1010100010";
inline constexpr const char* kTower = "1010100012";
inline constexpr const char* kArcade = "1010100011";

// The interior box's page (0 the variants, 1 the textures) brought to the front by a
// click on its tab, unless it stands there already.
inline void ShowInteriorPage(dialogtest::DialogHarness& h, FXInteriorDialogBox* box, int page)
{
    if (box->tabs()->getCurrent() == page) return;
    FXWindow* tab = box->tabs()->childAtIndex(2 * page);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(h.ClickAt(tab->getRootX() + tab->getWidth() / 2, tab->getRootY() + tab->getHeight() / 2), tab)
        << "the tab of page " << page << " is covered";
    h.Pump();
    EXPECT_EQ(box->tabs()->getCurrent(), page);
}

class EstateTest : public ::testing::Test {
protected:
    // Logs `user` on (a new account with `gold` on the server unless it is the sample's
    // room owner "player") and builds both boxes.
    void Start(const std::string& user = "buyer", std::int64_t gold = 0, bool renderer = false)
    {
        dialogtest::HarnessOptions options;
        options.user = user;
        options.renderer = renderer;
        options.server = [gold, user, this](gameserver::Options& o) {
            o.accounts[0].money = gold;
            std::string error;
            for (const std::string& line : serverLines)
                EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
            // The sample's rooms name their owner.
            if (user != "player") o.accounts.push_back({"player", "secret", 1, 0, std::nullopt, 0, 0});
            // A second account for the tests with a visitor.
            if (user != "anna") o.accounts.push_back({"anna", "secret", 1, 0, std::nullopt, 0, 0});
        };
        h = std::make_unique<dialogtest::DialogHarness>(options);
        ASSERT_TRUE(h->LoggedOn()) << h->Failure();
        estate = new FXEstateBox(&h->App(), GetUiString(1066), FXDialogSkin{});
        enter = new FXEnterBox(&h->App(), GetUiString(1065), FXDialogSkin{});
        enter->setEstateBox(estate);
        h->App().create();
        h->Travel().SetEntranceBox(enter);
        h->Travel().SetInventoryGold(&inventoryGold);
    }
    void TearDown() override { DeleteAllMessageBoxes(); }

    std::vector<int> ShownButtons(FXWindow* box, int first, int last) const
    {
        std::vector<int> ids;
        for (int id = first; id <= last; ++id)
            if (FXWindow* b = dialogtest::DialogHarness::Find(box, static_cast<FXuint>(id)); b && b->shown())
                ids.push_back(id);
        return ids;
    }
    std::string Panel(FXText* text) const { return text->getText(); }
    // What the error box said last ("" for nothing).
    std::string LastError() const
    {
        const auto& notices = h->Notices().notices;
        return notices.empty() ? std::string() : notices.back().caption + ": " + notices.back().text;
    }
    static std::string LastBox()
    {
        const auto boxes = OpenMessageBoxes();
        if (boxes.empty()) return "";
        return std::string(boxes.front()->GetLayout() ? "new: " : "classic: ") + boxes.front()->GetText();
    }
    // The server's answer to `id` for the next call only.
    void Once(DWORD id, std::vector<BYTE> results) { h->Server().AddFirstRule(Answer(id, std::move(results), 1)); }
    // One furniture the stand-in server places in a room, at (x, 100, 0); with
    // `appearance` it starts in its first texture and variant.
    struct Placed {
        DWORD type = 0;
        int x = 0;
        const char* owner = "player";
        bool appearance = false;
    };
    // The interior dialog's server: the sample's prices and these furniture in `room`.
    void ServeInterior(const char* room, std::initializer_list<Placed> furniture)
    {
        std::istringstream prices(sampledata::EstateServerConfig());
        for (std::string line; std::getline(prices, line);)
            if (!line.empty() && line[0] != '#') serverLines.push_back(line);
        for (const Placed& f : furniture) {
            char line[160];
            std::snprintf(line, sizeof line, "furniture %s 0x%X at=%d,100,0 owner=%s%s", room, f.type, f.x, f.owner,
                          f.appearance ? " appearance=0,0" : "");
            serverLines.push_back(line);
        }
    }

    std::unique_ptr<dialogtest::DialogHarness> h;
    FXEstateBox* estate = nullptr;
    FXEnterBox* enter = nullptr;
    LONG inventoryGold = 0;
    // More lines of the stand-in server's configuration, read before it starts.
    std::vector<std::string> serverLines;
};

} // namespace estatetest
