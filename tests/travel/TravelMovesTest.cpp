// The travel box's journeys on the dialog harness: every branch of the move button by
// the travel flags, the home button, the close button and the stored place, checked
// as the queued bridge list, the posted window messages, the flags, the warp argument
// and what the user is told.
#include "TravelFixture.h"
#include "core/RHMClient.h"

using namespace traveltest;

namespace {

// The client's own services with the player's points, the inventory's gold and the
// current world's code set by the test (the world that replicates them is not part of
// these tests).
class Services : public CClientTravelServices {
public:
    using CClientTravelServices::CClientTravelServices;
    // The counts are read from the fields at each call, so a case can change the player's points
    // between clicks while the box stays the same.
    void PlayerPoints(LONG& l, LONG& f) override
    {
        l = lover;
        f = friendly;
    }
    // Some cases set a world in the same block as the refused place, or in another one. The mark
    // test uses it to say where the user stands, with 0 for before the world.
    int64_t CurrentWorldCode() override { return world; }
    LONG lover = 0, friendly = 0;
    int64_t world = 0;
};

constexpr UINT kDone = WM_FRONT_DONE, kQuit = WM_FRONT_QUIT;

// Puts the scripted services in place for each journey and turns what a click leaves behind into
// values that can be compared whole.
class TravelMoves : public TravelTest {
protected:
    // Only the codes listed here can be warped into; a journey to another code is refused by the
    // server. The services are built after Start because they need the harness's client.
    void Begin(std::vector<std::string> enterable)
    {
        Start(kSmallMap, std::move(enterable));
        services = std::make_unique<Services>(h->Client());
        SetTravelServices(services.get());
    }
    // The harness's own services go back in first, since the scripted ones are destroyed with the
    // fixture and the global pointer must not outlive them. h is null when a test stopped before
    // Start made the harness.
    void TearDown() override
    {
        SetTravelServices(h ? &h->Travel() : nullptr);
        TravelTest::TearDown();
    }
    // Keeps the message ids in posting order and drops their parameters, so an empty list means
    // that nothing was posted at all.
    std::vector<UINT> Posted() const
    {
        std::vector<UINT> out;
        for (const WindowMessage& m : h->Posted()) out.push_back(m.message);
        return out;
    }
    Words Outdoor(const std::string& code, const char* x, const char* y, const char* z, const char* angle) const
    {
        return {"FirstConnect", "127.0.0.1", std::to_string(h->Server().Port()), "WarpIntoOutside", code, x, y, z,
                angle};
    }
    std::unique_ptr<Services> services;
};

} // namespace

TEST_F(TravelMoves, TheMoveButtonOnATownPageByTheTravelFlags)
{
    // Enterable: the square (zone 0) and the same square seen from zone 3.
    Begin({"1010100001", "1040100001", "1010100100"});
    // The numbers come from the map's "pos 10 20 30 90" for t1_square: x, y, z and then the angle.
    const Words square = Outdoor("1010100001", "10.000000", "20.000000", "30.000000", "90.000000");
    const std::string refused = Told(499);
    struct Case {
        const char* what;
        const char* key;
        int zone;
        BYTE warpQueued, bus, taxi;
        LONG lover, friendly;
        const LONG* gold; // null: no inventory
        int64_t world;
        Words bridge;
        std::vector<UINT> posted;
        // A first entry starts at 0 and becomes 1 only when a journey was queued. Bus and taxi
        // cases start at 1 and stay there even when refused.
        BYTE warpQueuedAfter;
        // What the journey is charged as: 0 for a bus ride, 50 for a taxi ride, and -1 when no
        // argument was set, as after ResetWarpState.
        int warpArgument;
        std::string notice;
        bool stillShown;
    };
    const LONG noGold = -1, someGold = 100;
    // The taxi needs 50 points of one kind. 50 and 0 or 0 and 50 will do, but 49 and 49 are
    // refused although they add up to 98. The bus looks at the gold instead: 100 rides, -1 does
    // not. A bus refused by the server still goes through when the place shares the current
    // world's block, as 1010100999 does with 1010100123 but not with 1020300123.
    const Case cases[] = {
        {"first entry", "t1_square", 0, 0, 1, 1, 0, 0, nullptr, 0, square, {kDone}, 1, -1, "", false},
        {"first entry refused", "t1_near", 0, 0, 1, 1, 0, 0, nullptr, 0, {}, {}, 0, -1, refused, true},
        {"first entry to a building", "t1_shops", 0, 0, 1, 1, 0, 0, nullptr, 0, {}, {}, 0, -1, "", true},
        {"first entry to a closed place", "t1_closed", 0, 0, 1, 1, 0, 0, nullptr, 0, {}, {}, 0, -1, "", true},
        {"first entry without the bus", "t1_square", 0, 0, 0, 1, 0, 0, nullptr, 0, {}, {kDone}, 0, -1, "", false},
        {"the zone digit is written in",
         "t1_square",
         3,
         0,
         1,
         1,
         0,
         0,
         nullptr,
         0,
         Outdoor("1040100001", "10.000000", "20.000000", "30.000000", "90.000000"),
         {kDone},
         1,
         -1,
         "",
         false},
        {"bus", "t1_square", 0, 1, 1, 0, 0, 0, &someGold, 0, square, {kDone}, 1, 0, "", false},
        {"bus refused in the same block",
         "t1_near",
         0,
         1,
         1,
         0,
         0,
         0,
         &someGold,
         1010100123,
         Outdoor("1010100999", "1.000000", "1.000000", "1.000000", "0.000000"),
         {kDone},
         1,
         0,
         "",
         false},
        {"bus refused", "t1_near", 0, 1, 1, 0, 0, 0, &someGold, 1020300123, {}, {}, 1, -1, refused, true},
        {"bus to a building", "t1_shops", 0, 1, 1, 0, 0, 0, &someGold, 0, {}, {}, 1, -1, Told(129, true), true},
        {"bus to a closed place", "t1_closed", 0, 1, 1, 0, 0, 0, &someGold, 0, {}, {}, 1, -1, Told(129, true), true},
        {"bus without money", "t1_square", 0, 1, 1, 0, 0, 0, &noGold, 0, {}, {}, 1, -1, Told(737, true), true},
        {"taxi", "t1_square", 0, 1, 0, 1, 50, 0, &someGold, 0, square, {kDone}, 1, 50, "", false},
        {"taxi on friend points", "t1_square", 0, 1, 0, 1, 0, 50, &someGold, 0, square, {kDone}, 1, 50, "", false},
        {"taxi without points", "t1_square", 0, 1, 0, 1, 49, 49, &someGold, 0, {}, {}, 1, -1, Told(30, true), true},
        {"taxi to a closed place", "t1_closed", 0, 1, 0, 1, 50, 50, &someGold, 0, {}, {}, 1, -1, Told(130, true), true},
        {"taxi refused", "t1_near", 0, 1, 0, 1, 50, 50, &someGold, 1020300123, {}, {}, 1, -1, refused, true},
        {"neither bus nor taxi", "t1_square", 0, 1, 0, 0, 50, 50, &someGold, 0, {}, {kDone}, 1, -1, "", false},
        {"a place that cannot be moved to", "t1_still", 0, 0, 1, 1, 0, 0, nullptr, 0, {}, {}, 0, -1, "", true},
    };
    // One box serves all cases, so whatever a case can change is set again at the top of the loop.
    MakeBox(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarpQueued = c.warpQueued;
        BusMode = c.bus;
        TaxiMode = c.taxi;
        services->lover = c.lover;
        services->friendly = c.friendly;
        services->SetInventoryGold(c.gold);
        services->world = c.world;
        // The bridge list, the warp argument, the posted messages and the notices outlive a case.
        // Left alone, a refused case would show the journey of the one before it.
        ClearBridgeCommand();
        ResetWarpState();
        h->ClearPosted();
        h->Notices().notices.clear();
        box->show();
        // The zone given here ends up in the third digit of the place code as zone + 1: zone 3
        // turns 1010100001 into 1040100001. The next case with zone 0 writes the 1 back, so the
        // rewritten portal does no harm to later cases.
        box->ChangePage("t1", c.zone);
        ASSERT_TRUE(Select(c.key));
        ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_MOVE));
        EXPECT_EQ(PendingBridgeCommands(), c.bridge);
        EXPECT_EQ(Posted(), c.posted);
        EXPECT_EQ(WarpQueued, c.warpQueuedAfter);
        EXPECT_EQ(PendingWarpArgument(), c.warpArgument);
        EXPECT_EQ(LastBox(), c.notice);
        EXPECT_EQ(box->shown(), c.stillShown);
        DeleteAllMessageBoxes();
    }
}

TEST_F(TravelMoves, TheZoneDigitIsWrittenOnEveryJourneyAndTheServerIsAskedWithIt)
{
    Begin({});
    MakeBox(false);
    box->show();
    box->ChangePage("t1", 3);
    ASSERT_TRUE(Select("t1_near"));
    // No place is enterable in this test, so the click ends in a refusal, but the digit has been
    // written by then.
    ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_MOVE)); // refused
    // Points into the box's own portal list, so the test sees the code as the click left it and
    // can change it for the next click.
    PortalInfo* near = nullptr;
    for (auto& p : box->portals())
        if (p->key == "t1_near") near = p.get();
    ASSERT_NE(near, nullptr);
    // The map file says 1010100999; the zone shown is 3, so the third digit became 4.
    EXPECT_EQ(near->placeCode, "1040100999");
    const auto asked = h->Received(10073);
    ASSERT_FALSE(asked.empty());
    // The question must carry the rewritten code, not the one from the file, or the server would
    // be asked about the place in zone 0.
    EXPECT_EQ(asked.back().args, (Words{"1040100999", "0"}));
    // The main window's box posts nothing.
    EXPECT_TRUE(h->Posted().empty());

    // A code too short for the digit keeps its characters.
    near->placeCode = "10";
    // "10" has no third character to overwrite. The click must neither lengthen the code nor
    // change it.
    ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_MOVE));
    EXPECT_EQ(near->placeCode, "10");
}

TEST_F(TravelMoves, MovingOnTheWorldAndZonePagesOpensTheNextPage)
{
    Begin({});
    MakeBox();
    box->show();
    box->ChangePage("w0", 0);
    // Either outcome passes: a button that does not take the click, or a click that leaves the
    // page at w0.
    EXPECT_FALSE(h->Click(box, FXWorldMoveBox::ID_MOVE) && box->currentPage() != "w0"); // nothing selected
    ASSERT_TRUE(Select("w0_z3"));
    ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_MOVE));
    EXPECT_EQ(box->currentPage(), "z3");
    EXPECT_EQ(box->currentZone(), 3);
    ASSERT_TRUE(Select("z3_t1"));
    ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_MOVE));
    EXPECT_EQ(box->currentPage(), "t1");
    EXPECT_EQ(box->currentZone(), 3);
    // The zone part is the map's name "Blue Zone", not the button's caption "Blue". The town part
    // is the caption of the town chosen on the zone page.
    EXPECT_EQ(box->titleLine()->getText(), "Blue Zone / Bay");

    // A double click on a world-page button goes the same way.
    box->ChangePage("w0", 0);
    // Portals are spread over the buttons by the box, so the button is looked up through the
    // portal index in its help text. It stays -1 when the zone is not on the page.
    int zoneButton = -1;
    for (int i = 0; i < FXWorldMoveBox::kPortalButtons; ++i)
        if (box->portalButton(i)->shown() &&
            box->portals()[std::stoul(box->portalButton(i)->getHelpText())]->key == "w0_z0")
            zoneButton = i;
    ASSERT_GE(zoneButton, 0);
    ASSERT_TRUE(h->DoubleClick(box, FXWorldMoveBox::ID_PORTAL_FIRST + zoneButton));
    EXPECT_EQ(box->currentPage(), "z0");
    EXPECT_EQ(box->currentZone(), 0);
}

TEST_F(TravelMoves, TheHomeButtonGoesToTheOwnRoom)
{
    Begin({"1010100100"});
    MakeBox();
    struct Case {
        const char* what;
        BYTE warpQueued, taxi;
        LONG points;
        const LONG* gold;
        const char* roomCode; // the server's answer at show
        Words bridge;
        std::vector<UINT> posted;
        int warpArgument;
        std::string text, notice;
        bool homeEnabled;
    };
    const LONG gold = 10;
    // Home is refused for 1010100200 because only 1010100100 is enterable. A taxi home takes 50
    // points and sets 50 as the argument, while a bus home sets none, unlike the bus on the move
    // button. Without an inventory the taxi click does nothing and says nothing.
    const Case cases[] = {
        {"from the front window",
         0,
         1,
         0,
         nullptr,
         "1010100100",
         {"WarpIntoPrivRoom", "1010100100"},
         {kDone},
         -1,
         "",
         "",
         false},
        {"refused", 0, 1, 0, nullptr, "1010100200", {}, {}, -1, GetUiString(499), "", false},
        {"by taxi", 1, 1, 50, &gold, "1010100100", {"WarpIntoPrivRoom", "1010100100"}, {kDone}, 50, "", "", false},
        {"by taxi without points", 1, 1, 49, &gold, "1010100100", {}, {}, -1, "", Told(30, true), false},
        {"by taxi without the inventory", 1, 1, 50, nullptr, "1010100100", {}, {}, -1, "", "", false},
        {"by bus", 1, 0, 0, &gold, "1010100100", {"WarpIntoPrivRoom", "1010100100"}, {kDone}, -1, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarpQueued = c.warpQueued;
        BusMode = c.taxi ? 0 : 1;
        TaxiMode = c.taxi;
        services->lover = c.points;
        services->SetInventoryGold(c.gold);
        ClearBridgeCommand();
        ResetWarpState();
        h->ClearPosted();
        h->Notices().notices.clear();
        // Goes ahead of the fixture's standing answer for 10021 and is good for one question, so
        // each show must ask exactly when the test expects it.
        h->Server().AddFirstRule(Answer(10021, RoomCodeAnswer(2, c.roomCode), 1));
        // The room code is asked for at show, so a box still open from the last case has to be
        // hidden first.
        box->hide();
        box->show();
        // A refusal writes into this panel and nothing else in the loop empties it, so old text
        // would be taken for this case's.
        box->textPanel()->setText("");
        EXPECT_EQ(box->ownRoomCode(), c.roomCode);
        ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_HOME));
        EXPECT_EQ(PendingBridgeCommands(), c.bridge);
        EXPECT_EQ(Posted(), c.posted);
        EXPECT_EQ(PendingWarpArgument(), c.warpArgument);
        EXPECT_EQ(box->textPanel()->getText(), c.text);
        EXPECT_EQ(LastBox(), c.notice);
        // False in every case: a click disables the button even when the journey is refused, and
        // the show at the top of the loop has to make it clickable again.
        EXPECT_EQ(box->homeButton()->isEnabled(), c.homeEnabled);
        DeleteAllMessageBoxes();
        if (!c.bridge.empty()) {
            EXPECT_EQ(WarpQueued, 1);
        }
    }

    // Without a room the home button hides; a failed answer shows the error box.
    h->Server().AddFirstRule(Answer(10021, RoomCodeAnswer(2, ""), 1));
    box->hide();
    box->show();
    EXPECT_FALSE(box->homeButton()->shown());
    // Result 7 is a failure while 2 is success, even with the same empty code. Only the successful
    // empty answer hides the button.
    h->Server().AddFirstRule(Answer(10021, RoomCodeAnswer(7, ""), 1));
    box->hide();
    box->show();
    EXPECT_EQ(Notices().back(), "Message...: GetPrivRoomCodeOfPlayer error =7\r\n");
    EXPECT_TRUE(box->homeButton()->shown());
    const auto asked = h->Received(10021);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().args, Words{"player"});
}

TEST_F(TravelMoves, CloseEndsTheFrontWindowAsAQuit)
{
    Begin({});
    for (bool front : {true, false}) {
        // A new box is made for each kind, because being the front window is fixed when the box is
        // constructed.
        MakeBox(front);
        h->ClearPosted();
        box->show();
        ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_CLOSE_BOX));
        EXPECT_FALSE(box->shown());
        EXPECT_EQ(Posted(), front ? std::vector<UINT>{kQuit} : std::vector<UINT>{});
    }
}

TEST_F(TravelMoves, TheStoredPlaceIsWarpedIntoByItsKind)
{
    Begin({"1010100001"});
    MakeBox();
    struct Case {
        const char* what;
        const char* code;
        LONG kind;
        Words bridge;
        std::vector<UINT> posted;
        BYTE warpQueued;
        std::string text;
    };
    // The kind picks the command: 1 warps into a shop with the code alone, 2 goes outdoors with
    // position and azimuth. The sample coordinates are exact in binary, so their six decimals
    // carry no rounding.
    const Case cases[] = {
        {"a shop", "1010100001", 1, {"WarpIntoShop", "1010100001"}, {kDone}, 1, ""},
        {"outdoors",
         "1010100001",
         2,
         {"WarpIntoOutside", "1010100001", "1.500000", "-2.000000", "3.250000", "45.000000"},
         {kDone},
         1,
         ""},
        {"refused", "1010100009", 2, {}, {}, 0, GetUiString(499)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLogonText(g_logonRecord.storedPlaceCode, c.code);
        g_logonRecord.storedPosition = C3DVector{1.5f, -2.0f, 3.25f};
        g_logonRecord.storedAzimuth = 45.0f;
        g_logonRecord.accountMode = c.kind;
        WarpQueued = 0;
        ClearBridgeCommand();
        h->ClearPosted();
        box->textPanel()->setText("");
        box->WarpToStoredPlace();
        EXPECT_EQ(PendingBridgeCommands(), c.bridge);
        EXPECT_EQ(Posted(), c.posted);
        EXPECT_EQ(WarpQueued, c.warpQueued);
        EXPECT_EQ(box->textPanel()->getText(), c.text);
        const auto asked = h->Received(10073);
        ASSERT_FALSE(asked.empty());
        // The second argument is "2" for the shop and the outdoor place alike, so the kind changes
        // the bridge command but not the question to the server.
        EXPECT_EQ(asked.back().args, (Words{c.code, "2"}));
    }
}

// A town page's mark of where the user is stands on the place the user is at, found
// by its place code whatever the zone digit; where the user is at none of the page's
// places (in a room, or before the world), it stands where the page puts it.
TEST_F(TravelMoves, TheHereMarkStandsOnThePlaceTheUserIsAt)
{
    Begin({});
    // Replaces the map Start wrote, and has to happen before MakeBox for the box to find the mark
    // in it. The mark is told by its caption, text 123, so the entry is built from the same
    // string.
    WriteMap(std::string(kSmallMap) + "t1_here [ \"" + GetUiString(123) +
             "\" \"\" 500 300 24 24 NULL NULL NULL \"\" button disable ]\n");
    MakeBox(false);
    const FXint top = FXWorldMoveBox::kTitleBarHeight;
    const struct {
        const char* name;
        int64_t world;
        FXint x, y;
    } cases[] = {
        {"at the square", 1010100001, 300 - 2, 220 - top - 2},
        {"at the still place, another zone digit", 1030100004, 360 - 2, 220 - top - 2},
        {"in a room", 1010110001, 500, 300 - top},
        {"before the world", 0, 500, 300 - top},
    };
    for (const auto& c : cases) {
        services->world = c.world;
        box->ChangePage("t1", 0);
        // Looked up again after each ChangePage, since a page change may hand the portals to other
        // buttons.
        FXButtonEx* mark = nullptr;
        for (int i = 0; i < FXWorldMoveBox::kPortalButtons; ++i)
            if (box->portalButton(i)->shown() &&
                box->portals()[std::stoul(box->portalButton(i)->getHelpText())]->key == "t1_here")
                mark = box->portalButton(i);
        ASSERT_NE(mark, nullptr) << c.name;
        EXPECT_EQ((std::vector<FXint>{mark->getX(), mark->getY()}), (std::vector<FXint>{c.x, c.y})) << c.name;
    }
}
