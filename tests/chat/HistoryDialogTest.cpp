// The chat history dialog over a real store in a throw-away folder, drawn through the
// recording table. Rows are one 13-pixel line each unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatFakes.h"
#include "Recorder.h"
#include "TempAppFolders.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXMemoList.h"
#include "chat/MemoBox.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"

namespace {

class HistoryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.topBarBottom = 37;
        platform::SetClock(&clock);
        rec::InstallRecordingTable();
        ASSERT_TRUE(store.OpenIn(folders.Root(), chat::kChatHistoryName));
        font = new FXFont(&app, "x", 12);
        dialog = new FXChattingHistoryDialog(&app, FXDialogSkin{}, FXChattingHistoryPictures{}, store, host);
        dialog->getList()->setFont(font);
        app.create();
    }
    void TearDown() override
    {
        delete font;
        platform::SetClock(nullptr);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        const FXMemoList* l = dialog->getList();
        for (FXint i = 0; i < l->getNumItems(); ++i) rows.push_back(l->getItemText(i));
        return rows;
    }
    std::vector<FXColor> Colours() const
    {
        std::vector<FXColor> colours;
        const FXMemoList* l = dialog->getList();
        for (FXint i = 0; i < l->getNumItems(); ++i)
            colours.push_back(static_cast<const SorvikListMemoItem*>(l->getItem(i))->getRowColor());
        return colours;
    }
    void AddNumbered(int from, int to)
    {
        for (int i = from; i <= to; ++i) dialog->AddLine("Amy", "line " + std::to_string(i), std::nullopt);
    }
    platform::FakeClock clock{0};
    TempAppFolders folders;
    chat::UMemoBox store;
    chatfake::HistoryHost host;
    FXApp app{"", "Default"};
    FXFont* font = nullptr;
    FXChattingHistoryDialog* dialog = nullptr;
};

} // namespace

TEST_F(HistoryDialogTest, EmptyHistoryShowsNothingThenTheNextLineAtOnce)
{
    dialog->show();
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ(Rows(), std::vector<std::string>{});
    // The first showing opens just below the top bar.
    EXPECT_EQ((std::vector<FXint>{dialog->getX(), dialog->getY(), dialog->getWidth(), dialog->getHeight()}),
              (std::vector<FXint>{0, 37, 284, 221}));

    dialog->AddLine("Bob", "hello", std::nullopt);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Bob : hello"});
    EXPECT_TRUE(dialog->isCurrent());
    // The line went into the store with the time now.
    const auto record = store.GetRecord(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->time, 1100000000);
    EXPECT_EQ(record->text, "hello");
}

TEST_F(HistoryDialogTest, RowColoursFollowTheRuleTable)
{
    struct Case {
        const char* sender;
        std::optional<std::string> tag;
        FXColor colour;
    };
    const Case cases[] = {
        {"!system", std::nullopt, 0xFFE28F70}, {"!system", chat::kPartyTag, 0xFFE28F70}, // a notice stays a notice
        {"Amy", chat::kPartyTag, 0xFFC72EC7},  {"Me", chat::kPartyTag, 0xFFC72EC7}, // a party line before one's own
        {"Me", std::nullopt, 0xFF2E502E},      {"Amy", std::nullopt, 0xFF0358AA},
        {"me", std::nullopt, 0xFF0358AA}, // names compare exactly
    };
    std::vector<FXColor> want;
    for (const Case& c : cases) {
        dialog->AddLine(c.sender, "x", c.tag);
        want.push_back(c.colour);
    }
    dialog->show();
    EXPECT_EQ(Colours(), want);
    EXPECT_EQ(Rows()[0], "x");
    EXPECT_EQ(Rows()[2], "Amy : x");
}

TEST_F(HistoryDialogTest, KeepsAbout3200PixelsAndDroppedRowsStayDropped)
{
    // 247 rows of 13 pixels reach 3200 (3211): a showing loads records 54 to 300.
    AddNumbered(1, 300);
    dialog->show();
    EXPECT_EQ(dialog->getList()->getNumItems(), 247);
    EXPECT_EQ(dialog->firstRecord(), 54);
    EXPECT_EQ(Rows().front(), "Amy : line 54");
    EXPECT_EQ(Rows().back(), "Amy : line 300");
    EXPECT_EQ(dialog->rowsHeight(), 247 * 13);
    // Shown scrolled to the end.
    FXMemoList* l = dialog->getList();
    EXPECT_EQ(l->scrollPosition(), l->getContentHeight() - l->getViewportHeight());

    // A new line while shown: appended, then rows leave the top until under 3200.
    AddNumbered(301, 301);
    EXPECT_EQ(Rows().back(), "Amy : line 301");
    EXPECT_EQ(Rows().front(), "Amy : line 56");
    EXPECT_EQ(dialog->firstRecord(), 56);
    EXPECT_EQ(dialog->rowsHeight(), 246 * 13);

    // Hidden: emptied. Shown again: the dropped records do not come back.
    dialog->hide();
    EXPECT_EQ(l->getNumItems(), 0);
    EXPECT_FALSE(dialog->isFilled());
    dialog->show();
    EXPECT_EQ(Rows().front(), "Amy : line 56");
    EXPECT_EQ(Rows().back(), "Amy : line 301");
}

TEST_F(HistoryDialogTest, ALineTheStoreRefusesLeavesTheRowsAsTheyWere)
{
    AddNumbered(1, 2);
    dialog->show();
    // Larger than the store takes: not stored, so not shown, and the newest stored
    // line is not shown a second time in its place.
    dialog->AddLine("Amy", std::string(static_cast<size_t>(chat::kMaxMemoDataBytes / 4) + 1, 'x'), std::nullopt);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Amy : line 1", "Amy : line 2"}));
    EXPECT_EQ(dialog->recordCount(), 2);
    AddNumbered(3, 3);
    EXPECT_EQ(Rows().back(), "Amy : line 3");
    EXPECT_EQ(dialog->getList()->getNumItems(), 3);
}

TEST_F(HistoryDialogTest, TallRowsCountByTheirHeight)
{
    // 3 lines a row: 39 pixels; 83 rows reach 3237.
    for (int i = 0; i < 100; ++i) dialog->AddLine("!system", "a\nb\nc", std::nullopt);
    dialog->show();
    EXPECT_EQ(dialog->getList()->getNumItems(), 83);
    EXPECT_EQ(dialog->firstRecord(), 18);
}

// A notice taller than the kept height alone (a 60 KB text: some 1,500 lines) is
// shown whether it is read at a showing or arrives while the dialog is shown: the
// rows above it go, the newest row always stays, in view at its end.
TEST_F(HistoryDialogTest, ANoticeTallerThanTheKeptHeightStaysShown)
{
    const std::string notice(60 * 1024, 'n');
    const FXint noticeHeight = (60 * 1024 + 39) / 40 * 13; // 40 bytes a line of 13 pixels
    AddNumbered(1, 3);
    dialog->AddLine("!system", notice, std::nullopt);
    dialog->show();
    EXPECT_EQ(Rows(), std::vector<std::string>{notice});
    EXPECT_EQ(dialog->rowsHeight(), noticeHeight);

    AddNumbered(5, 5);
    dialog->AddLine("!system", notice + "2", std::nullopt);
    EXPECT_EQ(Rows(), std::vector<std::string>{notice + "2"});
    EXPECT_EQ(dialog->firstRecord(), 6);
    FXMemoList* l = dialog->getList();
    EXPECT_EQ(l->scrollPosition(), l->getContentHeight() - l->getViewportHeight());
    AddNumbered(7, 7);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Amy : line 7"});
}

TEST_F(HistoryDialogTest, ShowingAgainDoesNotRebuildAndKeepsThePlace)
{
    AddNumbered(1, 3);
    dialog->show();
    const FXListItem* top = dialog->getList()->getItem(0);
    dialog->show();
    EXPECT_EQ(dialog->getList()->getItem(0), top);
    EXPECT_EQ(dialog->getList()->getNumItems(), 3);

    // Moved by the user, hidden, shown: where it was left.
    dialog->move(50, 60);
    dialog->hide();
    dialog->show();
    EXPECT_EQ((std::vector<FXint>{dialog->getX(), dialog->getY()}), (std::vector<FXint>{50, 60}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Amy : line 1", "Amy : line 2", "Amy : line 3"}));

    // Lines while hidden are read at the next showing.
    dialog->hide();
    AddNumbered(4, 4);
    EXPECT_EQ(dialog->getList()->getNumItems(), 0);
    dialog->show();
    EXPECT_EQ(Rows().back(), "Amy : line 4");
}
