// The fishing panel drawn by the software renderer in the middle of a fight, against
// a reviewed reference.
#include <filesystem>

#include "FishBoxFixture.h"

namespace fishtest {
namespace {

class FishBoxFrameTest : public FishBoxTest {
protected:
    bool Renderer() const override { return true; }
};

TEST_F(FishBoxFrameTest, ThePanelMidFightLooksAsReviewed)
{
    Hold(kStarterRod);
    host->level = 1;
    box->show();
    box->BaitList()->setCurrentItem(1);
    box->SelectPage(1);
    // One hit so far (the window shrunk, seven stamina tenths left), the timer running down.
    Fight(4, 50.0f);
    box->SetTimerPosition(84);
    ASSERT_TRUE(h->Click(box, FXFishBox::ID_PULL));
    ASSERT_EQ(box->StaminaTenths(), 7);
    host->dt = 0.25f;
    h->Pump();
    host->dt = 0;
    const rhmtest::RgbImage frame = h->Frame(box->getX(), box->getY(), box->getWidth(), box->getHeight());
    EXPECT_TRUE(rhmtest::MatchesReference(frame, std::filesystem::path(RHM_HOBBY_GOLDEN) / "fish_box_fight.png"));
    // The baits' light captions read on the list's own ground.
    EXPECT_GE(rhmtest::TextContrast(h->FrameOf(box->BaitList()), 0xfafafa), 4.5);
}

} // namespace
} // namespace fishtest
