// The travel box's pages on the dialog harness: titles and texts of each page kind,
// the portal buttons a page shows, crowding from the server, selection, the way up
// and the legend.
#include <algorithm>
#include <fstream>

#include "TravelFixture.h"
#include "app/GameContext.h"
#include "tarvofox/FXIcon.h"

using namespace traveltest;

namespace {

std::string S(int n) { return GetUiString(n); }

} // namespace

TEST_F(TravelTest, EachPageKindSetsItsTitleTextAndButtons)
{
    Start();
    MakeBox();
    struct Case {
        const char* page;
        int zone;
        int language;
        std::string title, text;
        Words keys;
        bool upper;
        const char* current;
    };
    const Case cases[] = {
        {"w0", 0, 0, S(731), S(732), {"w0_z0", "w0_z3"}, false, "w0"},
        {"z0", 0, 0, "Green", "Zone zero.", {"z0_t1", "z0_t4"}, true, "z0"},
        {"z3", 3, 0, "Blue Zone", "Zone three.", {"z3_t1"}, true, "z3"},
        {"z3", 3, 2, S(731) + " ", "Zone three.", {"z3_t1"}, true, "z3"},
        {"t1",
         0,
         0,
         "Green / Harbour",
         "A town by the sea.",
         {"t1_square", "t1_shops", "t1_closed", "t1_still", "t1_flats", "t1_tower", "t1_hall", "t1_mall", "t1_near"},
         true,
         "t1"},
        {"t1",
         3,
         0,
         "Blue Zone / Bay",
         "A bay.",
         {"t1_square", "t1_shops", "t1_closed", "t1_still", "t1_flats", "t1_tower", "t1_hall", "t1_mall", "t1_near"},
         true,
         "t1"},
        {"t1",
         0,
         2,
         S(731) + " / Harbour ",
         "A town by the sea.",
         {"t1_square", "t1_shops", "t1_closed", "t1_still", "t1_flats", "t1_tower", "t1_hall", "t1_mall", "t1_near"},
         true,
         "t1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " zone " + std::to_string(c.zone) + " language " +
                     std::to_string(c.language));
        GetGameContext()->languageIndex = c.language;
        box->ChangePage(c.page, c.zone);
        EXPECT_EQ(box->titleLine()->getText(), c.title);
        EXPECT_EQ(box->textPanel()->getText(), c.text);
        EXPECT_EQ(ShownKeys(), c.keys);
        EXPECT_EQ(box->upperMapButton()->shown(), c.upper);
        EXPECT_EQ(box->currentPage(), c.current);
        EXPECT_EQ(box->currentZone(), c.zone);
    }
    GetGameContext()->languageIndex = 0;

    // A town the list does not know keeps the title and the page; no button shows.
    box->ChangePage("t1", 0);
    box->ChangePage("t9", 0);
    EXPECT_EQ(box->titleLine()->getText(), "Green / Harbour");
    EXPECT_EQ(box->currentPage(), "t1");
    EXPECT_TRUE(ShownKeys().empty());
    // So does a name of no page kind.
    box->ChangePage("q1", 0);
    EXPECT_EQ(box->currentPage(), "t1");
}

TEST_F(TravelTest, PortalButtonsTakeTheirPlaceSizePicturesAndStates)
{
    Start();
    MakeBox();
    FXIcon normal(&h->App(), 7, 30, 25), crowded(&h->App(), 8, 30, 25);
    PortalInfo& hill = *box->portals()[3];
    ASSERT_EQ(hill.key, "z0_t2");
    box->portals()[2]->normalIcon = &normal; // z0_t1: size from its own numbers
    box->ChangePage("z0", 0);

    FXButtonEx* first = box->portalButton(0);
    EXPECT_EQ((std::vector<int>{first->getX(), first->getY(), first->getWidth(), first->getHeight()}),
              (std::vector<int>{100, 100 - FXWorldMoveBox::kTitleBarHeight, 40, 20}));
    EXPECT_EQ(first->getIcon(), &normal);
    EXPECT_EQ(first->getOptions() & 0x20000000u, 0u);
    EXPECT_EQ(first->getTipText(), "Harbour");
    EXPECT_EQ(first->getHelpText(), "2");
    // The hidden town takes a button but does not show it; the disabled one shows
    // disabled and without pictures it is a text-only button.
    EXPECT_FALSE(box->portalButton(1)->shown());
    EXPECT_TRUE(box->portalButton(2)->shown());
    EXPECT_FALSE(box->portalButton(2)->isEnabled());
    EXPECT_NE(box->portalButton(2)->getOptions() & 0x20000000u, 0u);
    EXPECT_FALSE(box->portalButton(3)->shown());

    // A width and height of 0 come from the normal picture.
    box->portals()[2]->width = 0;
    box->portals()[2]->height = 0;
    box->ChangePage("z0", 0);
    EXPECT_EQ((std::vector<int>{first->getWidth(), first->getHeight()}), (std::vector<int>{30, 25}));
    (void)crowded;
}

TEST_F(TravelTest, APageShowsItsFirstFiftyPortalsInFileOrder)
{
    std::string map = "w0_z0 [ \"Green\" \"Zone zero.\" 20 40 30 30 NULL NULL NULL \"\" ]\n";
    for (int i = 0; i < 60; ++i)
        map +=
            "z0_t" + std::to_string(i) + " [ \"T\" \"\" " + std::to_string(i) + " 30 5 5 NULL NULL NULL \"10101\" ]\n";
    Start(map);
    MakeBox();
    box->ChangePage("z0", 0);
    const Words keys = ShownKeys();
    ASSERT_EQ(keys.size(), 50u);
    EXPECT_EQ(keys.front(), "z0_t0");
    EXPECT_EQ(keys.back(), "z0_t49");
    EXPECT_EQ(box->portalButton(49)->getHelpText(), "50");
}

TEST_F(TravelTest, ZonePagesAskForCrowdingAndShowCrowdedPictures)
{
    // Five towns whose fifth code character names their crowding entry.
    const std::string map = "w0_z0 [ \"Green\" \"\" 20 40 30 30 NULL NULL NULL \"\" ]\n"
                            "z0_t0 [ \"A\" \"\" 10 30 5 5 NULL NULL NULL \"1010a\" ]\n"
                            "z0_t1 [ \"B\" \"\" 20 30 5 5 NULL NULL NULL \"1010b\" ]\n"
                            "z0_t2 [ \"C\" \"\" 30 30 5 5 NULL NULL NULL \"1010c\" ]\n"
                            "z0_t3 [ \"D\" \"\" 40 30 5 5 NULL NULL NULL \"101\" ]\n"
                            "z0_t4 [ \"E\" \"\" 50 30 5 5 NULL NULL NULL \"1010e\" ]\n";
    Start(map);
    MakeBox();
    FXIcon normal(&h->App(), 7, 5, 5), full(&h->App(), 8, 5, 5);
    for (size_t i = 1; i < box->portals().size(); ++i) {
        box->portals()[i]->normalIcon = &normal;
        box->portals()[i]->crowdedIcon = &full;
    }
    std::vector<CPortalDensityRec> places = {
        {'a', 95, 100},                 // exactly 0.95: not crowded
        {'b', 1, 100},  {'b', 96, 100}, // the last entry of a place counts
        {'c', 1, 0},                    // no capacity, somebody there: crowded, and no division by zero
        {'d', 99, 100},                 // a code shorter than five characters has no entry
    };
    h->Server().AddFirstRule(Answer(10039, DensityAnswer(2, places), 1));
    box->ChangePage("z0", 0);

    const std::vector<FXIcon*> expected = {&normal, &full, &full, &normal, &normal};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(box->portalButton(static_cast<int>(i))->getIcon(), expected[i]) << i;
    auto asked = h->Received(10039);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, Words{"1"}); // zone 0 is asked as "1"

    // The zone's own digit for another zone; a failed answer shows the error box and
    // the places keep their pictures.
    h->Server().AddFirstRule(Answer(10039, DensityAnswer(5, places), 1));
    box->ChangePage("z0", 4);
    asked = h->Received(10039);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].args, Words{"5"});
    EXPECT_EQ(Notices().back(), "Message...: GetPortalDensity error =5\r\n");
    EXPECT_EQ(box->portalButton(1)->getIcon(), &normal);

    // The world page and town pages ask nothing.
    box->ChangePage("w0", 0);
    EXPECT_EQ(h->Received(10039).size(), 2u);
}

TEST_F(TravelTest, ATitleWiderThanItsLineIsJustifiedRight)
{
    std::string longName(200, 'x');
    Start("w0_z0 [ \"Green\" \"\" 20 40 30 30 NULL NULL NULL \"\" name \"" + longName +
          "\" ]\n"
          "w0_z1 [ \"Red\" \"\" 20 40 30 30 NULL NULL NULL \"\" ]\n");
    MakeBox();
    box->ChangePage("z0", 0);
    EXPECT_EQ(box->titleLine()->getJustify() & JUSTIFY_RIGHT, JUSTIFY_RIGHT);
    box->ChangePage("z1", 1);
    EXPECT_EQ(box->titleLine()->getJustify() & JUSTIFY_RIGHT, 0u);
}

TEST_F(TravelTest, WarpQueuedTownPagesTellHowTheJourneyGoes)
{
    Start();
    MakeBox();
    struct Case {
        BYTE warpQueued, bus, taxi;
        std::string text;
    };
    const Case cases[] = {
        {0, 1, 1, "A town by the sea."},
        {1, 1, 0, S(735)},
        {1, 0, 1, FormatUiString(736, {5, 5})},
        {1, 0, 0, "A town by the sea."},
    };
    for (const Case& c : cases) {
        WarpQueued = c.warpQueued;
        BusMode = c.bus;
        TaxiMode = c.taxi;
        box->ChangePage("t1", 0);
        EXPECT_EQ(box->textPanel()->getText(), c.text) << int(c.warpQueued) << int(c.bus) << int(c.taxi);
    }
    EXPECT_EQ(FormatUiString(736, {5, 5}).find('%'), std::string::npos);
}

TEST_F(TravelTest, ClickingSelectsOnePortalAndDescribesIt)
{
    Start();
    MakeBox();
    box->show();
    box->ChangePage("w0", 0);
    ASSERT_TRUE(Select("w0_z3"));
    EXPECT_EQ(box->textPanel()->getText(), "[Blue]\nZone three.");
    FXButtonEx* blue = box->selectedButton();
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->isChecked());
    ASSERT_TRUE(Select("w0_z0"));
    EXPECT_FALSE(blue->isChecked());
    EXPECT_TRUE(box->selectedButton()->isChecked());
    EXPECT_EQ(box->textPanel()->getText(), "[Green]\nZone zero.");

    box->ChangePage("z0", 0);
    EXPECT_EQ(box->selectedButton(), nullptr); // a page change releases it
    ASSERT_TRUE(Select("z0_t1"));
    EXPECT_EQ(box->textPanel()->getText(), "[Harbour] \nA town by the sea.");

    box->ChangePage("t1", 0);
    ASSERT_TRUE(Select("t1_square"));
    EXPECT_EQ(box->textPanel()->getText(), "[Square] \nWhere people meet.");
    ASSERT_TRUE(Select("t1_shops"));
    EXPECT_EQ(box->textPanel()->getText(), "[Shops] \nShop building.");
    GetGameContext()->debugLevel = 1; // a building shows its key to the developer
    ASSERT_TRUE(Select("t1_shops"));
    EXPECT_EQ(box->textPanel()->getText(), "[Shops],[t1_shops] \nShop building.");
    GetGameContext()->debugLevel = 0;

    // A help text that is no index of the list selects nothing to describe.
    box->portalButton(0)->setHelpText("99999");
    ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_PORTAL_FIRST));
    EXPECT_EQ(box->textPanel()->getText(), "");
}

TEST_F(TravelTest, TheUpperMapGoesFromTownToZoneToWorld)
{
    Start();
    MakeBox();
    box->show();
    box->ChangePage("t1", 3);
    ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_UPPER_MAP));
    EXPECT_EQ(box->currentPage(), "z3");
    EXPECT_EQ(box->currentZone(), 3);
    ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_UPPER_MAP));
    EXPECT_EQ(box->currentPage(), "w0");
    EXPECT_FALSE(h->Click(box, FXWorldMoveBox::ID_UPPER_MAP)); // hidden on the world page
}

TEST_F(TravelTest, TheLegendFollowsTheTravelFlags)
{
    Start();
    MakeBox();
    box->show();
    box->ChangePage("t1", 0);
    auto texts = [&] {
        Words out;
        for (const std::string& call : h->Drawn(box))
            if (call.rfind("text(", 0) == 0 || call.rfind("fore(", 0) == 0) out.push_back(call);
        // From the colour after the rule under the legend's rows on.
        const auto rule = std::find(out.begin(), out.end(), "fore(FFA4CCB9)");
        return rule == out.end() ? Words{} : Words(rule + 1, out.end());
    };
    auto text = [](int n, int x, int y) {
        return "text(" + std::to_string(x) + "," + std::to_string(y) + "," + S(n) + ")";
    };
    const Words lower = {"fore(FF0000FF)",    text(123, 333, 137), "fore(FF000110)",    text(124, 333, 159),
                         text(125, 333, 182), text(126, 333, 205), text(127, 333, 226), text(128, 333, 248)};
    const Words common = {"fore(FFFFFFFF)", text(697, 287, 86), text(698, 284, 101), text(699, 304, 116)};
    auto join = [](Words a, const Words& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        BYTE inWorld, bus, taxi;
        Words expected;
    };
    Words lowerDark = lower;
    lowerDark[0] = "fore(FF000110)";
    const Case cases[] = {
        {0, 1, 1,
         join({"fore(FFFFFFFF)", text(695, 281, 36), text(696, 277, 53), text(697, 300, 70), text(698, 292, 87),
               text(699, 310, 104)},
              lower)},
        {1, 1, 0,
         join(join({"fore(FFFF0000)", text(116, 299, 36), text(117, 275, 51), text(118, 275, 66)}, common), lower)},
        {1, 0, 1,
         join(join({"fore(FFFF0000)", text(119, 277, 33), text(120, 279, 46), text(121, 277, 59), text(122, 283, 72)},
                   common),
              lowerDark)},
        {1, 1, 1, join(common, lower)},
        {1, 0, 0, join(common, lowerDark)},
    };
    for (const Case& c : cases) {
        TravelOpenedInWorld = c.inWorld;
        BusMode = c.bus;
        TaxiMode = c.taxi;
        EXPECT_EQ(texts(), c.expected) << int(c.inWorld) << int(c.bus) << int(c.taxi);
    }
}

TEST_F(TravelTest, EachPageKindPaintsItsMap)
{
    Start();
    MakeBox();
    box->show();
    auto pictures = [&] {
        Words out;
        for (const std::string& call : h->Drawn(box))
            if (call.rfind("line(", 0) == 0 || call.rfind("fill(", 0) == 0 || call.rfind("sprite(", 0) == 0)
                out.push_back(call);
        return out;
    };
    auto has = [](const Words& calls, const std::string& call) { return std::count(calls.begin(), calls.end(), call); };
    box->ChangePage("w0", 0);
    const Words world = pictures();
    box->ChangePage("z3", 3);
    const Words zone = pictures();
    box->ChangePage("t1", 3);
    const Words town = pictures();
    // Every page paints the panel and the text field's back; only the town page its
    // border lines, the 15 legend rows and the rule under them.
    for (const Words* page : {&world, &zone, &town}) {
        EXPECT_EQ(has(*page, "fill(0,20,450,411)"), 1);
        EXPECT_EQ(has(*page, "fill(17,319,415,70)"), 1);
    }
    for (const char* call :
         {"line(12,23,271,23)", "line(12,23,12,285)", "fill(272,26,161,14)", "fill(272,270,161,14)"}) {
        EXPECT_EQ(has(world, call), 0) << call;
        EXPECT_EQ(has(zone, call), 0) << call;
        EXPECT_EQ(has(town, call), 1) << call;
    }
    EXPECT_EQ(std::count(town.begin(), town.end(), "fill(272,284,161,2)"), 1);
}

// The description panel lies inside the framed area under the map and takes its
// colour, whatever default back colour the application had when the box was made
// (other boxes built before it change the defaults).
TEST_F(TravelTest, TheTextPanelStaysInsideItsFrameInTheFramesColour)
{
    Start();
    h->App().setColor(COLOR_BACK, 0xff8f5f5f);
    MakeBox();
    box->show();
    box->ChangePage("t1", 0);
    const FXText* panel = box->textPanel();
    // The frame's right piece is drawn from x 431, the area painted from 17 to 432.
    EXPECT_GE(panel->getX(), 17);
    EXPECT_LE(panel->getX() + panel->getWidth(), 431);
    EXPECT_EQ(panel->getBackColor(), 0xffcff4e9u);
    Words fills;
    for (const std::string& call : h->Drawn(box))
        if (call.rfind("fore(", 0) == 0 || call == "fill(17,319,415,70)") fills.push_back(call);
    const auto area = std::find(fills.begin(), fills.end(), "fill(17,319,415,70)");
    ASSERT_NE(area, fills.end());
    EXPECT_EQ(*std::prev(area), "fore(FFCFF4E9)");
}
