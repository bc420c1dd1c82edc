// Entering rooms and outdoor places, each server call's failure, the season and
// environment-kind rules, and the place's server calls.
#include <gtest/gtest.h>

#include "PlaceSceneFake.h"
#include "RecordingNotices.h"
#include "app/GameContext.h"
#include "objects/PlaceEntry.h"
#include "radedoziraze/KWException.h"

namespace {

// The place scene with the server's answers the test sets and a record of every step.
class EntryScene : public FakePlaceScene {
public:
    EntryScene()
    {
        env.ok = true;
        env.world = 20;
        env.placeName = "Lake";
        env.kind = 2;
        env.value = 7;
        env.colour = 0x302010;
        env.further = 4;
        env.music = 5;
        env.weather = 1;
    }
    void Note(const std::string& s) { calls.push_back(s); }

    bool GetPortalEnvironment(PortalEnvironment& out) override
    {
        Note("ask environment");
        out = env;
        return envReaches;
    }
    bool GetPortalOwner(bool& ok, CString& out) override
    {
        Note("ask owner");
        ok = ownerOk;
        out = owner;
        return true;
    }
    bool GetRoomStaffInfo(std::vector<std::pair<CString, LONG>>& out, DWORD& result) override
    {
        Note("ask staff");
        if (!staffReaches) return false;
        out = staff;
        result = 1;
        return true;
    }
    bool GetLocalPlayerAppearance(DWORD& result, CString&, LONG& sex, LONG& skin, std::vector<LONG>&) override
    {
        Note("ask appearance");
        result = appearanceResult;
        sex = 2;
        skin = 1;
        return true;
    }
    CString UserId() const override { return user; }
    bool CanWarpInto(int type, const char* place) override
    {
        Note("can warp " + std::to_string(type) + " " + place);
        return true;
    }
    void QueueWarpIntoOutside(const char* p, const char* x, const char* y, const char* z, const char* a) override
    {
        Note(std::string("queue warp ") + p + " " + x + " " + y + " " + z + " " + a);
    }
    COleDateTime Today() const override { return COleDateTime(2026, month, 15, 12, 0, 0); }
    void SetFrameCallback(bool interfaceOnly) override { Note(interfaceOnly ? "frame: interface" : "frame: whole"); }
    void Trace(const char* text) override { Note(std::string("trace ") + text); }
    bool HasWorld() const override { return true; }
    LONG WorldNumber() const override { return world; }
    LONG WorldCode() const override { return worldCode; }
    void ChangeWorld(DWORD number, const char* code) override
    {
        world = static_cast<LONG>(number);
        viewStarted = false;
        Note("world " + std::to_string(number) + " " + code);
    }
    void SetEntryPortal(LONG p) override { Note("portal " + std::to_string(p)); }
    void SetStartPosition(const Vec3& p, float a) override
    {
        Note("start " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + " " + std::to_string(int(p.z)) +
             " " + std::to_string(int(a)));
    }
    void SetTitle(const char* t) override { Note(std::string("title ") + t); }
    void SetPlaceName(const char* n) override { Note(std::string("place name ") + n); }
    void SetSeasonOption(int s) override { Note("season " + std::to_string(s)); }
    void SetWeather(int w) override { Note("weather " + std::to_string(w)); }
    bool ViewStarted() const override { return viewStarted; }
    void SetViewStarted(bool v) override
    {
        viewStarted = v;
        Note(v ? "view started" : "view stopped");
    }
    void PlayMusic(int id) override { Note("music " + std::to_string(id)); }
    void StopMusic() override { Note("music stopped"); }
    void EnableFog() override { Note("fog"); }
    void SetFogBlack() override { Note("fog black"); }
    void ClearFrameEffect() override { Note("frame effect cleared"); }
    void InvalidateBackground() override { Note("background invalidated"); }
    void SetLightPosition(const Vec3& p) override { Note("light " + std::to_string(long(p.x)) + " " + std::to_string(long(p.z))); }
    void PlaceLocalCharacterAtEntry() override { Note("character at entry"); }
    void MakeLocalCharacter(LONG sex, LONG skin) override
    {
        Note("local character " + std::to_string(sex) + " " + std::to_string(skin));
    }
    void RefreshLocalBodySize(bool indoors) override { Note(indoors ? "body size indoors" : "body size outdoors"); }
    void ShowMainWindow(bool shown) override { Note(shown ? "main window shown" : "main window hidden"); }
    void HideCharacterEditDialog() override { Note("editor hidden"); }
    void ShowCharacterEditDialog() override { Note("editor shown"); }
    void HideOwnedDialogs() override { Note("dialogs hidden"); }
    void FillEnvironmentBox(const char* o, LONG kind, LONG value, LONG further, BYTE r, BYTE g, BYTE b,
                            DWORD music) override
    {
        Note(std::string("environment box ") + o + " " + std::to_string(kind) + " " + std::to_string(value) + " " +
             std::to_string(further) + " " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " " +
             std::to_string(music));
    }
    void RefillJailReasons() override { Note("jail reasons"); }
    bool MessengerWindowExists() const override { return messenger; }
    void MessengerNotify(int code) override { Note("messenger " + std::to_string(code)); }
    void SetMapButton(bool on) override { Note(on ? "map button on" : "map button off"); }
    void SetRoomLightButton(bool on) override { Note(on ? "light button on" : "light button off"); }
    void HideRoomEnvironmentBox() override { Note("environment box hidden"); }
    void HideWorldMapDialog() override { Note("world map hidden"); }

    PortalEnvironment env;
    bool envReaches = true, ownerOk = true, staffReaches = true, messenger = false, viewStarted = false;
    DWORD appearanceResult = 2;
    CString owner = "bob", user = "alice";
    std::vector<std::pair<CString, LONG>> staff;
    int month = 5;
    LONG world = -1, worldCode = 0;
};

class PlaceEntry : public ::testing::Test {
protected:
    PlaceEntry() { GetGameContext()->roomStaff.clear(); }
    ~PlaceEntry() override { GetGameContext()->roomStaff.clear(); }
    EntryScene scene;
    RecordingNotices notices;
};

TEST_F(PlaceEntry, ARoomIsSetUpInOrderAndDrawnOnlyWhenLoaded)
{
    scene.env.world = 10001;
    EnterRoom("0000012345", 3);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{
                               "frame: whole", "music stopped", "main window shown", "editor hidden", "portal 3",
                               "ask environment", "trace <<<<< room type = 10001\n", "frame effect cleared",
                               "ask owner", "ask appearance", "local character 2 1",
                               "trace ### y_create_local_character...skin = 1\n", "title bob",
                               "world 10001 0000012345", "weather 0", "ask staff",
                               "environment box bob 2 7 4 16 32 48 5", "place name Lake", "music 5", "fog"}));
    EXPECT_FALSE(g_inventoryApplied) << "the new character's dress is applied in the next pass";
    EXPECT_TRUE(notices.notices.empty());

    // The server says the room is loaded: the view starts once; a second signal only
    // sets the buttons again.
    scene.calls.clear();
    OnPortalLoaded();
    OnPortalLoaded();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{
                               "messenger 108", "view started", "frame: whole", "background invalidated",
                               "character at entry", "light 0 100000", "body size indoors", "map button off",
                               "light button on", "world map hidden", "messenger 108", "map button off",
                               "light button on", "world map hidden"}));
}

TEST_F(PlaceEntry, AnOutdoorPlaceStartsItsViewAtOnce)
{
    scene.month = 7;
    EnterOutside("0000100000", 4340, -2980, 130, 90, 0);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{
                               "frame: whole", "music stopped", "main window shown", "editor hidden", "portal 0",
                               "start 4340 -2980 130 90", "ask environment", "weather 1", "season 10", "title Tarvo",
                               "ask staff", "jail reasons", "place name Lake", "world 20 0000100000", "ask appearance",
                               "local character 2 1", "trace ### y_create_local_character...skin = 1\n",
                               "view started", "frame: whole", "background invalidated", "character at entry",
                               "light 10000000 60000000", "body size outdoors", "music -1", "fog"}));
    // Its loaded signal only sets the buttons.
    scene.calls.clear();
    scene.messenger = true;
    OnPortalLoaded();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"messenger 107", "map button on", "light button off",
                                                     "environment box hidden"}));
}

TEST_F(PlaceEntry, TheSeasonFollowsTheMonth)
{
    const int seasons[13] = {0, 4, 4, 0, 0, 0, 1, 1, 2, 3, 3, 3, 4};
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(SeasonOfMonth(month), seasons[month]) << month;
    for (int month : {5, 7, 8, 10, 1}) {
        scene.calls.clear();
        scene.month = month;
        EnterOutside("0000100000", 0, 0, 0, 0, 0);
        const std::string season = "season " + std::to_string(seasons[month] * 10);
        EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(), season), scene.calls.end()) << month;
    }
}

TEST_F(PlaceEntry, SomeRoomsShowAFixedEnvironmentKind)
{
    struct Case {
        DWORD world;
        LONG kind;
    };
    for (const Case& c : {Case{19999, 2}, Case{20000, 3}, Case{39998, 3}, Case{39999, 2}, Case{40000, 4}, Case{40001, 2}}) {
        EXPECT_EQ(RoomEnvironmentKind(c.world, 2), c.kind) << c.world;
        scene.calls.clear();
        scene.env.world = c.world;
        EnterRoom("0000012345", 0);
        const std::string box = "environment box bob " + std::to_string(c.kind) + " 7 4 16 32 48 5";
        EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(), box), scene.calls.end()) << c.world;
    }
    // Music 0 lets the place choose.
    scene.calls.clear();
    scene.env.music = 0;
    EnterRoom("0000012345", 0);
    EXPECT_EQ(scene.calls[scene.calls.size() - 2], "music -1");
}

TEST_F(PlaceEntry, AnOwnerJoinsAnEmptyStaffListOfHisRoom)
{
    struct Case {
        const char* what;
        const char* user;
        std::vector<std::pair<CString, LONG>> staff;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the owner, nobody listed", "bob", {}, {"bob"}},
        {"a visitor, nobody listed", "alice", {}, {}},
        {"the owner's name in another case", "Bob", {}, {}},
        {"the owner, staff listed", "bob", {{"carol", 1}}, {"carol"}},
    };
    for (const Case& c : cases) {
        scene.user = c.user;
        scene.staff = c.staff;
        EnterRoom("0000012345", 0);
        std::vector<std::string> names;
        for (const auto& [name, value] : GetGameContext()->roomStaff) names.push_back(name.str());
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(PlaceEntry, EachCallsFailure)
{
    struct Case {
        const char* what;
        bool outdoors;
        std::function<void(EntryScene&)> breakIt;
        std::vector<std::string> boxes;
        bool lost;              // the game ends
        const char* lastStep;   // the last step that still happened
    };
    const Case cases[] = {
        {"environment not reaching the server", false, [](EntryScene& s) { s.envReaches = false; },
         {"There is some problem with server connection.."}, true, "ask environment"},
        {"environment refused", true, [](EntryScene& s) { s.env.ok = false; },
         {"There is some problem with server connection.."}, true, "ask environment"},
        {"appearance refused", false, [](EntryScene& s) { s.appearanceResult = 1; },
         {"GetLocalPlayerAppearance Has Some Problem...in second triall\r\n",
          "There is some problem with server connection.."},
         true, "ask appearance"},
        {"owner refused", false, [](EntryScene& s) { s.ownerOk = false; }, {"GetPortalOwner has problem...\r\n"}, false,
         "fog"},
        {"room staff failing", false, [](EntryScene& s) { s.staffReaches = false; },
         {"GetRoomStaffInfo rpc error, or not success = 0\r\n"}, false, "ask staff"},
        {"outdoor staff failing", true, [](EntryScene& s) { s.staffReaches = false; },
         {"GetRoomStaffInfo rpc error, or not success = 0\r\n"}, false, "ask staff"},
    };
    for (const Case& c : cases) {
        EntryScene broken;
        RecordingNotices boxes;
        c.breakIt(broken);
        bool lost = false;
        try {
            if (c.outdoors)
                EnterOutside("0000100000", 0, 0, 0, 0, 0);
            else
                EnterRoom("0000012345", 0);
        } catch (const CKWException& e) {
            lost = true;
            EXPECT_STREQ(e.what(), "Server Connection Error !!! ") << c.what;
        }
        EXPECT_EQ(lost, c.lost) << c.what;
        std::vector<std::string> texts;
        for (const auto& n : boxes.notices) texts.push_back(n.text);
        EXPECT_EQ(texts, c.boxes) << c.what;
        // What the failure stops: nothing after the step, except the lost connection's
        // own closing.
        std::vector<std::string> steps;
        for (const std::string& s : broken.calls)
            if (s != "window destroyed" && s != "client stopped") steps.push_back(s);
        ASSERT_FALSE(steps.empty()) << c.what;
        EXPECT_EQ(steps.back(), c.lastStep) << c.what;
        if (c.lost) {
            EXPECT_EQ(broken.calls.back(), "client stopped") << c.what;
        }
    }
}

TEST_F(PlaceEntry, TheWarpToWhereTheUserStandsAndTheCharacterEditor)
{
    scene.worldCode = 123456789;
    scene.position = {-12.7f, 3000.9f, 130};
    QueueWarpToCurrentPosition();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"can warp 0 0123400000", "queue warp 0123400000 -12 3000 130 0"}));
    scene.calls.clear();
    OpenCharacterEditor();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"music stopped", "main window hidden", "dialogs hidden",
                                                     "editor shown", "fog black", "frame: interface"}));
}

} // namespace
