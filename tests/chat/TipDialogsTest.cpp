// The beginner and level-up tips over a recording host; pictures come from a loader
// that names them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlayerInput.h"
#include "Recorder.h"
#include "chat/FXTipDialogs.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "widgets/WidgetPictures.h"

namespace {

// The picture loader is a plain function without a context argument, so it finds the running
// test's map through this pointer.
std::map<std::string, std::unique_ptr<FXIcon>>* g_pictures = nullptr;

// Makes one small icon per name and hands out the same one on later requests. The map owns it, and
// the name set on it lets a test tell which picture a dialog asked for.
FXIcon* Named(const char* name, bool)
{
    auto& p = (*g_pictures)[name];
    if (!p) {
        p = std::make_unique<FXIcon>(nullptr, 0, 4, 4);
        p->setName(name);
    }
    return p.get();
}

class FakeTipHost : public chat::ITipHost {
public:
    std::string UiString(int n) override
    {
        // The one string used as a format. The others return their own number, so a pane that
        // reads "#1080" shows which string was looked up.
        if (n == 1071) return "%s reached level %d";
        return "#" + std::to_string(n);
    }
    bool MainWindowExists() override { return true; }
    bool HasLocalUser() override { return true; }
    int AvatarBody() override { return body; }
    int AvatarLevel() override { return level; }
    std::string AvatarName() override { return "amy"; }
    std::string AvatarNickname() override { return "Amy"; }
    void ConfirmLevelUpTip() override { log.push_back("confirm"); }
    void OpenWebPanel(int page, const std::vector<std::string>& texts) override
    {
        std::string line = "web " + std::to_string(page);
        for (const std::string& t : texts) line += " " + t;
        log.push_back(line);
    }
    int body = 0, level = 12;
    std::vector<std::string> log;
};

class TipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec::InstallRecordingTable();
        g_pictures = &pictures;
        // Set before the dialog is built, so that pictures requested during its construction come
        // from the fake loader too.
        SetWidgetPictureLoader(Named);
        levelUp = new FXLevelUpTipDialog(&app, host);
    }
    void TearDown() override
    {
        // The map ends with the fixture, so the loader and the pointer to the map must not stay
        // set for the next test.
        SetWidgetPictureLoader(nullptr);
        g_pictures = nullptr;
    }
    // The fixed draw replaces a random number, which makes the choice of the tip set repeatable.
    // create runs after the dialog is built, so that the new window is included.
    FXBeginerTipDialog* Beginner(int draw)
    {
        auto* d = new FXBeginerTipDialog(&app, host, levelUp, [draw] { return draw; });
        app.create();
        return d;
    }
    // A click on the dialog's button of that id; false when it has none on the screen.
    bool Click(FXWindow* w, FXuint id) { return input.Click(w, id); }

    // Declared before app and so destroyed after it: the icons are still there while the
    // application takes down its windows.
    std::map<std::string, std::unique_ptr<FXIcon>> pictures;
    FXApp app{"", "Default"};
    dialogtest::PlayerInput input{app};
    FakeTipHost host;
    FXLevelUpTipDialog* levelUp = nullptr;
};

} // namespace

TEST(TipNumbers, SetsThresholdsAndStringNumbers)
{
    // The draw range 0 to 32767 is split in half: 16383 is the last draw for set 0 and 16384 the
    // first for set 1.
    const std::pair<int, int> draws[] = {{0, 0}, {16383, 0}, {16384, 1}, {32766, 1}, {32767, 1}};
    for (const auto& [draw, set] : draws) EXPECT_EQ(chat::BeginnerTipSet(draw), set) << draw;
    // A level falls back to the nearest threshold at or below it, so 27 gives 20 and 70 gives 68.
    // Below 10, negative levels included, the result is 5, and from 71 on it stays 71.
    const std::pair<int, int> levels[] = {{-3, 5},  {0, 5},   {9, 5},   {10, 10}, {27, 20},
                                          {28, 28}, {70, 68}, {71, 71}, {500, 71}};
    for (const auto& [level, threshold] : levels) EXPECT_EQ(chat::LevelUpThreshold(level), threshold) << level;
    // Base, plus the step times the body, plus the level: 1170 + 99 x 1 + 12 = 1281. A sum that
    // overflows or comes out negative gives -1, as the next two checks show.
    EXPECT_EQ(chat::TipStringNumber(1170, 99, 1, 12), 1281);
    EXPECT_EQ(chat::TipStringNumber(1071, 0, 0, 0x7FFFFFFF), -1);
    EXPECT_EQ(chat::TipStringNumber(1071, 0, 0, -2000), -1);
}

TEST_F(TipTest, TheBeginnerTipClosesOnlyOnItsLastPageAndOpensTheLevelUpTip)
{
    FXBeginerTipDialog* tip = Beginner(40000 / 2); // set 1: four pages
    ASSERT_EQ(tip->GetSet(), 1);
    EXPECT_EQ(tip->GetPageLabel(), "1 / 4");
    EXPECT_EQ(tip->GetPagePicture()->getName(), "beginnertip10");
    tip->show();
    EXPECT_FALSE(Click(tip, FXBeginerTipDialog::ID_CLOSE)); // only the last page has one
    EXPECT_TRUE(tip->shown());
    Click(tip, FXBeginerTipDialog::ID_PREV); // the first page: nowhere to go
    EXPECT_EQ(tip->GetPage(), 0);
    // Three clicks lead from page 1 to page 4. The other two find no button and change nothing, so
    // their results are not checked.
    for (int i = 0; i < 5; ++i) Click(tip, FXBeginerTipDialog::ID_NEXT); // gone on the last page
    EXPECT_EQ(tip->GetPageLabel(), "4 / 4");
    EXPECT_EQ(tip->GetPagePicture()->getName(), "beginnertip13");
    EXPECT_TRUE(tip->GetButton(FXBeginerTipDialog::ID_CLOSE)->shown());
    EXPECT_FALSE(tip->GetButton(FXBeginerTipDialog::ID_NEXT)->shown());
    EXPECT_TRUE(Click(tip, FXBeginerTipDialog::ID_PREV));
    EXPECT_FALSE(tip->GetButton(FXBeginerTipDialog::ID_CLOSE)->shown());
    EXPECT_TRUE(Click(tip, FXBeginerTipDialog::ID_NEXT));
    EXPECT_TRUE(Click(tip, FXBeginerTipDialog::ID_CLOSE));
    EXPECT_FALSE(tip->shown());
    // Closing goes back to the first page, so the tip starts from the beginning when it is shown
    // again.
    EXPECT_EQ(tip->GetPageLabel(), "1 / 4");
    EXPECT_TRUE(tip->GetButton(FXBeginerTipDialog::ID_NEXT)->shown());
    // Closing it opened the level-up tip at the avatar's level.
    EXPECT_TRUE(levelUp->shown());
    EXPECT_EQ(levelUp->GetLevel(), 12);
    EXPECT_EQ(Beginner(0)->GetPageLabel(), "1 / 5");
}

TEST_F(TipTest, TheLevelUpTipShowsTheLevelsPictureAndTextsAndConfirmsAboveLevelZero)
{
    app.create();
    // The picture name ends in the body followed by the threshold, without padding: body 1 at
    // level 70 gives 1 and 68, so "168". The texts use the level itself: 1071 + 70 = 1141, and
    // 1170 + 99 + 70 = 1339 for body 1.
    const struct {
        int body, level;
        const char* picture;
        std::string b, c;
    } cases[] = {
        {0, 9, "leveluptip_left05", "#1080", "#1179"},
        {1, 10, "leveluptip_left110", "#1081", "#1279"},
        {1, 70, "leveluptip_left168", "#1141", "#1339"},
        {0, 71, "leveluptip_left071", "#1142", "#1241"},
    };
    for (const auto& c : cases) {
        host.body = c.body;
        levelUp->SetLevel(c.level);
        levelUp->show();
        EXPECT_EQ(levelUp->GetSex(), c.body);
        ASSERT_NE(levelUp->GetPicture(), nullptr);
        EXPECT_EQ(levelUp->GetPicture()->getName(), c.picture) << c.level;
        // The first pane uses the nickname and the real level, not the threshold that chose the
        // picture.
        EXPECT_EQ(levelUp->GetPaneText(0), "Amy reached level " + std::to_string(c.level));
        EXPECT_EQ(levelUp->GetPaneText(1), c.b);
        EXPECT_EQ(levelUp->GetPaneText(2), c.c);
        EXPECT_TRUE(Click(levelUp, FXLevelUpTipDialog::ID_CLOSE));
        EXPECT_FALSE(levelUp->shown());
    }
    // Level 0 still has a picture, that of threshold 5, but adds no confirmation: the four in the
    // log belong to the four cases above. The detail button passes the avatar's name and not the
    // nickname.
    levelUp->SetLevel(0);
    levelUp->show();
    EXPECT_EQ(levelUp->GetPicture()->getName(), "leveluptip_left05");
    EXPECT_TRUE(Click(levelUp, FXLevelUpTipDialog::ID_DETAIL));
    levelUp->hide();
    EXPECT_EQ(host.log, (std::vector<std::string>{"confirm", "confirm", "confirm", "confirm", "web 2 10201 amy 0"}));
}
