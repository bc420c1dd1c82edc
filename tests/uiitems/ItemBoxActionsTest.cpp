// The inventory's actions against the stand-in server: give, sell, tonic, food, the
// trade request and its answer timer, union and repair, the banner.
#include "ItemBoxFixture.h"
#include "app/UiFormat.h"

namespace inventorytest {
namespace {

class ActionsTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        box->show();
    }
};

TEST_F(ActionsTest, RefusalsBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        FXuint id;
        std::function<void()> set;
        int text;
    };
    Hold(kBound);
    const Case cases[] = {
        {"give while waiting", FXItemBox::ID_GIVE, [&] { game->SetWaiting(true); }, 39},
        {"give at a low level", FXItemBox::ID_GIVE, [&] { game->level = 4; }, 1045},
        {"give without a target", FXItemBox::ID_GIVE, [&] { box->list(0)->setCurrentItem(-1); }, 45},
        {"sell while waiting", FXItemBox::ID_SELL, [&] { game->SetWaiting(true); }, 39},
        {"sell during a request", FXItemBox::ID_SELL, [&] { box->tradePartner.machineId = 9; }, 52},
        {"trade twice", FXItemBox::ID_TRADE, [&] { box->tradePartner.machineId = 9; }, 52},
        {"trade without a partner", FXItemBox::ID_TRADE, [] {}, 61},
        {"union while waiting", FXItemBox::ID_UNION, [&] { game->SetWaiting(true); }, 39},
        {"repair while waiting", FXItemBox::ID_REPAIR, [&] { game->SetWaiting(true); }, 39},
    };
    for (const Case& c : cases) {
        DeleteAllMessageBoxes();
        game->SetWaiting(false);
        game->level = 10;
        box->tradePartner = {};
        box->list(0)->setCurrentItem(0);
        c.set();
        box->handle(box, FXSEL(SEL_COMMAND, c.id), nullptr);
        EXPECT_EQ(LastBox(), GetUiString(c.text)) << c.what;
    }
    EXPECT_TRUE(h->Received(10169).empty());
    EXPECT_TRUE(h->Received(10171).empty());
}

} // namespace
} // namespace inventorytest
