// The running client's item services over the main window the program builds: the
// union and repair boxes it opens beside the inventory, the items moved into them,
// the waiting flag, and the avatar that is not there yet.
#include "ItemBoxFixture.h"
#include "ProgramItemBoxGame.h"
#include "app/GameContext.h"
#include "ui/FXTarvoMainWindow.h"

namespace inventorytest {
namespace {

TEST_F(ItemBoxTest, TheProgramsServicesWorkTheMainWindowsItemBoxes)
{
    CProgramItemBoxGame program(h->Client());
    SetItemBoxGame(&program);
    auto* window = new FXTarvoMainWindow(&h->App());
    g_mainWindow = window;
    h->App().create();
    FXItemBox* inventory = window->GetItemBox();
    FXUnionBox* unionBox = window->GetUnionBox();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(unionBox, nullptr);
    // No avatar in the world yet: nothing worn, nothing to name.
    EXPECT_FALSE(program.HasAvatar());
    EXPECT_EQ(program.WornDress(5), nullptr);
    EXPECT_EQ(program.DetachDress(5), nullptr);
    EXPECT_EQ(program.AvatarName(), "");

    inventory->show();
    inventory->OpenUnionBox();
    // Beside the inventory, one inventory width to its left as it stands right of x 400.
    EXPECT_TRUE(unionBox->shown());
    EXPECT_EQ(unionBox->getX(), FXItemBox::kFirstX - FXItemBox::kWidth);
    EXPECT_EQ(unionBox->getY(), FXItemBox::kFirstY);
    EXPECT_TRUE(window->IsWaiting());
    EXPECT_TRUE(program.Waiting());
    program.AddToUnion(CloneItemById(kPlain));
    program.AddToUnion(CloneItemById(kMeal));
    EXPECT_EQ(program.UnionItemCount(), 2);
    // Hiding the item windows gives the items back and ends the wait.
    program.HideItemWindows();
    EXPECT_FALSE(unionBox->shown());
    EXPECT_EQ(program.UnionItemCount(), 0);
    EXPECT_EQ(inventory->GetItemCount(), 2);
    EXPECT_FALSE(window->IsWaiting());
    EXPECT_EQ(inventory->unionOpen, 0);

    g_mainWindow = nullptr;
    delete window;
    SetItemBoxGame(nullptr);
    // Without a main window the waiting flag is the services' own.
    program.SetWaiting(true);
    EXPECT_TRUE(program.Waiting());
}

} // namespace
} // namespace inventorytest
