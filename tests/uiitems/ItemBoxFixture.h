// The inventory box on the dialog harness: a client logged on to the stand-in server,
// a small template table of every kind the box treats apart, and the box's services
// over the harness's client with the avatar and the main window recorded.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "ItemBoxServices.h"
#include "TemplateTable.h"
#include "app/Strings.h"
#include "core/RHMClient.h"
#include "gameserver/GameServer.h"
#include "items/FXItemBox.h"
#include "items/FXUnionBox.h"
#include "objects/FishingItems.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "objects/PlaceEntry.h"
#include "replica/Players.h"
#include "tarvofox/FXLabel.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"
#include "world/GraphicObject.h"
#include "world/InterfaceIcons.h"

namespace inventorytest {

using Words = std::vector<std::string>;

// Template ids of the table.
inline const LONG kMoney = MakeItemId(CLASS_MONEY, 1);
inline const LONG kPlain = MakeItemId(CLASS_ITEM, 1);
inline const LONG kBound = MakeItemId(CLASS_ITEM, 2);
// The numbers 13, 14 and 16 are repeated as the first constructor argument of the foods in
// SampleTemplates. The tests expect number 13 in list 1 and the other two in list 2, so changing
// one of them can move the item to another list.
inline const LONG kFoodBait = MakeItemId(CLASS_FOOD, 13);
inline const LONG kTonic = MakeItemId(CLASS_FOOD, 14);
inline const LONG kMeal = MakeItemId(CLASS_FOOD, 16);
inline const LONG kFish = MakeItemId(CLASS_FISH, 1);
inline const LONG kRod = MakeItemId(CLASS_FISHROD, 1);
inline const LONG kTarot = MakeItemId(CLASS_TAROCARD, 1);
// Dress of part p: MakeItemId(CLASS_DRESS, p); marks and flags from 20 on.
inline LONG Dress(int part) { return MakeItemId(CLASS_DRESS, part); }
// SampleTemplates gives the plain dresses the numbers 0 to 11, equal to their part. The dresses
// from here on have numbers of their own, so the part has to be passed to MakeDress separately and
// can't be read from the id: number 20 is a dress of part 11.
inline const LONG kSuit = MakeItemId(CLASS_DRESS, 20);       // part 11, flag 0x8000
inline const LONG kOnePiece = MakeItemId(CLASS_DRESS, 21);   // part 11, no flag
inline const LONG kWholeBody = MakeItemId(CLASS_DRESS, 22);  // part 7, mark -1
inline const LONG kCouple = MakeItemId(CLASS_DRESS, 23);     // part 8, mark -2
inline const LONG kForWoman = MakeItemId(CLASS_DRESS, 24);   // part 9, sex 1
inline const LONG kHighLevel = MakeItemId(CLASS_DRESS, 25);  // part 10, level 30
inline const LONG kOtherPart4 = MakeItemId(CLASS_DRESS, 26); // part 4
inline const LONG kHat = MakeItemId(CLASS_DRESS, 27);        // part 5, flag 0x80

// Sets the fields on the object it was given and returns the same pointer, so calls can be nested
// inside Pictured and push_back. The result has the base type; a field of a derived class must be
// set before the call, as MakeDress does with the required level.
inline CYItemObject* Named(CYItemObject* t, LONG id, float lifeDays, LONG price)
{
    t->id = id;
    t->durability = lifeDays;
    t->price = price;
    return t;
}

// The sample installation's item pictures (after the harness wrote it).
inline CYItemObject* Pictured(CYItemObject* t, const char* picture, bool gif)
{
    // Replaces both icons at once and leaves the second one null. The icon is loaded at this
    // moment, which is why templates can only be made once the harness has written its pictures.
    t->attach.icons = {LoadInterfaceIcon(picture, gif), nullptr};
    return t;
}

// Builds a dress with a life of 30, a price of 100 and the same picture for all dresses. A nonzero
// mark becomes the first of two ids in the attach record, so kCouple gets {-2, 0}; with mark 0 the
// ids are left as the record was constructed. The level is set afterwards because it is not among
// the constructor arguments used here.
inline CYItemObject* MakeDress(LONG id, const char* name, LONG part, LONG flags = 0, LONG mark = 0, LONG sex = 0,
                               LONG level = 0)
{
    ItemAttachRecord a;
    a.gender = sex;
    if (mark != 0) a.firstIds = std::vector<LONG>{mark, 0};
    a.icons = {LoadInterfaceIcon("m_suit_set", true), nullptr};
    auto* d = new CYDressItemObject(name, part, flags, 0, &a);
    d->requiredLevel = level;
    return Named(d, id, 30, 100);
}

// Makes new objects on each call, so a test that replaces the table can call it again and add a
// template of its own. The harness must exist first, since the pictures are loaded here.
inline std::vector<CYItemObject*> SampleTemplates()
{
    std::vector<CYItemObject*> t;
    t.push_back(Named(new CYMoneyItemObject(), kMoney, -1, 0));
    t.push_back(Pictured(Named(new CYItemObject("Lantern"), kPlain, 10, 100), "apple", false));
    auto* bound = Pictured(new CYItemObject("Medal"), "worm_box", false);
    // The user text from string 33 is what makes the medal a bound item. Its life and price equal
    // the lantern's, so a test that sees the two treated differently, such as the refusal with
    // string 34 while trading, is seeing the effect of this text.
    bound->SetUserText(GetUiString(33));
    t.push_back(Named(bound, kBound, 10, 100));
    t.push_back(Pictured(Named(new CYFoodItemObject(13, "Worm", -1, nullptr), kFoodBait, 5, 10), "worm", true));
    t.push_back(Pictured(Named(new CYFoodItemObject(14, "Tonic", -1, nullptr), kTonic, 5, 10), "skin_cream", false));
    t.push_back(Pictured(Named(new CYFoodItemObject(16, "Bread", -1, nullptr), kMeal, 5, 10), "dark_cream", false));
    t.push_back(Pictured(Named(new CYFishItemObject("Carp", 0, nullptr, -1), kFish, 3, 40), "carp", true));
    t.push_back(Pictured(Named(new CYFishRodItemObject("Rod", -1, -1, nullptr), kRod, 30, 200), "worm_box", false));
    t.push_back(Pictured(Named(new CYTaroCardItemObject("Tarot"), kTarot, -1, 5), "tarot_card", true));
    // Here the id number, the part and the name agree: part 6 gives Dress(6) named "Dress6". Tests
    // rely on this when they look for rows by name.
    for (int part = 0; part < 12; ++part)
        t.push_back(MakeDress(Dress(part), ("Dress" + std::to_string(part)).c_str(), part));
    t.push_back(MakeDress(kSuit, "Suit", 11, CYDressItemObject::kFullSuit));
    t.push_back(MakeDress(kOnePiece, "OnePiece", 11));
    t.push_back(MakeDress(kWholeBody, "Costume", 7, 0, -1));
    t.push_back(MakeDress(kCouple, "Couple", 8, 0, -2));
    t.push_back(MakeDress(kForWoman, "Skirt", 9, 0, 0, 1));
    t.push_back(MakeDress(kHighLevel, "Crown", 10, 0, 0, 0, 30));
    t.push_back(MakeDress(kOtherPart4, "Trousers", 4));
    t.push_back(MakeDress(kHat, "Hat", 5, CYDressItemObject::kHidesHair));
    return t;
}

// The box's services: the server calls go to the harness's stand-in server; the
// avatar is twelve dress slots, and everything else is recorded.
class RecordingItemBoxGame : public CClientItemBoxGame {
public:
    using CClientItemBoxGame::CClientItemBoxGame;
    // The slots own what is worn. A test may put a clone straight into a slot and leave it there,
    // and it is freed here; an item taken out by DetachDress has left its slot and is no longer
    // this object's to delete.
    ~RecordingItemBoxGame() override
    {
        for (CYItemObject*& s : slots) delete s;
    }

    void PlayUiSound(int id) override { log.push_back("ui sound " + std::to_string(id)); }
    void PlaySoundScaled(int id, float) override { log.push_back("sound " + std::to_string(id)); }
    bool HasAvatar() override { return avatar; }
    LONG AvatarSex() override { return sex; }
    DWORD AvatarLevel() override { return level; }
    // The index is the dress part, not the box's wear place. A hat has part 5 and so lies in slot
    // 5, while the box shows it at place 0. An index outside 0 to 11 throws from at().
    CYItemObject* WornDress(int slot) override { return slots.at(static_cast<size_t>(slot)); }
    // The item must be a dress, because the cast is not checked, and its own part picks the slot.
    // The slot has to be emptied through DetachDress first: an item still in it would be
    // overwritten and then missed by the destructor.
    void AttachDress(CYItemObject* item) override
    {
        const LONG part = static_cast<CYDressItemObject*>(item)->slot;
        slots.at(static_cast<size_t>(part)) = item;
        log.push_back("attach " + std::string(item->name.c_str()));
    }
    // Empties the slot before returning, which hands the item to the caller. An empty slot gives
    // null and writes no log line, so "detach" lines count real removals.
    CYItemObject* DetachDress(int slot) override
    {
        CYItemObject* item = slots.at(static_cast<size_t>(slot));
        slots.at(static_cast<size_t>(slot)) = nullptr;
        if (item) log.push_back("detach " + std::string(item->name.c_str()));
        return item;
    }
    void ShowDefaultDress(int part) override { log.push_back("default dress " + std::to_string(part)); }
    void ShowDressOnAvatar(CYItemObject* d) override { log.push_back("show " + std::string(d->name.c_str())); }
    void ClearSpecialDressFlag(int part) override { log.push_back("clear special " + std::to_string(part)); }
    void SyncWornItems() override { log.push_back("sync"); }
    LONG CompletedDressSet() override { return dressSet; }
    std::string PartnerName() override { return partner; }
    std::string AvatarName() override { return "Me"; }
    bool OnRodlessTerrain() override { return rodlessTerrain; }
    bool InMountedAction() override { return mounted; }
    bool HoldingFishRod() override { return holdingRod; }
    CYItemObject* HeldRod() override { return heldRod; }
    void StartFishing(CYItemObject* rod) override { log.push_back("fish with " + std::string(rod->name.c_str())); }
    bool TradeLocked() override { return tradeLocked || CClientItemBoxGame::TradeLocked(); }
    // With a trade window set, offers go to it.
    void OfferToTrade(CYItemObject* item) override
    {
        log.push_back("offer");
        if (m_dealBox) CClientItemBoxGame::OfferToTrade(item);
        else moved.emplace_back(item);
    }
    // With a union window set, its real count is used and unionCount is ignored. Without one, a
    // test can claim a full window by setting the number, as the wear test does with 6 to get
    // string 1029.
    int UnionItemCount() override { return unionBox ? unionBox->ItemCount() : unionCount; }
    // The line is logged whether or not a window is set. Without a window the item goes into
    // moved, which then owns it, so an item that has left the box's list is still freed.
    void AddToUnion(CYItemObject* item) override
    {
        log.push_back("to union");
        if (unionBox) unionBox->AddItem(item, -1);
        else moved.emplace_back(item);
    }
    void AddToRepair(CYItemObject* item) override
    {
        log.push_back("to repair");
        if (repairBox) repairBox->AddItem(item, -1);
        else moved.emplace_back(item);
    }
    // Machine id 0 stands for nobody selected. In that case the caller's record is left untouched
    // and only the return value tells.
    bool SelectedAvatar(AvatarRef& a) override
    {
        if (selected.machineId == 0) return false;
        a = selected;
        return true;
    }
    bool FindAvatar(DWORD machineId, AvatarRef& a) override
    {
        for (const AvatarRef& r : world)
            if (r.machineId == machineId) {
                a = r;
                return true;
            }
        return false;
    }
    bool IsNameMarked(const std::string& user) override { return user == marked; }
    void ShowUnionBox(bool repair, FXint x, FXint y) override
    {
        // The cast gives both branches of the conditional a common pointer type; the union box
        // converts to it by itself. When the chosen window is null, only the log line below
        // remains, so a test can check the position without creating a window.
        if (FXItemWorkBox* b = repair ? static_cast<FXItemWorkBox*>(repairBox) : unionBox) {
            b->show();
            b->move(x, y);
            b->SetMessage(GetUiString(repair ? 1023 : 1019), true, false, false);
        }
        log.push_back(std::string(repair ? "repair box at " : "union box at ") + std::to_string(x) + "," +
                      std::to_string(y));
    }
    int LanguageIndex() override { return language; }
    void OpenBannerLink(int which) override
    {
        log.push_back("banner link " + std::to_string(which));
        CClientItemBoxGame::OpenBannerLink(which);
    }
    void ShowNotice(const std::string& text) override { log.push_back("notice " + text); }
    void UpdateNameList() override { log.push_back("name list"); }
    void OpenInterior(CYBaseObject*) override { log.push_back("interior"); }
    // The shop's answer when set; the server's otherwise.
    bool GetShopInfo(DWORD& result, std::vector<ShopRecord>& goods) override
    {
        log.push_back("shop info");
        // What counts is whether the optional holds a value, not whether the list has entries: an
        // empty vector set here is a forced answer with no goods, and shopResult goes with it.
        // Left unset, the question goes on to the server and shopResult is unused.
        if (!shopGoods) return CClientItemBoxGame::GetShopInfo(result, goods);
        result = shopResult;
        goods = *shopGoods;
        return true;
    }
    std::optional<std::vector<ShopRecord>> shopGoods;
    DWORD shopResult = 2;
    // The shop's purchases: the server's answers unless a result is forced or the
    // transport fails.
    bool BuyItemFromServer(LONG itemId, int count, DWORD& objectId, int& result) override
    {
        // The attempt is logged before its outcome is decided, so failed purchases are counted
        // too. failBuy is tested first and wins over forcedBuy; it returns false without touching
        // result or objectId. A forced result reports object id 4242 even when the result itself
        // means a refusal.
        log.push_back("buy " + std::to_string(itemId) + " x" + std::to_string(count));
        if (failBuy) return false;
        if (!forcedBuy) return CClientItemBoxGame::BuyItemFromServer(itemId, count, objectId, result);
        result = *forcedBuy;
        objectId = 4242;
        return true;
    }
    bool BuySetItemFromServer(LONG setId, int& result) override
    {
        log.push_back("buy set " + std::to_string(setId));
        if (failBuy) return false;
        if (!forcedBuy) return CClientItemBoxGame::BuySetItemFromServer(setId, result);
        result = *forcedBuy;
        return true;
    }
    bool BuyFlower(LONG kind, int count, DWORD& result) override
    {
        log.push_back("buy flower " + std::to_string(kind) + " x" + std::to_string(count));
        if (failBuy) return false;
        if (!forcedBuy) return CClientItemBoxGame::BuyFlower(kind, count, result);
        // The forced value is a signed int shared by the three purchases, but this one reports an
        // unsigned result: a forced -1 arrives as 4294967295.
        result = static_cast<DWORD>(*forcedBuy);
        return true;
    }
    // Takes ownership of the cream and deletes the one attached before. Its instance id is part of
    // the log line, so a test can tell which object was applied and not just which kind.
    void AttachSkin(CYItemObject* cream) override
    {
        log.push_back("skin " + std::string(cream->name.c_str()) + " #" + std::to_string(cream->eoInstanceId));
        skin.reset(cream);
    }
    void RestartAvatarAction() override { log.push_back("restart action"); }
    void ShowFlowerBox() override { log.push_back("flower box"); }
    void ShowOwnProfile() override { log.push_back("own profile"); }
    // The preview avatar as the names it wears ("-" for a default dress) and its skin.
    PreviewAvatar MakePreviewAvatar(const std::array<CYItemObject*, 12>& dress, CYItemObject* cream,
                                    const PreviewPose& pose) override
    {
        std::string line = "preview";
        for (const CYItemObject* d : dress) line += std::string(" ") + (d ? d->name.c_str() : "-");
        if (cream) line += std::string(" skin ") + cream->name.c_str();
        previews.push_back(line);
        poses.push_back(pose);
        return {&previewGraphic, previewTop};
    }
    // The preview avatar handed out is a member of this object, so there is nothing to free. The
    // check catches a caller that returns a pointer it did not get from MakePreviewAvatar.
    void ReleasePreviewAvatar(CYGraphicObject* previewAvatar) override
    {
        if (previewAvatar != &previewGraphic) ADD_FAILURE() << "a preview avatar that was never made";
    }
    // Every preview is this graphic, its box topped at previewTop.
    std::vector<PreviewPose> poses;
    CYGraphicObject previewGraphic;
    float previewTop = 0;
    std::optional<int> forcedBuy;
    bool failBuy = false;
    std::unique_ptr<CYItemObject> skin;
    Words previews;
    void HideFishingBox() override { log.push_back("hide fishing box"); }
    void ShowTarotDeck() override { log.push_back("tarot deck"); }
    void HideItemWindows() override
    {
        log.push_back("hide item windows");
        // The casts give both entries one type, which the braced list needs. Either window may be
        // null, and a hidden one is left alone so that hide() is not run twice on it.
        for (FXItemWorkBox* b : {static_cast<FXItemWorkBox*>(unionBox), static_cast<FXItemWorkBox*>(repairBox)})
            if (b && b->shown()) b->hide();
    }
    void LaunchWebPanel(const std::vector<std::string>& texts) override
    {
        std::string line = "web panel";
        for (const std::string& t : texts) line += " " + t;
        log.push_back(line);
    }

    bool GiveItem(DWORD machineId, DWORD objectId, LONG amount, int& result) override
    {
        log.push_back("give " + std::to_string(objectId));
        // A forced failure returns false and leaves result unset, so it looks like a call that did
        // not get through and not like a refusal by the server.
        return failGive ? false : CClientItemBoxGame::GiveItem(machineId, objectId, amount, result);
    }

    // One line for each recorded call, in call order. Tests match whole lines or their beginnings,
    // so the wording is part of the fixture's contract: changing "sound 46" or "attach Hat" breaks
    // the tests that look for it.
    Words log;
    bool failGive = false;
    CYItemObject* heldRod = nullptr;
    FXUnionBox* unionBox = nullptr;
    FXRepairBox* repairBox = nullptr;
    std::array<CYItemObject*, 12> slots{};
    std::vector<std::unique_ptr<CYItemObject>> moved;
    bool avatar = true;
    LONG sex = 0;
    DWORD level = 10;
    LONG dressSet = 0;
    std::string partner;
    bool rodlessTerrain = false, mounted = false, holdingRod = false, tradeLocked = false;
    int unionCount = 0;
    AvatarRef selected;
    std::vector<AvatarRef> world;
    std::string marked;
    int language = 0;
};

class ItemBoxTest : public ::testing::Test {
protected:
    // The order matters. The harness comes first because the templates load pictures and the
    // services need its client; the box keeps using the services, so they exist before it;
    // create() comes last so that it also reaches the box. If the logon fails, the ASSERT leaves
    // box null, and a derived SetUp must check HasFatalFailure before using it.
    void SetUp() override
    {
        dialogtest::HarnessOptions options;
        options.renderer = Renderer();
        const std::vector<std::string> lines = ServerLines();
        // The lambda holds its own copy of the lines, so it does not depend on this function's
        // local variable when the harness calls it.
        options.server = [lines](gameserver::Options& o) {
            std::string error;
            for (const std::string& line : lines)
                EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << line << ": " << error;
        };
        h = std::make_unique<dialogtest::DialogHarness>(options);
        ASSERT_TRUE(h->LoggedOn()) << h->Failure();
        table = std::make_unique<TemplateTable>(SampleTemplates());
        game = std::make_unique<RecordingItemBoxGame>(h->Client());
        box = new FXItemBox(&h->App(), *game);
        h->App().create();
    }
    // Runs even when SetUp stopped early; deleting a null box does nothing. The box goes before
    // the services because it was given a reference to them and shows dress that the slots own.
    // The global flag is set back to true, since showing the box clears it and the next test would
    // otherwise start with a rebuild pending. The harness outlives this function.
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        // The shared box pictures were this harness's application's.
        ResetMessageBoxPictures();
        delete box;
        game.reset();
        table.reset();
        g_inventoryApplied = true;
    }

    // Draw through the software renderer in place of the recording table.
    virtual bool Renderer() const { return false; }
    // Configuration lines of the stand-in server (items, prices, accounts).
    virtual std::vector<std::string> ServerLines() const { return {}; }
    // Answers the newest open message box (1 yes or OK, 2 no) with a click on its button.
    void Answer(int answer)
    {
        const auto boxes = OpenMessageBoxes();
        ASSERT_FALSE(boxes.empty());
        // Button ids follow the answer: 1 clicks id 53 and 2 clicks id 54.
        ASSERT_TRUE(h->Click(boxes.front(), static_cast<FXuint>(52 + answer))) << "answer " << answer;
    }
    // Items of the rebuild, object ids from 1000 on.
    void Hold(LONG id, float units = 144.0f * 2, float extra = 0)
    {
        // Object ids count up by one for each call, so the first item held is object 1000. The
        // durability label shows 144 units as 1.0, which makes the default of 288 units 2.0. For a
        // fish, extra is the length shown after its name.
        box->OnItemChanged(id, 1, m_nextObject++, units, extra);
    }
    // The names of the rows of a list, in order.
    Words Rows(int list) const
    {
        Words out;
        FXYItemList* l = box->list(list);
        for (FXint i = 0; i < l->getNumItems(); ++i)
            out.push_back(static_cast<FXYItem*>(l->getItem(i))->getItemObject()->name.c_str());
        return out;
    }
    // Clicks the list's tab (the box shown first), then the row.
    void Select(int list, int row)
    {
        // Showing a hidden box returns it to list 0 and asks for a rebuild, so it is shown only
        // when needed and before the tab is clicked. A failed ASSERT ends only this helper; the
        // calling test goes on.
        if (!box->shown()) box->show();
        ASSERT_TRUE(h->Click(box, static_cast<FXuint>(FXItemBox::ID_PAGE0 + list))) << "tab " << list;
        ASSERT_TRUE(h->ClickRow(box->list(list), row)) << "row " << row << " of list " << list;
    }
    // Clicks the list's tab, then the row twice.
    void DoubleClick(int list, int row)
    {
        Select(list, row);
        ASSERT_TRUE(h->ClickRow(box->list(list), row, 2)) << "row " << row << " of list " << list;
    }
    // Whether the user's replicated private data lists the object among the inventory.
    bool InReplicatedInventory(DWORD objectId) const
    {
        // Tries the 16 ids from 0x10000 to 0x1000F and skips those the stage does not know or that
        // are of another class. False can therefore also mean that the private data has not been
        // replicated yet, so a test may have to pump until it turns true.
        for (DWORD id = 0x10000; id < 0x10010; ++id) {
            CEOClientObject* o = nullptr;
            if (h->Client().Stage().GetObjectA(MakeObjectId(id), &o) != EO_SUCCESS) continue;
            if (const auto* priv = dynamic_cast<in_stage_client::PlayerPrivData*>(o))
                for (const EOOBJECTID item : priv->m_inventory.value)
                    if (ObjectIdValue(item) == objectId) return true;
        }
        return false;
    }
    // The newest open message box's text; "" for none.
    static std::string LastBox()
    {
        const auto boxes = OpenMessageBoxes();
        return boxes.empty() ? "" : boxes.front()->GetText();
    }
    // Which wear places show their pressed picture.
    std::vector<int> CheckedPlaces() const
    {
        // Places are gathered in ascending order, so a test can compare with an exact list, and an
        // empty result means that no place is marked.
        std::vector<int> out;
        for (int p = 0; p < FXItemBox::kWearPlaces; ++p)
            if (box->wearButton(p)->isChecked()) out.push_back(p);
        return out;
    }
    // Matches only at the start of a line: "sound" finds "sound 46" but not "ui sound 19", while
    // "buy" also finds "buy set" and "buy flower" lines.
    Words Log(const std::string& prefix) const
    {
        Words out;
        for (const std::string& l : game->log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    // Declared before the table and the services so that it is destroyed after them.
    std::unique_ptr<dialogtest::DialogHarness> h;
    std::unique_ptr<TemplateTable> table;
    std::unique_ptr<RecordingItemBoxGame> game;
    // A plain pointer, deleted by TearDown while the harness's application still exists.
    FXItemBox* box = nullptr;
    DWORD m_nextObject = 1000;
};

} // namespace inventorytest
