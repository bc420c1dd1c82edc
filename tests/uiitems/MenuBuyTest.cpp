// Buying in the merchant's shop window on the harness: the buy question and its
// throttle, every answer's text, the flower count box, hair and skin worn at once, the
// set tab's purchase, the inventory rebuilt after a purchase, and the try-on preview.
// The sample room's shop sells the goods; the player's purse gets 5000 gold when the
// shop is first asked. Also the hair shop, which sells from the same shop.
#include <cmath>

#include "CoreState.h"
#include "ItemBoxFixture.h"
#include "PlayerState.h"
#include "app/Collision.h"
#include "app/UiFormat.h"
#include "core/RHMClient.h"
#include "items/FXBeautyBox.h"
#include "items/FXMenuBox.h"
#include "objects/FlowerItems.h"
#include "objects/PlaceEntry.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXYCanvas.h"

namespace inventorytest {
namespace {

constexpr const char* kBuyShop = "1010110001";
inline const LONG kHair = Dress(1);
inline const LONG kOtherHair = MakeItemId(CLASS_DRESS, 30); // hair of the second body kind
inline const LONG kGown = 393929;                           // the second body kind's wedding dress
inline const LONG kCream = MakeItemId(CLASS_SKINCREAM, 1);
inline const LONG kRose = MakeItemId(CLASS_FLOWER, 1);  // kind 2, the level flag
inline const LONG kLily = MakeItemId(CLASS_FLOWER, 2);  // kind 5 (not in the flower box)
inline const LONG kSet = MakeItemId(CLASS_SETDRESS, 1); // Dress7 .. Dress11
constexpr int kSetPieces = 5;

std::vector<CYItemObject*> ShopTemplates()
{
    std::vector<CYItemObject*> t = SampleTemplates();
    t.push_back(MakeDress(kOtherHair, "LongHair", 1, 0, 0, 1));
    t.push_back(MakeDress(kGown, "Gown", 11, 0, 0, 1));
    t.push_back(Named(new CYSkinCreamItemObject("Tan", 3, 0), kCream, -1, 40));
    auto* rose = new CYFlowerItemObject("Rose", 10, 10, nullptr);
    rose->flowerKind = 2;
    rose->requiredLevel = 1;
    t.push_back(Named(rose, kRose, 2, 10));
    auto* lily = new CYFlowerItemObject("Lily", 10, 10, nullptr);
    lily->flowerKind = 5;
    t.push_back(Named(lily, kLily, 2, 10));
    const LONG values[4] = {};
    auto* set = new CYSetDressItemObject("Suit set", 2, kSetPieces, {}, values);
    for (int part = 7; part < 12; ++part) set->memberIds.push_back(Dress(part));
    t.push_back(Named(set, kSet, -1, 500));
    for (CYItemObject* i : t)
        if (i->IsKindOf(CLASS_DRESS) && static_cast<CYDressItemObject*>(i)->slot >= 7 && i->id < kSuit)
            static_cast<CYDressItemObject*>(i)->setId = kSet;
    return t;
}

class MenuBuyTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        table.reset();
        table = std::make_unique<TemplateTable>(ShopTemplates());
        // The buttons' one-second gap counts from any earlier shop window's presses.
        FXMenuBox::ForgetPresses();
        menu = new FXMenuBox(&h->App(), *game);
        menu->create();
        menu->SetItemBox(box);
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, kBuyShop, CString("")), 0);
        menu->show();
        ASSERT_TRUE(menu->shown());
    }
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        delete menu;
        ItemBoxTest::TearDown();
    }
    std::vector<std::string> ServerLines() const override
    {
        const auto good = [](LONG id, const std::string& more) {
            return "shop " + std::string(kBuyShop) + " " + std::to_string(id) + more;
        };
        std::vector<std::string> lines = {
            "change player after=10185 money 5000",
            good(kPlain, " price=300"),
            good(kHighLevel, " price=10 level=30"),
            good(kSuit, " price=99999"),
            good(kHair, " price=50"),
            good(kOtherHair, " price=50"),
            good(kGown, " price=50"),
            good(kCream, " price=40"),
            good(kRose, " price=10 flower=2"),
            good(kLily, " price=10 flower=5"),
            good(Dress(3), " price=20"),
        };
        for (int part = 7; part < 12; ++part)
            lines.push_back(good(Dress(part), " price=100 set=" + std::to_string(kSet)));
        return lines;
    }
    // Clicks the good's row in its tab (its tab first), the notices before it closed.
    void Pick(LONG id)
    {
        DeleteAllMessageBoxes();
        for (int tab = 0; tab < FXMenuBox::kTabs; ++tab)
            for (FXint row = 0; row < menu->list(tab)->getNumItems(); ++row)
                if (static_cast<FXYItem*>(menu->list(tab)->getItem(row))->getItemObject()->id == id) {
                    // A tab shown anew is sorted anew: look again.
                    if (menu->currentTab() != tab) {
                        ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_TAB0 + tab)) << "tab " << tab;
                        return Pick(id);
                    }
                    ASSERT_TRUE(h->ClickRow(menu->list(tab), row)) << "row " << row << " of tab " << tab;
                    return;
                }
        ADD_FAILURE() << "no good " << id;
    }
    void PressBuy()
    {
        ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_BUY));
        h->Clock().Advance(FXMenuBox::kPressGapMs);
    }
    void PressBuySet()
    {
        DeleteAllMessageBoxes(); // the last notice closed
        ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_BUY_SET));
        h->Clock().Advance(FXMenuBox::kPressGapMs);
    }
    // Buys the good through the question, answered yes.
    void Buy(LONG id)
    {
        Pick(id);
        PressBuy();
        Answer(1);
    }
    std::string BoughtText(int text, const std::string& name) const { return FormatUiStringOrValues(text, {name}); }
    Words Held() const
    {
        Words out;
        for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(h->Server().State(), "player"))
            out.push_back(FindItemTemplate(static_cast<LONG>(i.templateId))->name.c_str());
        return out;
    }
    FXMenuBox* menu = nullptr;
};

TEST_F(MenuBuyTest, TheQuestionItsThrottleAndTheServersAnswers)
{
    // Nothing chosen; the main window waiting.
    menu->list(0)->setCurrentItem(-1);
    PressBuy();
    EXPECT_EQ(LastBox(), GetUiString(21));
    Pick(kPlain);
    game->SetWaiting(true);
    PressBuy();
    EXPECT_EQ(LastBox(), GetUiString(22));
    game->SetWaiting(false);

    // Two presses within a second ask once.
    DeleteAllMessageBoxes();
    ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_BUY));
    h->Clock().Advance(FXMenuBox::kPressGapMs - 1);
    // The second click lands where the button is, whatever stands over it by then.
    const FXWindow* buy = dialogtest::DialogHarness::Find(menu, FXMenuBox::ID_BUY);
    h->ClickAt(buy->getRootX() + buy->getWidth() / 2, buy->getRootY() + buy->getHeight() / 2);
    EXPECT_EQ(OpenMessageBoxes().size(), 1u);
    EXPECT_EQ(LastBox(), FormatUiStringOrValues(1049, {std::string("Lantern"), int64_t{300}}));
    EXPECT_FALSE(game->Waiting()) << "the question runs on without the waiting flag";
    Answer(2);
    EXPECT_TRUE(Log("buy ").empty()) << "no is no purchase";

    // Bought from the server: the item arrives by replication and is selected.
    h->Clock().Advance(FXMenuBox::kPressGapMs);
    Buy(kPlain);
    EXPECT_EQ(LastBox(), BoughtText(28, "Lantern"));
    EXPECT_EQ(Held(), (Words{"Lantern"}));
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "player"), 4700);
    EXPECT_TRUE(box->shown());
    EXPECT_EQ(box->pendingSelectId, kPlain);
    // The server's refusals: its level and the gold.
    Buy(kHighLevel);
    EXPECT_EQ(LastBox(), GetUiString(734));
    Buy(kSuit);
    EXPECT_EQ(LastBox(), GetUiString(25));
    EXPECT_EQ(Held(), (Words{"Lantern"}));

    // Every answer's text.
    const struct {
        std::optional<int> result;
        int text;
    } answers[] = {{2, 27}, {19, 25}, {21, 734}, {35, 950}, {7, 23}, {std::nullopt, 23}};
    for (const auto& a : answers) {
        game->forcedBuy = a.result;
        game->failBuy = !a.result;
        Buy(kPlain);
        EXPECT_EQ(LastBox(), GetUiString(a.text)) << a.result.value_or(-1);
    }
    // A full inventory asks the server nothing.
    game->failBuy = false;
    game->forcedBuy.reset();
    for (int i = 0; i < FXItemBox::kCapacity; ++i) Hold(kMeal);
    const size_t asked = Log("buy ").size();
    Buy(kPlain);
    EXPECT_EQ(LastBox(), GetUiString(27));
    EXPECT_EQ(Log("buy ").size(), asked);
}

TEST_F(MenuBuyTest, TheInventoryIsRebuiltASecondAndAHalfAfterBuying)
{
    game->forcedBuy = 1;
    Buy(Dress(3));
    ASSERT_TRUE(menu->buyDone());
    g_inventoryApplied = true;
    h->Clock().Advance(FXMenuBox::kRebuildAfterMs);
    menu->handle(menu, FXSEL(SEL_UPDATE, 0), nullptr);
    EXPECT_TRUE(g_inventoryApplied);
    h->Clock().Advance(1);
    menu->handle(menu, FXSEL(SEL_UPDATE, 0), nullptr);
    EXPECT_FALSE(g_inventoryApplied);
    EXPECT_FALSE(menu->buyDone());
}

TEST_F(MenuBuyTest, FlowersAreCountedInTheirBox)
{
    // The level flag keeps the rose from the first four levels.
    game->level = 4;
    Pick(kRose);
    PressBuy();
    EXPECT_EQ(LastBox(), GetUiString(734));
    EXPECT_EQ(menu->subBox(), nullptr);

    game->level = 5;
    const struct {
        LONG flower;
        const char* typed;
        const char* bought;
        const char* after;
    } cases[] = {
        {kRose, "3", "buy flower 2 x3", "flower box"},
        {kRose, "0", "buy flower 2 x1", "flower box"},
        {kRose, "lots", "buy flower 2 x1", "flower box"},
        {kLily, "", "buy flower 5 x1", "own profile"},
    };
    for (const auto& c : cases) {
        game->log.clear();
        Pick(c.flower);
        PressBuy();
        FXTarvoMessageBox* count = menu->subBox();
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->GetCountField()->getText(), "1");
        EXPECT_EQ(count->GetCountCaption()->getText(), GetUiString(749));
        count->GetCountField()->setText(c.typed);
        Answer(1);
        EXPECT_EQ(menu->subBox(), nullptr);
        EXPECT_EQ(Log("buy"), (Words{c.bought}));
        EXPECT_EQ(LastBox(), GetUiString(24));
        EXPECT_EQ(Log(c.after).size(), 1u) << c.typed;
    }
    // 3 + 1 + 1 roses were paid and counted.
    EXPECT_EQ(gameserver::AvatarOf(h->Server().State(), "player")->flowers[2], 5);
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "player"), 5000 - 60);

    // The refusals.
    const struct {
        std::optional<int> result;
        int text;
    } answers[] = {{3, 25}, {5, 26}, {9, 23}, {std::nullopt, 23}};
    for (const auto& a : answers) {
        game->forcedBuy = a.result;
        game->failBuy = !a.result;
        Pick(kRose);
        PressBuy();
        Answer(1);
        EXPECT_EQ(LastBox(), GetUiString(a.text));
    }
    // Cancelled, nothing is bought; the box goes with the shop.
    game->log.clear();
    Pick(kRose);
    PressBuy();
    Answer(2);
    EXPECT_TRUE(Log("buy").empty());
    PressBuy();
    ASSERT_NE(menu->subBox(), nullptr);
    FXTarvoMessageBox* open = menu->subBox();
    menu->hide();
    EXPECT_EQ(menu->subBox(), nullptr);
    EXPECT_FALSE(open->shown());
}

TEST_F(MenuBuyTest, HairAndSkinAreWornAtOnce)
{
    game->slots[1] = CloneItemObject(*FindItemTemplate(Dress(3)));
    static_cast<CYDressItemObject*>(game->slots[1])->slot = 1;
    // Hair for the other body kind is neither bought nor explained.
    Buy(kOtherHair);
    EXPECT_TRUE(Log("buy").empty());
    EXPECT_TRUE(menu->shown());

    game->log.clear();
    Buy(kHair);
    ASSERT_NE(game->slots[1], nullptr);
    EXPECT_STREQ(game->slots[1]->name.c_str(), "Dress1");
    EXPECT_NE(game->slots[1]->eoInstanceId, 0u) << "bound to the bought item";
    EXPECT_EQ(game->log, (Words{"buy " + std::to_string(kHair) + " x1", "detach Dress3", "attach Dress1", "sync",
                                "restart action"}));
    EXPECT_FALSE(menu->shown());
    EXPECT_EQ(LastBox(), BoughtText(28, "Dress1"));

    menu->show();
    game->log.clear();
    game->forcedBuy = 1;
    Buy(kCream);
    EXPECT_EQ(game->log, (Words{"buy " + std::to_string(kCream) + " x1", "skin Tan #4242", "restart action"}));
    EXPECT_FALSE(menu->shown());
    // A full inventory reads "failed" for hair and skin.
    menu->show();
    game->forcedBuy = 2;
    Buy(kCream);
    EXPECT_EQ(LastBox(), GetUiString(23));
    EXPECT_TRUE(menu->shown());
}

TEST_F(MenuBuyTest, WeddingDressOfTheOtherBodyIsRefusedBeforeAsking)
{
    Buy(kGown);
    EXPECT_EQ(LastBox(), GetUiString(997));
    EXPECT_TRUE(Log("buy").empty());
    game->sex = 1;
    game->forcedBuy = 1;
    Buy(kGown);
    EXPECT_EQ(LastBox(), BoughtText(28, "Gown"));
}

TEST_F(MenuBuyTest, ASetIsBoughtOnItsTab)
{
    // Outside the set tab the button does nothing.
    Pick(kPlain);
    PressBuySet();
    EXPECT_TRUE(Log("buy set").empty());
    Pick(Dress(9));
    EXPECT_STREQ(menu->setNameLabel()->getText().c_str(), "Suit set");
    EXPECT_STREQ(menu->setPriceLabel()->getText().c_str(), "500 G");
    EXPECT_EQ(menu->setPieces()->getNumItems(), kSetPieces);
    // A 5-piece set does not fit 95 items.
    for (int i = 0; i < FXItemBox::kCapacity - kSetPieces; ++i) Hold(kMeal);
    PressBuySet();
    EXPECT_EQ(LastBox(), GetUiString(27));
    EXPECT_TRUE(Log("buy set").empty());
    box->ClearAll();
    // Refused: only the refusal.
    game->forcedBuy = 19;
    PressBuySet();
    EXPECT_EQ(LastBox(), GetUiString(25));
    EXPECT_FALSE(game->Waiting());
    EXPECT_FALSE(menu->buyDone());
    // Bought: every piece from the server.
    game->forcedBuy.reset();
    PressBuySet();
    EXPECT_EQ(LastBox(), BoughtText(28, "Suit set"));
    EXPECT_EQ(Held(), (Words{"Dress7", "Dress8", "Dress9", "Dress10", "Dress11"}));
    EXPECT_EQ(box->pendingSelectId, Dress(9));
    EXPECT_TRUE(menu->buyDone());
    EXPECT_FALSE(game->Waiting());
}

TEST_F(MenuBuyTest, ThePreviewTriesGoodsOnTheCurrentDress)
{
    game->slots[3] = CloneItemObject(*FindItemTemplate(Dress(3)));
    auto preview = [&](const std::string& slot3, const std::string& slot9, const std::string& skin = "") {
        std::string line = "preview";
        for (int s = 0; s < 12; ++s) line += s == 3 ? " " + slot3 : s == 9 ? " " + slot9 : " -";
        return line + skin;
    };
    game->previews.clear();
    // Tried on over the current dress; another good of the slot replaces it.
    Pick(Dress(9));
    EXPECT_EQ(game->previews.back(), preview("Dress3", "Dress9"));
    Pick(Dress(3));
    EXPECT_EQ(game->previews.back(), preview("Dress3", "-")) << "a worn good changes nothing";
    ASSERT_NE(menu->previewDress(3), nullptr);
    EXPECT_NE(menu->previewDress(3), game->slots[3]) << "a copy of the worn item";
    // The other body kind's dress and skin change nothing.
    Pick(kGown);
    EXPECT_EQ(game->previews.back(), preview("Dress3", "-"));
    game->sex = 1;
    Pick(kGown);
    EXPECT_STREQ(menu->previewDress(11)->name.c_str(), "Gown");
    // A skin cream is tried; a plain good is shown alone.
    Pick(kCream);
    EXPECT_EQ(game->previews.back(), preview("Dress3", "-", " skin Tan"));
    Pick(kPlain);
    ASSERT_NE(menu->previewGood(), nullptr);
    EXPECT_STREQ(menu->previewGood()->name.c_str(), "Lantern");
}

class BeautyBoxTest : public MenuBuyTest {
protected:
    void SetUp() override
    {
        MenuBuyTest::SetUp();
        if (HasFatalFailure()) return;
        menu->hide();
        beauty = new FXBeautyBox(&h->App(), *game);
        beauty->create();
        game->log.clear();
    }
    void TearDown() override
    {
        delete beauty;
        MenuBuyTest::TearDown();
    }
    Words Goods() const
    {
        Words out;
        for (FXint i = 0; i < beauty->list()->getNumItems(); ++i)
            out.push_back(static_cast<FXYItem*>(beauty->list()->getItem(i))->getItemObject()->name.c_str());
        return out;
    }
    void Choose(const char* name)
    {
        for (FXint i = 0; i < beauty->list()->getNumItems(); ++i)
            if (std::string(static_cast<FXYItem*>(beauty->list()->getItem(i))->getItemObject()->name.c_str()) == name) {
                ASSERT_TRUE(h->ClickRow(beauty->list(), i)) << name;
                return;
            }
        ADD_FAILURE() << "no good " << name;
    }
    void Press(FXuint id) { ASSERT_TRUE(h->Click(beauty, id)) << "button " << id; }
    // The message label's text as an animated, left-set message shows it.
    std::string Animated(int text) const { return "  " + std::string(GetUiString(text)); }
    bool Lists(const std::string& name) const
    {
        const Words goods = Goods();
        return std::find(goods.begin(), goods.end(), name) != goods.end();
    }
    FXBeautyBox* beauty = nullptr;
};

TEST_F(BeautyBoxTest, ListsTheUsersBodyKindOnlyAndAsksOncePerShow)
{
    const std::string hairName = "Dress1";
    // A user without hair is previewed in the body's dress alone.
    game->slots[0] = CloneItemObject(*FindItemTemplate(Dress(0)));
    game->slots[3] = CloneItemObject(*FindItemTemplate(Dress(3)));
    game->previews.clear();
    beauty->show();
    ASSERT_TRUE(beauty->shown());
    EXPECT_EQ(game->previews, (Words{"preview Dress0 - - - - - - - - - - -"}));
    // Of the hair and the dress the shop sells, only what fits the first body kind.
    EXPECT_FALSE(Lists("LongHair"));
    EXPECT_TRUE(Lists(hairName));
    beauty->show();
    EXPECT_EQ(Log("shop info").size(), 1u) << "a shown box asks nothing";
    beauty->hide();
    game->sex = 1;
    beauty->show();
    EXPECT_TRUE(Lists("LongHair"));
    EXPECT_FALSE(Lists(hairName));
    EXPECT_EQ(Log("shop info").size(), 2u);

    // A refused list keeps the box hidden with 19.
    beauty->hide();
    game->shopGoods = std::vector<ShopRecord>{};
    game->shopResult = 0;
    beauty->show();
    EXPECT_FALSE(beauty->shown());
    EXPECT_EQ(beauty->Message(), Animated(19));
}

TEST_F(BeautyBoxTest, TryOnAndBuyingWithCountZero)
{
    game->slots[1] = CloneItemObject(*FindItemTemplate(Dress(3)));
    static_cast<CYDressItemObject*>(game->slots[1])->slot = 1;
    game->slots[5] = CloneItemObject(*FindItemTemplate(kHat));
    beauty->show();
    ASSERT_TRUE(beauty->shown());
    // Without a row, or while the main window waits, nothing is asked.
    Press(FXBeautyBox::ID_BUY);
    EXPECT_EQ(beauty->Message(), Animated(21));
    Choose("Dress1");
    EXPECT_EQ(beauty->priceText(), "  50");
    EXPECT_EQ(beauty->Message(), Animated(104));
    game->SetWaiting(true);
    Press(FXBeautyBox::ID_BUY);
    EXPECT_EQ(beauty->Message(), Animated(22));
    game->SetWaiting(false);
    EXPECT_TRUE(Log("buy").empty());

    // Opened with the user's own hair and the hat's place in its default dress; a style
    // tried on goes over the user's whole dress, the hat put back on.
    EXPECT_EQ(beauty->previewDress(5), nullptr);
    game->previews.clear();
    Press(FXBeautyBox::ID_TRY_ON);
    ASSERT_NE(beauty->previewDress(1), nullptr);
    EXPECT_STREQ(beauty->previewDress(1)->name.c_str(), "Dress1");
    ASSERT_NE(beauty->previewDress(5), nullptr);
    EXPECT_NE(beauty->previewDress(5), game->slots[5]) << "a copy of the worn hat";
    EXPECT_EQ(game->previews, (Words{"preview - Dress1 - - - Hat - - - - - -"}));

    // The server's refusals keep the box.
    const struct {
        std::optional<int> result;
        int text;
    } answers[] = {{19, 25}, {35, 950}, {2, 23}, {std::nullopt, 23}};
    for (const auto& a : answers) {
        game->forcedBuy = a.result;
        game->failBuy = !a.result;
        Press(FXBeautyBox::ID_BUY);
        EXPECT_EQ(beauty->Message(), Animated(a.text));
        EXPECT_TRUE(beauty->shown());
    }
    // Bought with a count of 0 and worn at once.
    game->forcedBuy.reset();
    game->failBuy = false;
    game->log.clear();
    Press(FXBeautyBox::ID_BUY);
    EXPECT_EQ(game->log, (Words{"buy " + std::to_string(kHair) + " x0", "detach Dress3", "attach Dress1", "sync",
                                "restart action"}));
    EXPECT_FALSE(beauty->shown());
    EXPECT_FALSE(game->Waiting());
    EXPECT_EQ(Held(), (Words{"Dress1"}));
    // Closing restarts the avatar's action too.
    beauty->show();
    game->log.clear();
    Press(FXBeautyBox::ID_CLOSE);
    EXPECT_FALSE(beauty->shown());
    EXPECT_EQ(game->log, (Words{"restart action"}));
}

TEST_F(BeautyBoxTest, EachBoxPosesItsPreviewAndLooksAtItsTop)
{
    // The view the canvas has when it looks from the eye at the target.
    auto looksFrom = [](const FXYCanvas* canvas, const Vec3& eye, const Vec3& target) {
        Matrix4x4 expected;
        MatrixLookAt(expected, eye, target, {0, 0, 1});
        for (int i = 0; i < 16; ++i)
            if (std::fabs(canvas->getView().m[i] - expected.m[i]) > 1e-3f) return false;
        return true;
    };
    game->previewTop = 300;
    const struct {
        LONG sex;
        float menuScale, menuHeight, hairTurn, hairSide;
    } bodies[] = {{0, 0.38f, 340, 0, -5}, {1, 0.4f, 335, 0.19635f, 10}};
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.sex);
        game->sex = b.sex;
        game->poses.clear();
        menu->show();
        Pick(kPlain);
        Pick(Dress(3));
        ASSERT_FALSE(game->poses.empty());
        EXPECT_FLOAT_EQ(game->poses.back().scale, b.menuScale);
        EXPECT_FLOAT_EQ(game->poses.back().seconds, 0.1f);
        EXPECT_FALSE(game->poses.back().hairLast);
        EXPECT_EQ(menu->canvas()->model, &game->previewGraphic) << "the avatar again after a good shown alone";
        EXPECT_TRUE(menu->canvas()->modelLoaded);
        EXPECT_TRUE(looksFrom(menu->canvas(), {1600, 0, b.menuHeight}, {0, 0, b.menuHeight}));
        menu->hide();

        game->poses.clear();
        beauty->show();
        ASSERT_EQ(game->poses.size(), 1u);
        const PreviewPose& pose = game->poses.back();
        EXPECT_FLOAT_EQ(pose.scale, 1.0f) << "the hair shop's avatar is full-size";
        EXPECT_FLOAT_EQ(pose.turn, b.hairTurn);
        EXPECT_FLOAT_EQ(pose.seconds, 0.4f);
        EXPECT_TRUE(pose.hairLast);
        EXPECT_TRUE(looksFrom(beauty->canvas(), {1600, b.hairSide, 360}, {0, b.hairSide, 360}));
        beauty->hide();
    }
}

TEST_F(BeautyBoxTest, ItDrawsItsWellsAndTheBoldPriceOfTheChosenStyle)
{
    beauty->show();
    ASSERT_TRUE(beauty->shown());
    Choose("Dress1");
    const Words drawn = h->Drawn(beauty);
    auto has = [&](const std::string& call) { return std::find(drawn.begin(), drawn.end(), call) != drawn.end(); };
    for (const char* call : {"fill(4,24,208,76)", "fill(5,25,206,74)", "line(5,25,209,25)", "line(210,25,210,98)",
                             "fill(9,29,52,49)", "fill(10,80,51,14)", "line(9,78,60,78)", "line(62,28,62,95)",
                             "fill(65,28,143,38)", "rect(65,28,143,38)", "fill(65,79,143,16)", "rect(65,79,143,16)"})
        EXPECT_TRUE(has(call)) << call;
    EXPECT_TRUE(has("text(12,82," + std::string(GetUiString(441)) + ")"));
    // The price ends in the currency sign of the installation's code page: the Korean
    // and Japanese fonts draw theirs at the backslash, the Western page has its own
    // (the recording writes a byte above 0x7F as its \x escape).
    const int language = GetResourceLanguage();
    const struct {
        int language;
        const char* sign;
    } signs[] = {{kLangEnglish, "\\xA4"}, {kLangKorean, "\\"}, {kLangJapanese, "\\"}};
    for (const auto& s : signs) {
        SetResourceLanguage(s.language);
        const Words again = h->Drawn(beauty);
        const std::string price = "textEffect(104,82," + std::string(GetUiString(442)) + "  50 " + s.sign + ",700)";
        EXPECT_NE(std::find(again.begin(), again.end(), price), again.end()) << s.language;
    }
    SetResourceLanguage(language);
}

// The hair shop's list: one narrow header column, rows without a margin, the shop's own
// selection frame (drawn in the frame test), and a pale bar with a dark thumb once the
// styles overflow the well.
TEST_F(BeautyBoxTest, TheListHasOneNarrowColumnItsOwnFrameAndAPaleBar)
{
    FXYItemList* list = beauty->list();
    ASSERT_EQ(list->getHeader()->getNumItems(), 1);
    EXPECT_EQ(list->getHeader()->getItemSize(0), 10);
    EXPECT_EQ(list->getRowMode(), 3);
    EXPECT_NE(list->getSelectionIcon(), nullptr);
    EXPECT_TRUE(list->getListStyle() & YLIST_OWN_SELECTION_ICON);

    game->shopGoods = std::vector<ShopRecord>(8, ShopRecord{kHair, "", 1, 50, 0});
    beauty->show();
    ASSERT_EQ(list->getNumItems(), 8);
    FXScrollBar* bar = list->verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->shown());
    Words colours;
    for (const std::string& call : h->Drawn(bar))
        if (call.rfind("fore(", 0) == 0) colours.push_back(call);
    EXPECT_EQ(colours, (Words{"fore(FFD0BEE7)", "fore(FF422C67)"})) << "the track, then the thumb";
}
} // namespace
} // namespace inventorytest
