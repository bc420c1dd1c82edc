// The inventory box drawn by the software renderer, against a reviewed reference.
#include <filesystem>

#include "ItemBoxFixture.h"

namespace inventorytest {
namespace {

class ItemBoxFrameTest : public ItemBoxTest {
protected:
    bool Renderer() const override { return true; }
};

TEST_F(ItemBoxFrameTest, TheBoxWithWornDressGoldAndASelectedRowLooksAsReviewed)
{
    box->show();
    for (LONG id : {kPlain, kTarot, Dress(6), kPlain}) Hold(id);
    box->OnItemChanged(kMoney, 2500, 77, -1, 0);
    CYItemObject* hat = CloneItemById(kHat);
    game->slots[5] = hat;
    box->SetWornItem(FXItemBox::KindOfItem(hat), hat);
    box->UpdateCount();
    Select(0, 1);
    h->Pump();
    const rhmtest::RgbImage frame = h->Frame(box->getX(), box->getY(), box->getWidth(), box->getHeight());
    EXPECT_TRUE(rhmtest::MatchesReference(frame, std::filesystem::path(RHM_INVENTORY_GOLDEN) / "inventory_box.png"));
}

} // namespace
} // namespace inventorytest
