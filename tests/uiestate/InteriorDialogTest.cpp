// The interior dialog on the dialog harness, over a recording furniture: the preview
// of each part's textures (25 at most) and a wall set's variants, the confirmation's
// rows and total, the purchase with the server's answers, and the rooms that keep
// their changes without asking.
#include "CoreState.h"
#include "EstateFixture.h"
#include "FurnitureState.h"
#include "SampleActingFurniture.h"
#include "SampleRoom.h"
#include "core/RHMClient.h"
#include "estate/FXInteriorDialogBox.h"
#include "gameserver/Stage.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXTabBook.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

using namespace estatetest;

namespace {

// A furniture of three parts (the second with 30 textures) or a wall set with three
// variants; what is applied to it is recorded.
struct Furniture {
    bool wallSet = false;
    std::vector<int> inUse{0, 1, 2};
    int variant = 0;
    std::vector<std::string> log;
};

class RecordingObject : public IInteriorObject {
public:
    explicit RecordingObject(Furniture& f) : m_f(f) {}
    const void* Identity() const override { return &m_f; }
    std::string Name() const override { return m_f.wallSet ? "Wall" : "Sofa"; }
    LONG PurchaseId() const override { return m_f.wallSet ? 9100 + m_f.variant : 700; }
    LONG ObjectId() const override { return 700; }
    int PartCount() const override { return 3; }
    std::string PartName(int p) const override { return "part" + std::to_string(p); }
    int TextureCount(int p) const override { return p == 1 ? 30 : 4; }
    LONG TextureImage(int p, int t) const override { return 1000 + p * 100 + t; }
    int TexturePrice(int p, int t) const override { return 10 * (p + 1) + t; }
    int TextureInUse(int p) const override { return m_f.inUse[static_cast<size_t>(p)]; }
    void ApplyTexture(int p, int t) override
    {
        m_f.inUse[static_cast<size_t>(p)] = t;
        m_f.log.push_back("texture " + std::to_string(p) + " " + std::to_string(t) + (m_f.wallSet ? " all" : ""));
    }
    bool IsWallSet() const override { return m_f.wallSet; }
    int VariantCount() const override { return m_f.wallSet ? 3 : 0; }
    std::string VariantName(int v) const override { return "variant" + std::to_string(v); }
    FXIcon* VariantIcon(int) const override { return nullptr; }
    int VariantPrice(int v) const override { return 500 + v; }
    int VariantInUse() const override { return m_f.variant; }
    void PreviewVariant(int v) override
    {
        m_f.variant = v;
        m_f.log.push_back("variant " + std::to_string(v));
    }
    void ApplyToSiblings() override { m_f.log.push_back("siblings"); }

private:
    Furniture& m_f;
};

class InteriorDialog : public EstateTest {
protected:
    void Build(LONG world = 10001)
    {
        Start("player", 5000);
        FXInteriorDialogBox::Links links;
        links.worldNumber = [this] { return worldNumber; };
        links.invalidateBackground = [this] { ++invalidated; };
        worldNumber = world;
        box = new FXInteriorDialogBox(&h->App(), std::move(links));
        h->App().create();
    }
    void Open(Furniture& f)
    {
        box->SetRoom(std::make_unique<RecordingObject>(f), 1);
        box->show();
        h->Pump();
    }
    void PickTexture(int part, int texture)
    {
        ShowInteriorPage(*h, box, 1);
        EXPECT_TRUE(h->Choose(box->partSelector(), part)) << "part " << part;
        h->Pump();
        EXPECT_TRUE(h->ClickRow(box->textureList(), texture)) << "texture " << texture;
        h->Pump();
    }
    void PickVariant(int v)
    {
        ShowInteriorPage(*h, box, 0);
        EXPECT_TRUE(h->ClickRow(box->variantList(), v)) << "variant " << v;
        h->Pump();
    }
    // The user's click on the close corner.
    void Close()
    {
        EXPECT_TRUE(h->Click(box, FXInteriorDialogBox::ID_CLOSE_BOX)) << "the close corner is covered";
        h->Pump();
    }
    std::vector<std::vector<std::string>> Rows() const
    {
        std::vector<std::vector<std::string>> rows;
        FXTableList* l = box->confirmation()->changeList();
        for (int i = 0; i < l->rowCount(); ++i)
            rows.push_back({l->retrieveItem(i)->getText(0), l->retrieveItem(i)->getText(1)});
        return rows;
    }

    FXInteriorDialogBox* box = nullptr;
    LONG worldNumber = 10001;
    int invalidated = 0;
};

TEST_F(InteriorDialog, EachPartOffersItsTexturesAsAPreview)
{
    Build();
    Furniture sofa;
    Open(sofa);
    EXPECT_EQ(box->partSelector()->getNumItems(), 3);
    EXPECT_EQ(box->textureList()->getNumItems(), 4);
    ASSERT_TRUE(h->Choose(box->partSelector(), 1));
    EXPECT_EQ(box->textureList()->getNumItems(), FXInteriorDialogBox::kIconPool) << "30 textures, 25 offered";
    auto* row = static_cast<FXIconItem*>(box->textureList()->getItem(24));
    EXPECT_EQ(row->getBigIcon()->getTexture(), 1124);
    EXPECT_FALSE(box->variantList()->shown() && box->tabs()->getCurrent() == 0) << "furniture has no variant page";

    PickTexture(2, 3);
    EXPECT_EQ(sofa.log, (Words{"texture 2 3"}));
    EXPECT_EQ(invalidated, 1);
    EXPECT_EQ(box->chosenTextures(), (std::vector<int>{-1, -1, 3}));
}

// The part names read in the box's own scheme (light text on its dark back), not in
// the defaults another box left behind (the inventory's dark back under black text),
// and the boxes built after it keep those defaults.
TEST_F(InteriorDialog, ItsWidgetsTakeItsOwnSchemeAndLeaveTheDefaults)
{
    Start("player", 5000);
    FXApp& app = h->App();
    const FXColor inventory[] = {0xff529e6e, 0xff92f6b2, 0xff226b3b, 0xff020436, 0xff010101, 0xff000000, 0xffffffff};
    for (FXuint i = 0; i < std::size(inventory); ++i) app.setColorSetting(i, inventory[i]);
    box = new FXInteriorDialogBox(&app, FXInteriorDialogBox::Links{[] { return LONG{10001}; }, [] {}});
    app.create();
    const FXTextField* names = box->partSelector()->getField();
    EXPECT_EQ(names->getBackColor(), 0xff000949u);
    EXPECT_EQ(names->getTextColor(), 0xff0a8dffu);
    for (FXuint i = 0; i < std::size(inventory); ++i)
        EXPECT_EQ(app.getColor(static_cast<FXColorRole>(i)), inventory[i]) << "setting " << i;
}

TEST_F(InteriorDialog, TheConfirmationListsTheChangedPartsAndItsTotal)
{
    Build();
    Furniture sofa;
    Open(sofa);
    PickTexture(0, 0); // the texture in use: no change
    PickTexture(1, 5);
    PickTexture(2, 3);
    Close();
    ASSERT_TRUE(box->confirmation()->shown());
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"part1", "25"}, {"part2", "33"}}));
    EXPECT_EQ(box->confirmation()->totalLabel()->getText(), "58");
    EXPECT_EQ(box->confirmation()->nameText()->getText(), "Sofa");
    // The paint draws the headings and the grid.
    const auto drawn = h->Drawn(box->confirmation());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "text(42,63," + std::string(GetUiString(641)) + ")"), drawn.end());

    // No: the interior dialog closes and the sofa is as it was.
    sofa.log.clear();
    EXPECT_TRUE(h->Click(box->confirmation(), FXInteriorConfirmDialogBox::ID_NO));
    h->Pump();
    EXPECT_FALSE(box->confirmation()->shown());
    EXPECT_FALSE(box->shown());
    EXPECT_EQ(sofa.inUse, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(h->Received(10201).empty());
}

TEST_F(InteriorDialog, AVariantAloneIsPricedAndSentWithoutItsTextures)
{
    Build();
    Furniture wall;
    wall.wallSet = true;
    Open(wall);
    EXPECT_EQ(box->tabs()->getCurrent(), 0) << "a wall set opens on its variants";
    EXPECT_FALSE(box->partSelector()->shown());
    PickVariant(2);
    PickTexture(1, 7);
    EXPECT_EQ(wall.log, (Words{"variant 2", "texture 1 7 all"}));
    Close();
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"variant2", "502"}}));
    EXPECT_EQ(box->confirmation()->totalLabel()->getText(), "502");
    const std::vector<InteriorChange> order = box->Order();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].object, 700);
    EXPECT_EQ(order[0].part, 2);
    EXPECT_EQ(order[0].texture, -1);
}

TEST_F(InteriorDialog, ThePurchaseAndTheServersAnswers)
{
    Build();
    for (int total : {0, 58}) {
        SCOPED_TRACE(total);
        Furniture sofa;
        Open(sofa);
        PickTexture(1, 5);
        PickTexture(2, 3);
        Close();
        Once(10201, Results(total));
        sofa.log.clear();
        EXPECT_TRUE(h->Click(box->confirmation(), FXInteriorConfirmDialogBox::ID_YES));
        h->Pump();
        EXPECT_FALSE(box->confirmation()->shown());
        if (total == 0) {
            // Refused: 644 in the new layout, and the sofa goes back.
            EXPECT_EQ(LastBox(), "new: " + std::string(GetUiString(644)));
            EXPECT_EQ(sofa.inUse, (std::vector<int>{0, 1, 2}));
        } else {
            EXPECT_EQ(sofa.log, (Words{"siblings"}));
            EXPECT_EQ(sofa.inUse, (std::vector<int>{0, 5, 3}));
            EXPECT_EQ(box->object(), nullptr);
        }
        DeleteAllMessageBoxes();
    }
    const auto sent = h->Received(10201);
    ASSERT_EQ(sent.size(), 2u);
    // The order's three lists: object ids, parts, textures.
    const std::vector<BYTE> bytes = h->Server().LastArgs(10201);
    const std::vector<BYTE> expected = {2, 0, 0, 0, 0xBC, 2, 0, 0, 0xBC, 2, 0, 0, 2, 0, 0, 0, 1, 0,
                                        0, 0, 2, 0, 0,    0, 2, 0, 0,    0, 5, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
}

TEST_F(InteriorDialog, NoChangeAsksNothingAndFreeRoomsKeepWithoutAsking)
{
    Build();
    Furniture sofa;
    Open(sofa);
    Close();
    EXPECT_FALSE(box->confirmation()->shown());
    EXPECT_FALSE(box->shown());
    EXPECT_TRUE(sofa.log.empty());

    worldNumber = 40002;
    Open(sofa);
    PickTexture(2, 1);
    Close();
    EXPECT_FALSE(box->confirmation()->shown());
    EXPECT_EQ(sofa.log, (Words{"texture 2 1", "siblings"}));
    EXPECT_TRUE(h->Received(10201).empty());

    // A transport failure: the sofa goes back.
    worldNumber = 10001;
    Open(sofa);
    PickTexture(2, 3);
    Close();
    h->Server().AddFirstRule([] {
        gameserver::Rule r;
        r.id = 10201;
        r.times = 1;
        r.answer = gameserver::Answer::Close;
        return r;
    }());
    EXPECT_TRUE(h->Click(box->confirmation(), FXInteriorConfirmDialogBox::ID_YES));
    h->Pump();
    // The connection went with the call: no box names the call (the game loop tells
    // that the connection ended), and the sofa goes back.
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(sofa.inUse[2], 1);
}

} // namespace

namespace {

// The stand-in server's side: the sample's prices, the owner's gold and the
// furniture's new look in the store and on the stage.
class InteriorServer : public EstateTest {
protected:
    void SetUp() override
    {
        ServeInterior("1010110001", {{sampledata::kSampleSofaTemplate, 100, "player", true},
                                     {sampledata::kSampleWallSet3Template, 200, "player", false},
                                     {sampledata::kSampleSofaTemplate, 300, "anna", true}});
        Start("player", 3);
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, "1010110001", CString("")), 0);
    }
    // The furniture's object id by its place in the room.
    LONG Furniture(size_t index) const
    {
        const auto ids = h->Server().Places().FurnitureIn("1010110001");
        return index < ids.size() ? static_cast<LONG>(ObjectIdValue(ids[index])) : 0;
    }
    int Buy(std::vector<InteriorChange> order)
    {
        int total = -1;
        EXPECT_TRUE(EstateServices().GetInteriorTotalPrice(order, total));
        return total;
    }
    gameserver::FurnitureRecord Stored(size_t index) const
    {
        return gameserver::FurnitureIn(h->Server().State(), "1010110001").at(index);
    }
};

TEST_F(InteriorServer, TexturesAndVariantsAtTheirPricesWithTheGold)
{
    ASSERT_NE(Furniture(0), 0);
    struct Case {
        std::vector<InteriorChange> order;
        int total;
        std::int64_t goldAfter;
    };
    const Case cases[] = {
        {{{Furniture(0), 1, 2}}, 2, 1},                       // texture 2 of part 1: 2 gold
        {{{Furniture(0), 0, 2}}, 0, 1},                       // short of gold: nothing
        {{{Furniture(0), 0, 9}}, 0, 1},                       // no such texture
        {{{Furniture(2), 0, 1}}, 0, 1},                       // anna's sofa
        {{{Furniture(1), 1, -1}}, 1, 0},                      // the wall set's variant 1
        {{{Furniture(0), 0, 0}, {Furniture(0), 1, 0}}, 1, 0}, // free textures still count as bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(Buy(c.order), c.total);
        EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "player"), c.goldAfter);
    }
    EXPECT_EQ(Stored(0).appearance, (std::vector<WORD>{0, 0}));
    EXPECT_EQ(Stored(1).type2, 1u);
    EXPECT_EQ(Stored(2).appearance, (std::vector<WORD>{0, 0}));
}

TEST_F(InteriorServer, ABoughtTextureIsStoredAndOrdersOfUnequalListsAreRefused)
{
    EXPECT_EQ(Buy({{Furniture(0), 1, 2}}), 2);
    EXPECT_EQ(Stored(0).appearance, (std::vector<WORD>{0, 2}));
    // Three lists of unequal length never reach the store.
    int total = -1;
    CInteriorOrder order;
    order.interiorIds = {static_cast<UINT>(Furniture(0))};
    order.partIndexes = {0, 1};
    order.newItems = {1};
    ASSERT_EQ(h->Client().GetInteriorTotalPrice(SSMACHINEID::None, SSMACHINEID::None, order, total), RPC_OK);
    EXPECT_EQ(total, 0);
}

} // namespace
