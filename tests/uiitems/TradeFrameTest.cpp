// The open trade window: what it draws (the recording table) and how it looks (the
// software renderer, against a reviewed reference).
#include <algorithm>
#include <filesystem>

#include "TradeFixture.h"
#include "app/UiFormat.h"

namespace inventorytest {
namespace {

// Fills a trade window with known rows and checks it in three ways: the texts drawn, the picture
// of the window, and where the partner's notice stands. Each test calls Fill first, which drives
// both sides through the server and returns once the partner's rows have come. The Renderer
// override chooses the harness's mode, so one Fill serves both the text test and the picture
// tests.
class TradeFrameTest : public TradeTest {
protected:
    bool Renderer() const override { return true; }
    void Fill()
    {
        OpenTrade();
        OfferRow("Lantern");
        OfferGold("120");
        ASSERT_EQ(peer.Offer(ItemOf("friend", Dress(5)), 1), FXDealBox::kOfferAccepted);
        ASSERT_EQ(peer.Offer(ObjectIdValue(h->Server().Places().PurseOf(Friend())), 50), FXDealBox::kOfferAccepted);
        // The partner's offers arrive by replication, so the pass has to run again on each try
        // until both the dress and the gold have become rows.
        ASSERT_TRUE(h->PumpUntil([&] {
            PartnerPass();
            return PartnerRows().size() == 2;
        }));
        ASSERT_TRUE(h->ClickRow(deal->list(FXDealBox::kMine), 0));
        h->Pump();
    }
};

class TradeDrawingTest : public TradeFrameTest {
protected:
    bool Renderer() const override { return false; }
};

TEST_F(TradeDrawingTest, AnOpenTradeDrawsBothSidesTheirGoldAndTheMessage)
{
    Fill();
    const std::vector<std::string> drawn = h->DrawnTree(deal);
    auto drew = [&](const std::string& text) {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // Both headers, the gold of each side as Fill offered it (120 and 50), and the greeting 56,
    // which the offers must not replace.
    for (const std::string& text :
         {FormatUiTextOrValues(GetUiString(336), {"Me"}), FormatUiTextOrValues(GetUiString(336), {"Friend"}),
          FormatUiTextOrValues(GetUiString(742), {120}), FormatUiTextOrValues(GetUiString(742), {50}),
          std::string(GetUiString(56)), std::string("Lantern")})
        EXPECT_TRUE(drew(text)) << text;
}

TEST_F(TradeFrameTest, AnOpenTradeLooksAsReviewed)
{
    Fill();
    const rhmtest::RgbImage frame = h->Frame(deal->getX(), deal->getY(), deal->getWidth(), deal->getHeight());
    EXPECT_TRUE(rhmtest::MatchesReference(frame, std::filesystem::path(RHM_INVENTORY_GOLDEN) / "trade_box.png"));
}

// The partner's confirmation stands as a notice beside the trade window, never over
// its buttons, which the user needs within the deadline.
TEST_F(TradeFrameTest, ThePartnersConfirmationStandsClearOfTheWindow)
{
    Fill();
    // The call is scripted straight to the client, so the server's store holds no confirmation
    // from the friend.
    Tell(20083, 0);
    ASSERT_NE(box->committedBox, nullptr);
    for (FXTarvoMessageBox* other : OpenMessageBoxes()) {
        if (other == box->committedBox) continue;
        EXPECT_FALSE(other->shown()) << other->GetText();
    }
    h->Pump();
    const FXWindow* notice = box->committedBox;
    // A notice never laid out could have no size and pass the test below for nothing.
    ASSERT_GT(notice->getWidth(), 0);
    ASSERT_GT(notice->getHeight(), 0);
    // One clear side is enough, and touching edges count as apart: a notice at x 100 that is 200
    // wide ends where a window at x 300 begins.
    const bool apart =
        notice->getX() + notice->getWidth() <= deal->getX() || deal->getX() + deal->getWidth() <= notice->getX() ||
        notice->getY() + notice->getHeight() <= deal->getY() || deal->getY() + deal->getHeight() <= notice->getY();
    EXPECT_TRUE(apart) << notice->getWidth() << "x" << notice->getHeight() << "+" << notice->getX() << "+"
                       << notice->getY();
    EXPECT_TRUE(rhmtest::MatchesReference(h->FrameOf(notice),
                                          std::filesystem::path(RHM_INVENTORY_GOLDEN) / "trade_partner_agreed.png"));
}

} // namespace
} // namespace inventorytest
