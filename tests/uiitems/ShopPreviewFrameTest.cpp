// The shop window and the hair shop as the running client draws them: the scene
// loaded from the sample installation, the user's avatar copied into the preview
// canvas by the program's item services, a coat tried on in the shop window, and the
// hair shop with its wells and the chosen style's price, against reviewed references.
#include <gtest/gtest.h>
#include <tarvofl/tarvofl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "ImageCompare.h"
#include "ProgramItemBoxGame.h"
#include "SampleItemNames.h"
#include "ShopSample.h"
#include "core/RHMClient.h"
#include "gameserver/GameServer.h"
#include "items/FXBeautyBox.h"
#include "items/FXMenuBox.h"
#include "objects/Character.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "scene/GamePass.h"
#include "scene/ItemFiles.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXText.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYCanvas.h"
#include "widgets/FXYItemList.h"
#include "world/Frame.h"
#include "world/InterfaceIcons.h"
#include "world/RenderView.h"
#include "world/WorldPreload.h"

namespace {

constexpr const char* kPreviewShop = "1010110001";

std::filesystem::path Golden(const char* name) { return std::filesystem::path(RHM_INVENTORY_GOLDEN) / name; }

class ShopPreviewFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogtest::HarnessOptions o;
        o.renderer = true;
        o.server = [](gameserver::Options& s) {
            std::string error;
            for (const char* name : {"m_coat01", "m_hair02", "f_hair01"}) {
                const std::string line = "shop " + std::string(kPreviewShop) + " " +
                                         std::to_string(sampledata::SampleTemplateId(name)) + " price=120";
                EXPECT_TRUE(gameserver::ReadConfigLine(line, s, error)) << error;
            }
        };
        h = std::make_unique<dialogtest::DialogHarness>(o);
        ASSERT_TRUE(h->LoggedOn()) << h->Failure();
        ASSERT_NE(g_renderView, nullptr);
        // The game's projection and the scene as the loader makes them: the sample
        // templates, the two base avatars and the user's avatar in its default dress.
        fluPerspective(45.0f, 1.3333334f, -20.0f, -3000.0f);
        PreloadWorldResources();
        g_itemNumbering = {}; // the item ids of a program's first load
        InitGameScene(*g_renderView);
        ASSERT_NE(g_localCharacter, nullptr);
        game = std::make_unique<CProgramItemBoxGame>(h->Client());
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, kPreviewShop, CString("")), 0);
    }
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        ResetMessageBoxPictures();
        GetItemListMarks() = ItemListMarks{};
        // The boxes let their preview avatars go before the scene's base avatars go.
        delete menu;
        delete beauty;
        game.reset();
        if (h && h->LoggedOn()) DestroyGameObjects();
        h.reset();
    }
    // Makes the row of the named good current and selects it.
    // Picks the row of the sample's item of that key, as the user clicks it.
    bool Pick(FXYItemList* list, const char* key)
    {
        const std::string name = sampledata::SampleItemName(key);
        for (FXint row = 0; row < list->getNumItems(); ++row)
            if (std::string(static_cast<FXYItem*>(list->getItem(row))->getItemObject()->name.c_str()) == name)
                return h->ClickRow(list, row);
        return false;
    }
    rhmtest::RgbImage Shot(FXWindow* w) { return h->Frame(w->getX(), w->getY(), w->getWidth(), w->getHeight()); }

    std::unique_ptr<dialogtest::DialogHarness> h;
    std::unique_ptr<CProgramItemBoxGame> game;
    FXMenuBox* menu = nullptr;
    FXBeautyBox* beauty = nullptr;
};

TEST_F(ShopPreviewFrameTest, TheShopWindowShowsTheAvatarWithTheCoatTriedOn)
{
    menu = new FXMenuBox(&h->App(), *game);
    h->App().create();
    // The first opening stands at the screen's right; the next one is centred, whole.
    menu->show();
    menu->hide();
    menu->show();
    ASSERT_TRUE(menu->shown());
    ASSERT_TRUE(Pick(menu->list(0), "m_coat01"));
    // The preview is a copy: the user's own avatar still wears its default dress.
    ASSERT_NE(menu->previewDress(3), nullptr);
    EXPECT_EQ(std::string(menu->previewDress(3)->name.c_str()), sampledata::SampleItemName("m_coat01"));
    EXPECT_EQ(g_localCharacter->DressAt(3), nullptr);
    ASSERT_NE(menu->canvas()->model, nullptr);
    EXPECT_TRUE(menu->canvas()->modelLoaded);
    h->Pump();
    // The goods list and the description stay where the layout puts them, inside the
    // border; each row holds its two lines and every text is whole.
    const FXYItemList* list = menu->list(0);
    EXPECT_EQ((std::vector<int>{list->getX(), list->getY(), list->getWidth(), list->getHeight()}),
              (std::vector<int>{144, 28, 264, 216}));
    const FXText* about = menu->description();
    EXPECT_EQ((std::vector<int>{about->getX(), about->getY(), about->getWidth(), about->getHeight()}),
              (std::vector<int>{417, 88, 128, 155}));
    const FXint line = list->getFont()->getFontHeight();
    EXPECT_LE(3 + line + 6 + line, list->getItem(0)->getHeight(list));
    EXPECT_EQ(dialogtest::DialogHarness::CutTexts(menu), std::vector<std::string>{});
    EXPECT_TRUE(rhmtest::MatchesReference(Shot(menu), Golden("shop_preview.png")));
}

// The hair shop's camera looks level from just over the avatar's top with the game's
// field of view over its small well: the whole full-size avatar stands small in it,
// the tried-on style on its head just under the well's middle, with the caption and
// the price beside; the chosen style in the list wears the shop's pale frame.
TEST_F(ShopPreviewFrameTest, TheHairShopDrawsItsWellsAndThePriceOfTheChosenStyle)
{
    beauty = new FXBeautyBox(&h->App(), *game);
    h->App().create();
    beauty->show();
    ASSERT_TRUE(beauty->shown());
    ASSERT_TRUE(Pick(beauty->list(), "m_hair02")) << "the man's hair is listed, the woman's is not";
    EXPECT_FALSE(Pick(beauty->list(), "f_hair01"));
    ASSERT_TRUE(Pick(beauty->list(), "m_hair02"));
    // Chosen as a click chooses it: the shop's own frame goes round the style.
    FXYItemList* list = beauty->list();
    GetItemListMarks().select = LoadInterfaceIcon("item_select", true); // as the main window loads it
    list->selectItem(list->getCurrentItem());
    FXIcon* frame = LoadInterfaceIcon("hairbox_sel1", true);
    ASSERT_NE(list->getSelectionIcon(), nullptr);
    EXPECT_GE(frame->getTexture(), 0);
    EXPECT_EQ(list->getSelectionIcon()->getTexture(), frame->getTexture());
    EXPECT_EQ(frame->getWidth(), 36);
    ASSERT_TRUE(h->Click(beauty, FXBeautyBox::ID_TRY_ON));
    ASSERT_NE(beauty->canvas()->model, nullptr);
    h->Pump();
    EXPECT_TRUE(rhmtest::MatchesReference(Shot(beauty), Golden("hair_shop.png")));
}

} // namespace
