// The fishing log against the stand-in server's catch rankings: a fetch per tab
// change, three rows of what the server lists, and rows cleared when it lists less.
#include <algorithm>

#include "FishBoxFixture.h"
#include "hobby/FXFishLogBox.h"

namespace fishtest {
namespace {

class FishLogTest : public FishBoxTest {
protected:
    void SetUp() override
    {
        FishBoxTest::SetUp();
        log = new FXFishLogBox(&h->App(), *host, FXDialogSkin{});
        h->App().create();
    }
    void TearDown() override
    {
        delete log;
        FishBoxTest::TearDown();
    }
    Words Column(FXLabel* (FXFishLogBox::*label)(int) const) const
    {
        Words out;
        for (int r = 0; r < FXFishLogBox::kRows; ++r) out.push_back((log->*label)(r)->getText());
        return out;
    }
    // A click on the tab's button.
    void Tab(FXuint id)
    {
        EXPECT_TRUE(h->Click(log, id)) << "no tab " << id << " to click";
        h->Pump();
    }
    size_t Fetches() const { return h->Received(10215).size() + h->Received(10217).size() + h->Received(10219).size(); }
    FXFishLogBox* log = nullptr;
};

TEST_F(FishLogTest, AnEmptyRankingClearsTheRows)
{
    log->show();
    EXPECT_EQ(h->Received(10215).size(), 1u);
    EXPECT_EQ(Column(&FXFishLogBox::MeasureLabel), (Words{"", "", ""}));
    EXPECT_EQ(Column(&FXFishLogBox::NameLabel), (Words{"", "", ""}));
    const Words drawn = h->Drawn(log);
    // Without a picture a row shows a dark square.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "fore(FF081852)"), 3);
}

TEST_F(FishLogTest, EachTabFetchesOnceAndShowsItsFirstThree)
{
    // Five catches of the user's; fish 9 has no template.
    for (float length : {10.0f, 50.0f, 30.0f, 70.0f}) ASSERT_TRUE(steps->KeepCatch(3, length, 0));
    ASSERT_TRUE(steps->KeepCatch(9, 60.0f, 0));
    log->show();
    EXPECT_EQ(log->CurrentTab(), FXFishLogBox::kLongest);
    EXPECT_EQ(Column(&FXFishLogBox::MeasureLabel), (Words{"70.0cm", "60.0cm", "50.0cm"}));
    EXPECT_EQ(Column(&FXFishLogBox::NameLabel), (Words{"Carp", "", "Carp"}));
    EXPECT_EQ(Column(&FXFishLogBox::HolderLabel), (Words{"player", "player", "player"}));
    EXPECT_NE(log->RowIcon(0), nullptr);
    EXPECT_EQ(log->RowIcon(1), nullptr);
    // The shown tab again fetches nothing; a show while it stands there neither.
    Tab(FXFishLogBox::ID_LONGEST);
    log->show();
    EXPECT_EQ(Fetches(), 1u);

    struct Case {
        FXuint tab;
        DWORD call;
        Words measures;
    };
    const Case cases[] = {
        {FXFishLogBox::ID_DEAREST, 10217, {"70 Gold", "60 Gold", "50 Gold"}}, // a gold piece a centimetre
        {FXFishLogBox::ID_MOST, 10219, {"5 fish", "", ""}},                   // one holder
        {FXFishLogBox::ID_LONGEST, 10215, {"70.0cm", "60.0cm", "50.0cm"}},
    };
    for (const Case& c : cases) {
        const size_t before = h->Received(c.call).size();
        Tab(c.tab);
        EXPECT_EQ(h->Received(c.call).size(), before + 1) << c.call;
        EXPECT_EQ(Column(&FXFishLogBox::MeasureLabel), c.measures) << c.call;
    }
    EXPECT_EQ(log->HolderLabel(0)->getText(), "player");
    // Hidden and shown again: the longest fishes are fetched again.
    log->hide();
    log->show();
    EXPECT_EQ(h->Received(10215).size(), 3u);
}

TEST_F(FishLogTest, TheBoxDrawsTheMarkerOnTheCurrentTab)
{
    log->show();
    Tab(FXFishLogBox::ID_MOST);
    const Words drawn = h->Drawn(log);
    const FXIcon* marker = Picture("fishlogbox_sel");
    const std::string at = "sprite(176,22," + std::to_string(marker->getWidth()) + "," +
                           std::to_string(marker->getHeight()) + "," + std::to_string(marker->getMode()) + "," +
                           std::to_string(marker->getTexture()) + ")";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), at), 1);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "text(159,28,Most)"), drawn.end());
}

} // namespace
} // namespace fishtest
