// The inventory box drawn by the software renderer, against a reviewed reference.
#include <algorithm>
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

// A chosen wear place is ringed, and what is worn there stays in sight inside the ring.
TEST_F(ItemBoxFrameTest, AChosenWearPlaceShowsWhatIsWornThroughItsRing)
{
    box->show();
    CYItemObject* hat = CloneItemById(kHat);
    game->slots[5] = hat;
    const int place = FXItemBox::KindOfItem(hat);
    box->SetWornItem(place, hat);
    FXButtonExEnableDND* button = box->wearButton(place);
    h->Pump();
    const rhmtest::RgbImage before = h->FrameOf(button);
    ASSERT_TRUE(h->Click(box, static_cast<FXuint>(FXItemBox::ID_WEAR_FIRST + place)));
    h->Pump();
    ASSERT_EQ(CheckedPlaces(), std::vector<int>{place});
    const rhmtest::RgbImage chosen = h->FrameOf(button);
    ASSERT_EQ(chosen.width, before.width);
    ASSERT_EQ(chosen.height, before.height);
    // The ring is a 3-pixel border: inside it the place is drawn as before.
    int differing = 0, ringed = 0;
    for (int y = 0; y < chosen.height; ++y)
        for (int x = 0; x < chosen.width; ++x) {
            const bool inside = x >= 3 && y >= 3 && x < chosen.width - 3 && y < chosen.height - 3;
            const bool same = std::equal(chosen.At(x, y), chosen.At(x, y) + 3, before.At(x, y));
            if (inside && !same) ++differing;
            if (!inside && !same) ++ringed;
        }
    EXPECT_EQ(differing, 0) << "the hat is hidden inside the ring";
    EXPECT_GT(ringed, 0) << "no ring around the chosen place";
}

} // namespace
} // namespace inventorytest
