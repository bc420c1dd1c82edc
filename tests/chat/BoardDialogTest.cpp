// The official board over a fake server, drawn through the recording table; the
// application's font is the toolkit's fixed one (6 pixels a byte).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "PlayerInput.h"
#include "Recorder.h"
#include "chat/FXOfficialBBDialog.h"
#include "chat/FitText.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"
#include "widgets/FXTableList.h"

namespace {

// Exercises the official board dialog with a server made of a map, so a test decides which article
// numbers exist and sees which were asked for. Clicks go in through the player input helper, and
// painting is read back as text lines from the recording table. The latest announced article
// number is global state: SetUp and TearDown both set it to -1, and a test that wants articles
// sets it before ShowArticle.
class FakeBoard : public chat::IOfficialBBCalls {
public:
    bool GetArticle(int number, chat::OfficialArticle& out) override
    {
        // Logged before the lookup, so refused requests show up in the list as well.
        asked.push_back(number);
        const auto it = articles.find(number);
        // A number that is not in the map is a refusal, and the caller's article is left
        // untouched.
        if (it == articles.end()) return false;
        out = it->second;
        return true;
    }
    std::map<int, chat::OfficialArticle> articles;
    std::vector<int> asked;
};

chat::OfficialArticle Article(int year, int month, int day, const std::string& title, const std::string& body)
{
    return chat::OfficialArticle{COleDateTime(year, month, day, 0, 0, 0), title, body};
}

class BoardDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the dialog is built, so that its drawing goes to the recorder from the
        // start.
        rec::InstallRecordingTable();
        chat::SetLatestOfficialArticle(-1);
        board.articles[12] = Article(2026, 5, 6, "Twelfth", "Body of twelve");
        // Number 11 is left out on purpose: stepping back from 12 meets a refusal.
        board.articles[10] = Article(2025, 11, 30, "Tenth", "Body of ten");
        dialog = new FXOfficialBBDialog(&app, board, [this] { ++hidden; });
        app.create();
    }
    void TearDown() override { chat::SetLatestOfficialArticle(-1); }
    std::vector<std::string> Painted()
    {
        // Drops what was recorded earlier, so the result holds one paint and nothing from the
        // set-up.
        rec::Clear();
        dialog->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
        return rec::Only({"fill(", "text(", "round(", "fore("});
    }

    // A click on the dialog's button of that id.
    void Click(FXuint id) { EXPECT_TRUE(input.Click(dialog, id)) << id; }

    // Declared before the input helper, which is constructed with it.
    FXApp app{"", "Default"};
    dialogtest::PlayerInput input{app};
    FakeBoard board;
    FXOfficialBBDialog* dialog = nullptr;
    int hidden = 0;
};

} // namespace

// The cut is twice the width divided by the average character width, less the suffix length. For
// 203 pixels and an average of 10 that is 40 - 3 = 37 bytes, followed by the dots.
TEST(FitTextToWidth, CutsByTwiceTheWidthInAverageCharactersLessTheSuffix)
{
    // Built by appending (GCC 12 misreads the bounds of a concatenation of temporaries).
    std::string dbcs(36, 'a');
    // The two-byte character fills bytes 36 and 37, so a cut at 37 would split it; the expected
    // text steps back to 36 bytes.
    dbcs.append("\xB0\xA1").append(10, 'b');
    const struct {
        const char* what;
        std::string text;
        // The given text width decides whether to cut at all, not the byte count: 20 bytes said to
        // be 500 wide lose nothing yet still get the dots. An average of 0 is taken as 1, so a
        // width of 2 leaves 4 - 3 = 1 byte, and a negative result leaves the dots alone.
        int textWidth, average, width;
        std::string fitted;
    } cases[] = {
        {"fits", "abc", 18, 6, 203, "abc"},
        {"cut", std::string(50, 'a'), 500, 10, 203, std::string(37, 'a').append("...")},
        {"a two-byte character over the cut", dbcs, 500, 10, 203, std::string(36, 'a').append("...")},
        {"shorter in bytes than the cut", std::string(20, 'a'), 500, 10, 203, std::string(20, 'a').append("...")},
        {"no room at all", "abcdef", 100, 10, 1, "..."},
        {"a font without an average width", "abcdef", 100, 0, 2, "a..."},
        {"empty", "", 0, 6, 203, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chat::FitTextToWidth(c.text, c.textWidth, c.average, c.width, "..."), c.fitted) << c.what;
    EXPECT_EQ(chat::ArticleDateText(COleDateTime(2026, 3, 4, 0, 0, 0)), "[2026-03-04]");
}

TEST_F(BoardDialogTest, TheEmptyBoardShowsAnEmptyArticlePage)
{
    EXPECT_EQ(dialog->GetPage(), FXOfficialBBDialog::kListPage);
    dialog->show();
    // The page changes even though no article is announced; the texts stay empty and the server is
    // not asked.
    dialog->ShowArticle();
    EXPECT_EQ(dialog->GetPage(), FXOfficialBBDialog::kArticlePage);
    EXPECT_EQ(dialog->GetDateText(), "");
    EXPECT_EQ(dialog->GetTitleText(), "");
    EXPECT_EQ(dialog->GetBodyText(), "");
    EXPECT_TRUE(board.asked.empty());
    // Stepping with no article announced stays empty and asks nothing.
    Click(FXOfficialBBDialog::ID_PREV);
    EXPECT_EQ(dialog->GetShownArticle(), -1);
    EXPECT_TRUE(board.asked.empty());
    EXPECT_EQ(dialog->FindUnreadItem(), nullptr);
    dialog->hide();
    // The hide callback given to the dialog's constructor has run exactly once.
    EXPECT_EQ(hidden, 1);
}

TEST_F(BoardDialogTest, StepsKeepTheShownNumberWhenTheServerRefuses)
{
    chat::SetLatestOfficialArticle(12);
    dialog->show();
    dialog->ShowArticle();
    EXPECT_EQ(dialog->GetDateText(), "[2026-05-06]");
    EXPECT_EQ(dialog->GetTitleText(), "Twelfth");
    EXPECT_EQ(dialog->GetBodyText(), "Body of twelve");

    // 11 is refused: 12 stays, and the next press asks for 11 again.
    Click(FXOfficialBBDialog::ID_PREV);
    EXPECT_EQ(dialog->GetShownArticle(), 12);
    EXPECT_EQ(dialog->GetTitleText(), "Twelfth");
    Click(FXOfficialBBDialog::ID_PREV);
    // Added between two presses, so the same request that was refused twice now succeeds, which
    // shows that a refusal is not remembered.
    board.articles[11] = Article(2026, 1, 2, "Eleventh", "Body of eleven");
    Click(FXOfficialBBDialog::ID_PREV);
    EXPECT_EQ(dialog->GetShownArticle(), 11);
    EXPECT_EQ(dialog->GetDateText(), "[2026-01-02]");
    Click(FXOfficialBBDialog::ID_NEXT);
    EXPECT_EQ(dialog->GetShownArticle(), 12);
    // 12 on opening, 11 for three presses of which two were refused, then 12 once more: going
    // forward fetches again instead of reusing the article already seen.
    EXPECT_EQ(board.asked, (std::vector<int>{12, 11, 11, 11, 12}));
}

TEST_F(BoardDialogTest, ALongTitleIsCutWithDotsAndTheArticlePageIsPainted)
{
    // 70 bytes of 6 pixels make 420, well over the 203 available.
    board.articles[12] = Article(2026, 5, 6, std::string(70, 'T'), "body");
    chat::SetLatestOfficialArticle(12);
    dialog->show();
    dialog->ShowArticle();
    // 203 pixels of 6-pixel bytes: twice that, 67 bytes, less the three dots.
    EXPECT_EQ(dialog->GetTitleText(), std::string(64, 'T').append("..."));
    const auto painted = Painted();
    const std::vector<std::string> expected = {
        "fore(FF85B78F)", "fill(9,9,210,18)",
        "fore(FF1155B6)", "text(119,10,[2026-05-06])",
        "fore(FFAFDCB5)", "fill(9,27,210,165)",
        "fore(FF1155B6)", std::string("text(11,34,").append(64, 'T').append("...)"),
        "fore(FF77937C)", "round(12,52,204,136,3)",
    };
    // In this order, after whatever the dialog box itself paints.
    auto at = painted.begin();
    // The search goes on from the previous match, so other calls may lie between but the order
    // must hold. It starts at the match itself, not after it, which is enough because no two
    // neighbouring entries are equal; the repeated text colour is found again further on.
    for (const std::string& e : expected) {
        at = std::find(at, painted.end(), e);
        ASSERT_NE(at, painted.end()) << e;
    }
}

TEST_F(BoardDialogTest, TheListPagePaintsNineBandsAndFindsTheFirstUnreadRow)
{
    dialog->SetPage(FXOfficialBBDialog::kListPage);
    const auto painted = Painted();
    // The bands join without gaps: 27 + 21 = 48, 48 + 17 = 65, 65 + 19 = 84. The last ends at 173
    // + 19 = 192, the same bottom edge as the article page's fill, 27 + 165.
    for (const char* band :
         {"fill(9,27,210,21)", "fill(9,48,210,17)", "fill(9,65,210,19)", "fill(9,84,210,17)", "fill(9,173,210,19)"})
        EXPECT_NE(std::find(painted.begin(), painted.end(), band), painted.end()) << band;

    // The second and third values are the month and day shown below, and the last one tells a read
    // row (1) from an unread one (0). The unread row is appended second, so the search has to pass
    // over a read one.
    const std::uint32_t read[] = {0, 5, 6, 1}, unread[] = {0, 7, 8, 0};
    dialog->GetList()->appendItem(new FXTableItem(std::vector<std::string>{"old news", ""}, 4, read));
    dialog->GetList()->appendItem(new FXTableItem(std::vector<std::string>{"fresh news", ""}, 4, unread));
    ASSERT_NE(dialog->FindUnreadItem(), nullptr);
    EXPECT_EQ(dialog->FindUnreadItem()->getText(0), "fresh news");
    // Opening a row (a double click: the eye button stays hidden) shows its date and
    // title without fetching.
    dialog->show();
    dialog->SetPage(FXOfficialBBDialog::kListPage);
    EXPECT_TRUE(input.ClickTableRow(dialog->GetList(), 1, 1));
    // The final argument of 2 makes this the second click of a double click on the row, which
    // opens it.
    EXPECT_TRUE(input.ClickTableRow(dialog->GetList(), 1, 2));
    // The date comes from the row's own values, so it has no year and pads with blanks, unlike the
    // "[2026-05-06]" form of a fetched article.
    EXPECT_EQ(dialog->GetDateText(), "[ 7- 8]");
    EXPECT_EQ(dialog->GetTitleText(), "fresh news");
    EXPECT_EQ(dialog->GetPage(), FXOfficialBBDialog::kArticlePage);
    EXPECT_TRUE(board.asked.empty());
}
