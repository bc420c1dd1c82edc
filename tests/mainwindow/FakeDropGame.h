// A recording fake of what drag and drop asks of the main window, the world, the
// server and the item dialogs: every call is logged by name, answers are fields.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "objects/ItemObject.h"
#include "tarvofox/FXIcon.h"
#include "widgets/DropGame.h"

// Stands in for the game behind IDropGame, so that drag and drop code can run without a window,
// world or server. A test sets the public fields as answers, runs the code, then reads calls for
// what was done and in which order. Plain queries return their field without logging, while
// commands append one line made of a name and a few chosen arguments. The dragged object and the
// waiting flag are real state: their setters change the field that the matching getter returns, so
// the code under test sees its own effect. Object pointers are not written to the log.
class FakeDropGame : public IDropGame {
public:
    // Entries stay in call order and nothing in the class clears them, so a test that runs two
    // steps on one fake sees the entries of both.
    std::vector<std::string> calls;
    // Answers.
    CYBaseObject* picked = nullptr; // PickAt
    CYBaseObject* boxHit = nullptr; // BoxTrace
    Vec3 pickPoint{10, 20, 0};
    CYBaseObject* dragged = nullptr;
    CYBaseObject* interiorEdited = nullptr;
    std::string user = "player";
    LONG world = 10000;
    bool privilege = false;
    bool takeBackOk = true;
    bool placeOk = true;
    LONG sex = 0, level = 10, action = 0;
    CYBaseObject* occupied = nullptr;
    CYBaseObject* used = nullptr;
    std::map<int, CYItemObject*> wornDress;
    // Keyed by the item's address; an item without an entry has the value 0.
    std::map<CYItemObject*, LONG> bodyValues;
    std::string mate;
    // Independent of serverResult: a test can let the call itself fail, or let it succeed and
    // carry a refusal in the result.
    bool transportOk = true;
    DWORD serverResult = 0;
    int inventoryCount = 0;
    int kindOfItem = -1;
    bool tradeOpen = false;
    bool locks[3] = {false, false, false};
    LONG offeredGold = 0, inventoryGold = 500;
    int storageCapacity = 1;
    bool waiting = false;
    bool markedA = false;
    std::map<int, FXCursor*> cursors;
    CYItemObject* wornItem = nullptr;

    void Log(const std::string& s) { calls.push_back(s); }
    // Matches by prefix so that a test may leave out the arguments. A number at the end is a
    // prefix too: "TradeAdd 1" is also found in "TradeAdd 12".
    bool Called(const std::string& prefix) const
    {
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // The main window draws the carried object under the pointer: the last switch was on.
    bool PreviewShown() const
    {
        // Searching from the back makes the latest switch decide: on followed by off gives false,
        // and so does a log with no preview entry.
        for (auto c = calls.rbegin(); c != calls.rend(); ++c)
            if (c->rfind("Preview ", 0) == 0) return *c == "Preview on";
        return false;
    }

    CYBaseObject* PickAt(FXint, FXint, Vec3& hit) override
    {
        // The point is written even when picked is null, so a pointer over bare ground still
        // yields 10,20,0 by default.
        hit = pickPoint;
        return picked;
    }
    CYBaseObject* BoxTrace(CYItemObject*, FXint, FXint, Vec3& hit) override
    {
        hit = pickPoint;
        return boxHit;
    }
    void SetDraggedObject(CYBaseObject* o) override { dragged = o; }
    CYBaseObject* DraggedObject() override { return dragged; }
    void ClearHoveredObject() override { Log("ClearHovered"); }
    void DeselectObject() override { Log("Deselect"); }
    void SelectObject(CYBaseObject*) override { Log("Select"); }
    void SetDragPreview(bool on) override { Log(on ? "Preview on" : "Preview off"); }
    // The count check keeps operator[] from adding an empty entry for a cursor that was only asked
    // for.
    FXCursor* MainCursor(int n) override { return cursors.count(n) ? cursors[n] : nullptr; }
    bool IsNameMarkedA(const std::string&) override { return markedA; }
    bool IsWaiting() override { return waiting; }
    void SetWaiting(bool on) override
    {
        // Stored as well as logged, so a later IsWaiting() answers with the new state.
        waiting = on;
        Log(on ? "Waiting on" : "Waiting off");
    }
    void InvalidateBackground() override { Log("InvalidateBackground"); }
    CYBaseObject* InteriorEditedObject() override { return interiorEdited; }
    void PlaySoundScaled(int id, float) override { Log("Sound " + std::to_string(id)); }
    void PlayUiSound(int id) override { Log("UiSound " + std::to_string(id)); }
    void MessageBox(FXWindow*, int title, const std::string&, bool modal) override
    {
        // Title number and modality are recorded, as in "MessageBox 12 modal"; the owner window
        // and the text are dropped.
        Log("MessageBox " + std::to_string(title) + (modal ? " modal" : ""));
    }
    std::string LocalUserName() override { return user; }
    LONG WorldNumber() override { return world; }
    bool OutdoorPlacePrivilege() override { return privilege; }
    bool TakeBackFurniture(CYItemObject*, bool notify) override
    {
        // Logged before the answer is given, so a refused take-back also leaves its entry.
        Log(std::string("TakeBack") + (notify ? " notify" : ""));
        return takeBackOk;
    }
    bool PlaceObject(CYItemObject*, const Vec3& p, float) override
    {
        // The casts cut toward zero, so 10.9 is logged as 10. With the default pickPoint the entry
        // is "Place 10,20"; height and angle are not recorded.
        Log("Place " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
        return placeOk;
    }
    void RecreateLampEffects(CYItemObject*) override { Log("LampEffects"); }
    void MovePlant(CYBaseObject*, const Vec3& p) override
    {
        Log("MovePlant " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
    Vec3 LocalPosition() override { return {0, 0, 0}; }
    Vec3 GraphicPosition(CYBaseObject*) override { return objectPosition; }
    // The local position is fixed at the origin, so this default puts an object 100 units away
    // along x. GraphicPosition gives the same answer whichever object is asked about.
    Vec3 objectPosition{100, 0, 0};
    LONG LocalSex() override { return sex; }
    LONG LocalLevel() override { return level; }
    CYBaseObject* LocalOccupiedFurniture() override { return occupied; }
    CYBaseObject* UsedFurniture() override { return used; }
    LONG LocalAction() override { return action; }
    void LeaveUsedFurniture() override { Log("LeaveFurniture"); }
    CYItemObject* WornDress(int slot) override { return wornDress.count(slot) ? wornDress[slot] : nullptr; }
    std::string AvatarMateName() override { return mate; }
    // Looked up with count first, so asking about an unknown item leaves the map unchanged.
    LONG DressBodyValue(CYItemObject* d) override { return bodyValues.count(d) ? bodyValues[d] : 0; }
    bool SwitchOffChair(CYItemObject*) override
    {
        Log("ChairOff");
        return true;
    }
    bool MoveItemIntoContainer(CYItemObject*, CYBaseObject*, DWORD& r) override
    {
        Log("MoveItemIntoContainer");
        // The result is filled in whatever transportOk says, so the caller finds serverResult here
        // even when the method returns false.
        r = serverResult;
        return transportOk;
    }
    bool MoveItemIntoInventory(CYItemObject*, DWORD& r) override
    {
        Log("MoveItemIntoInventory");
        r = serverResult;
        return transportOk;
    }
    bool RemoveItemFromDealSession(CYItemObject*) override
    {
        Log("RemoveItemFromDealSession");
        // This call has no result parameter; transportOk is its whole answer.
        return transportOk;
    }
    // No widget stands behind the fake, so code that asks for this window is handed null, as it is
    // by TradeWindow().
    FXWindow* Inventory() override { return nullptr; }
    int InventoryCount() override { return inventoryCount; }
    void UpdateInventoryCount() override { Log("UpdateCount"); }
    void InventoryAdd(CYItemObject*, int index) override { Log("InventoryAdd " + std::to_string(index)); }
    int KindOfItem(CYItemObject*) override { return kindOfItem; }
    void DropItem(CYItemObject*, int wear, int) override { Log("DropItem " + std::to_string(wear)); }
    void RequestTradeToTarget(CYBaseObject*) override { Log("RequestTrade"); }
    void InventoryMessage(int t) override { Log("InventoryMessage " + std::to_string(t)); }
    CYItemObject* WornItem(int) override { return wornItem; }
    LONG InventoryGold() override { return inventoryGold; }
    bool TradeOpen() override { return tradeOpen; }
    // The range check comes first so that an index outside 0 to 2 reads as unlocked instead of
    // reaching past the array.
    bool TradeLock(int w) override { return w >= 0 && w < 3 && locks[w]; }
    FXWindow* TradeWindow() override { return nullptr; }
    void TradeAdd(CYItemObject*, int index) override { Log("TradeAdd " + std::to_string(index)); }
    void TradeTrimList() override { Log("TradeTrim"); }
    LONG OfferedGold() override { return offeredGold; }
    void AskGoldAmount(int text, LONG amount, bool) override
    {
        // Text number first, then the amount: text 5 with 500 gold gives "AskGold 5 500". The flag
        // is dropped.
        Log("AskGold " + std::to_string(text) + " " + std::to_string(amount));
    }
    int StorageCapacity(FXWindow*) override { return storageCapacity; }
    CYBaseObject* StorageFurniture(FXWindow*) override { return nullptr; }
    void StorageAdd(FXWindow*, CYItemObject*, int index) override { Log("StorageAdd " + std::to_string(index)); }
    void StorageRefreshOwner(FXWindow*) override { Log("StorageOwner"); }
    void StorageMoveToInventory(FXWindow*, CYItemObject*) override { Log("StorageToInventory"); }
    void MenuMessage(int t) override { Log("MenuMessage " + std::to_string(t)); }
    void MenuConfirmBuy(CYItemObject*) override { Log("ConfirmBuy"); }
    void MenuAskBuy(CYItemObject*) override { Log("AskBuy"); }
    void MenuAdd(CYItemObject*, int index) override { Log("MenuAdd " + std::to_string(index)); }
    void CookCommand() override { Log("Cook"); }
    int MoveFlowerToVase(CYBaseObject*, int slot) override
    {
        Log("FlowerToVase " + std::to_string(slot));
        // Returns 1 for any slot, so the log is the one place where the slot shows up.
        return 1;
    }
    int UseSkill(CYBaseObject*, int skill) override
    {
        Log("UseSkill " + std::to_string(skill));
        return 1;
    }
    void ReplaceHandItem(CYItemObject* clone) override
    {
        Log("HandItem");
        // The fake takes ownership of the clone and frees it at once, so the item must come from
        // new and must not be touched after this call.
        delete clone;
    }
};
