// The drop rules: for each (source, target) pair with a handler, what a hover test
// allows (phase 1) and what a drop does (phase 3). Every failure puts the item row
// back where it came from; a refused drop changes nothing. The steps every rule
// shares (the trace line, the world's drag preview, the carried item, the pick under
// the pointer, the drop state) are taken once by RunRule; a rule gives only its own.
#include "platform/Trace.h"
#include <cstring>
#include <iterator>

#include "app/Strings.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXWindow.h"
#include "widgets/DropGame.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXYItemList.h"
#include "widgets/UDNDManager.h"

namespace {
// The count at which the inventory takes nothing more: 99 items still accept one, 100 do not.
constexpr int kFullInventory = 100;

// The user text that marks an item as not to be given away (language string 33).
bool IsBound(const CYItemObject* item)
{
    const char* mark = GetUiString(33);
    // An empty mark text matches nothing; without this test an item with an empty user text would
    // count as bound.
    return *mark && std::strcmp(item->UserText(), mark) == 0;
}

// Both ends belong to the range: 9999 and 19999 are private rooms, 20000 is not.
bool IsPrivateRoom(LONG world) { return world >= 9999 && world <= 19999; }

FXYItemList* AsList(FXWindow* w) { return dynamic_cast<FXYItemList*>(w); }

LONG SexOf(const CYItemObject* item) { return item ? item->AttachInfo().gender : 2; }

bool IsInterfaceKind(const CYBaseObject* o, BYTE kind)
{
    // The kind test must come first, because it is what makes the static cast valid.
    return o && o->IsKindOf(CLASS_INTERFACE_FURNITURE) &&
           static_cast<const CYInterfaceFurnitureItemObject*>(o)->interfaceKind == kind;
}

void ShowGraphic(CYBaseObject* o)
{
    if (o && o->graphic) o->graphic->visible = 1;
}

// The source list's current row goes; its index, for putting the item back.
int RemoveSourceRow(FXWindow* source)
{
    // The item itself survives, since the holder only lets it go. From here the calling handler is
    // responsible for it and must put it back, hand it on or delete it. A source that is not a
    // list gives -1 and nothing is removed.
    FXYItemList* list = AsList(source);
    if (!list) return -1;
    // The index is read before the removal, because the list's current row may change with it.
    const int index = list->getCurrentItem();
    list->GetHolder()->RemoveItemAt(index);
    return index;
}

int StorageRows(FXWindow* w)
{
    FXYItemList* list = AsList(w);
    return list ? list->getNumItems() : 0;
}
} // namespace

void UDNDManager::Trace(const char* name) const { platform::Trace("%s......\n", name); }

bool UDNDManager::InViewBounds() const
{
    // The borders are included: the point 795, 595 is inside, 796, 595 is not.
    return m_pointerX >= 5 && m_pointerX <= 795 && m_pointerY >= 5 && m_pointerY <= 595;
}

void UDNDManager::WorldEnterLeave(int phase)
{
    // Hover and drop leave the preview as it is. The flag remembers that this drag switched it on,
    // which is what EndWorldPreview relies on.
    if (phase != kPhaseEnter && phase != kPhaseLeave) return;
    m_previewShown = phase == kPhaseEnter;
    m_game->SetDragPreview(m_previewShown);
}

void UDNDManager::EndWorldPreview()
{
    // A drop, a refusal or a cancel over the world ends the drag with no leave: the
    // carried object drawn under the pointer goes with the drag, however it ended.
    if (!m_previewShown) return;
    // The flag is cleared first, so a second call does nothing.
    m_previewShown = false;
    if (m_game) m_game->SetDragPreview(false);
}

void UDNDManager::TraceCarried()
{
    // Starts from an empty trace, so a hit from an earlier pointer position cannot decide the next
    // hover or drop.
    m_trace = DragTrace{};
    auto* object = dynamic_cast<CYItemObject*>(m_game->DraggedObject());
    Vec3 pickPoint;
    // Only an item with a graphic is traced as a box. Flowers, fishing rods, fish and tarot cards
    // are picked with the plain ray, as is a drag that carries no item.
    if (object && object->graphic && !object->IsKindOf(CLASS_FLOWER) && !object->IsKindOf(CLASS_FISHROD) &&
        !object->IsKindOf(CLASS_FISH) && !object->IsKindOf(CLASS_TAROCARD)) {
        m_trace.mode = 2;
        Vec3 boxPoint;
        // In box mode the two results come from different tests: the object is what the box
        // touches, while the point is what lies under the pointer. The object PickAt returns is
        // dropped on purpose here, and boxPoint is not used.
        m_trace.hitObject = m_game->BoxTrace(object, m_pointerX, m_pointerY, boxPoint);
        m_game->PickAt(m_pointerX, m_pointerY, pickPoint);
        m_trace.hitPoint = pickPoint;
    } else {
        m_trace.mode = 1;
        m_trace.hitObject = m_game->PickAt(m_pointerX, m_pointerY, pickPoint);
        m_trace.hitPoint = pickPoint;
    }
    // The fraction only tells hit (0) from miss (1); it is not a measured distance.
    m_trace.fraction = m_trace.hitObject ? 0.0f : 1.0f;
}

bool UDNDManager::InventoryFull(FXWindow* owner)
{
    // Shows the message itself when full, so it belongs in drop steps; a hover test calling it
    // would open a box while the pointer moves.
    if (m_game->InventoryCount() < kFullInventory) return false;
    m_game->MessageBox(owner, 35, GetUiString(210), true);
    return true;
}

void UDNDManager::Succeeded(FXWindow* target)
{
    if (target) target->update();
    m_game->PlaySoundScaled(57, 1.0f);
}

int UDNDManager::SourceTypeId() const
{
    // The drag buttons carry their own type id, while a list's id is kept by its holder. Any other
    // window, or none, gives -1, and the handlers that subtract a base from the id then get a
    // negative number.
    if (auto* b = dynamic_cast<FXButtonExEnableDND*>(m_source)) return b->getTypeId();
    if (FXYItemList* l = AsList(m_source)) return l->GetHolder()->listKind;
    return -1;
}

int UDNDManager::TargetTypeId() const
{
    if (auto* b = dynamic_cast<FXButtonExEnableDND*>(m_target)) return b->getTypeId();
    if (FXYItemList* l = AsList(m_target)) return l->GetHolder()->listKind;
    return -1;
}

// ---- the table ----

constinit const UDNDManager::DropRule UDNDManager::kDropRules[] = {
    // From the world.
    {kDndWorld, kDndWorld, "World2World", nullptr, kOverWorld, &UDNDManager::HoverWorld2World,
     &UDNDManager::DropWorld2World},
    {kDndWorld, kDndItemBox, "World2ItemBox", nullptr, kNeedsItem, &UDNDManager::HoverWorld2ItemBox,
     &UDNDManager::DropWorld2ItemBox},
    {kDndWorld, kDndWorldEdit, "World2WorldEdit", nullptr, 0, &UDNDManager::HoverWorld2WorldEdit,
     &UDNDManager::DropWorld2WorldEdit},
    {kDndWorld, kDndItemBtn, "World2ItemBtn", "World2ItemBox", kNeedsItem, &UDNDManager::HoverWorld2ItemBox,
     &UDNDManager::DropWorld2ItemBox},
    // From the inventory.
    {kDndItemBox, kDndWorld, "ItemBox2World", nullptr, kNeedsItem | kWorldEnterLeave, &UDNDManager::HoverItemBox2World,
     &UDNDManager::DropItemBox2World},
    {kDndItemBox, kDndDressBox, "ItemBox2DressBox", nullptr, kNeedsItem, &UDNDManager::HoverItemBox2DressBox,
     &UDNDManager::DropItemBox2DressBox},
    {kDndItemBox, kDndDealBox, "ItemBox2DealBox", nullptr, kNeedsItem, &UDNDManager::HoverTradeUnlocked,
     &UDNDManager::DropItemBox2DealBox},
    {kDndItemBox, kDndItemDressBtn, "ItemBox2ItemDressBtn", nullptr, kNeedsItem,
     &UDNDManager::HoverItemBox2ItemDressBtn, &UDNDManager::DropItemBox2ItemDressBtn},
    // From the cook box and the shop menu.
    {kDndCookBox, kDndItemBox, "CookBox2ItemBox", nullptr, 0, &UDNDManager::HoverNoTrade,
     &UDNDManager::DropCookBox2ItemBox},
    {kDndCookBox, kDndItemBtn, "CookBox2ItemBtn", "CookBox2ItemBox", 0, &UDNDManager::HoverNoTrade,
     &UDNDManager::DropCookBox2ItemBox},
    {kDndMenuBox, kDndItemBox, "MenuBox2ItemBox", nullptr, kNeedsItem, &UDNDManager::HoverMenuBox2ItemBox,
     &UDNDManager::DropMenuBox2ItemBox},
    {kDndMenuBox, kDndItemBtn, "MenuBox2ItemBtn", "MenuBox2ItemBox", kNeedsItem, &UDNDManager::HoverMenuBox2ItemBox,
     &UDNDManager::DropMenuBox2ItemBox},
    {kDndMenuBox, kDndFlowerBtn, "MenuBox2FlowerBtn", nullptr, kNeedsItem, &UDNDManager::HoverFlower,
     &UDNDManager::DropMenuBox2FlowerBtn},
    {kDndMenuBox, kDndMainFlowerBtn, "MenuBox2MainFlowerBtn", "MenuBox2FlowerBtn", kNeedsItem,
     &UDNDManager::HoverFlower, &UDNDManager::DropMenuBox2FlowerBtn},
    // From the wardrobe.
    {kDndDressBox, kDndWorld, "DressBox2World", nullptr, kNeedsItem | kOverWorld, &UDNDManager::HoverDressBox2World,
     &UDNDManager::DropDressBox2World},
    {kDndDressBox, kDndItemBox, "DressBox2ItemBox", nullptr, kNeedsItem, &UDNDManager::HoverNoTrade,
     &UDNDManager::DropDressBox2ItemBox},
    {kDndDressBox, kDndDressBox, "DressBox2DressBox", nullptr, kNeedsItem, &UDNDManager::HoverDress,
     &UDNDManager::DropDressBox2DressBox},
    {kDndDressBox, kDndItemBtn, "DressBox2ItemBtn", "DressBox2ItemBox", kNeedsItem, &UDNDManager::HoverNoTrade,
     &UDNDManager::DropDressBox2ItemBox},
    // From the trade window.
    {kDndDealBox, kDndItemBox, "DealBox2ItemBox", nullptr, kNeedsItem, &UDNDManager::HoverTradeUnlocked,
     &UDNDManager::DropDealBox2ItemBox},
    {kDndDealBox, kDndGoldBtn, "DealBox2GoldBtn", nullptr, kNeedsItem, &UDNDManager::HoverMoney,
     &UDNDManager::DropDealBox2GoldBtn},
    {kDndDealBox, kDndItemBtn, "DealBox2ItemBtn", "DealBox2ItemBox", kNeedsItem, &UDNDManager::HoverTradeUnlocked,
     &UDNDManager::DropDealBox2ItemBox},
    // From the editor and the buttons.
    {kDndWorldEdit, kDndWorld, "WorldEdit2World", nullptr, kNeedsItem | kOverWorld, &UDNDManager::HoverWorldEdit2World,
     &UDNDManager::DropWorldEdit2World},
    {kDndGoldBtn, kDndWorld, "GoldBtn2World", nullptr, kWorldEnterLeave, &UDNDManager::HoverNever, nullptr},
    {kDndGoldBtn, kDndDealBox, "GoldBtn2DealBox", nullptr, 0, &UDNDManager::HoverGoldBtn2DealBox,
     &UDNDManager::DropGoldBtn2DealBox},
    {kDndFlowerBtn, kDndWorld, "FlowerBtn2World", nullptr, kOverWorld, &UDNDManager::HoverFlowerBtn2World,
     &UDNDManager::DropFlowerBtn2World},
    {kDndItemDressBtn, kDndItemBox, "ItemDressBtn2ItemBox", nullptr, kNeedsItem,
     &UDNDManager::HoverItemDressBtn2ItemBox, &UDNDManager::DropItemDressBtn2ItemBox},
    {kDndSkillBtn, kDndWorld, "SkillBtn2World", nullptr, kOverWorld, &UDNDManager::HoverSkillBtn2World,
     &UDNDManager::DropSkillBtn2World},
};
// Taken from the table, so a new row is counted without further change. Like the table it is
// initialised at compile time and is ready for a manager constructed before main.
constinit const int UDNDManager::kDropRuleCount = static_cast<int>(std::size(kDropRules));

// Runs one phase of one rule. A hover answers with the allowed flag, a drop with what its step
// returns, and entering, leaving or an early stop with 0.
int UDNDManager::RunRule(const DropRule& rule, int phase)
{
    Trace(rule.name);
    if (rule.sharedWith) {
        // A row that borrows another row's steps has nothing to do on entering and leaving.
        if (phase != kPhaseHover && phase != kPhaseDrop) return 0;
        Trace(rule.sharedWith);
    }
    // Stands before the item test, so the preview is switched on and off even when the carried
    // object is not an item.
    if (rule.flags & kWorldEnterLeave) WorldEnterLeave(phase);
    CYItemObject* item = CarriedItem();
    // Steps of rows with kNeedsItem may use the item without testing it. Steps of the other rows
    // can be called with null and must allow for it.
    if ((rule.flags & kNeedsItem) && !item) return 0;
    if (phase == kPhaseHover) {
        if (rule.flags & kPicksWorld) {
            // Outside the view nothing is picked and the trace stays as it was; only the drop
            // state is reset.
            if (!InViewBounds()) {
                SetDropState(0);
                return 0;
            }
            TraceCarried();
        }
        const int state = (this->*rule.hover)(item);
        // The step wants the cursor left alone, so SetDropState is not called and the answer is
        // simply 0.
        if (state == kKeepDropState) return 0;
        SetDropState(state);
        return m_dropAllowed;
    }
    // A row without a drop step, such as GoldBtn2World, ends here. For the others no new pick is
    // made: the drop steps read the trace left by the last hover test.
    if (phase != kPhaseDrop || !rule.drop) return 0;
    return (this->*rule.drop)(item);
}

// ---- steps several rules share ----

int UDNDManager::HoverTradeUnlocked(CYItemObject*)
{
    // The trade must be open and none of its three locks set; a single lock is enough to refuse.
    return m_game->TradeOpen() && !m_game->TradeLock(0) && !m_game->TradeLock(1) && !m_game->TradeLock(2) ? 1 : 0;
}

int UDNDManager::HoverNoTrade(CYItemObject*) { return m_game->TradeOpen() ? 0 : 1; }

int UDNDManager::HoverFlower(CYItemObject* item) { return item->IsKindOf(CLASS_FLOWER) ? 1 : 0; }

int UDNDManager::HoverDress(CYItemObject* item) { return item->IsKindOf(CLASS_DRESS) ? 1 : 0; }

int UDNDManager::HoverMoney(CYItemObject* item) { return item->IsKindOf(CLASS_MONEY) ? 1 : 0; }

int UDNDManager::HoverNever(CYItemObject*) { return 0; }

// ---- from the world ----

int UDNDManager::HoverWorld2World(CYItemObject* item) { return !item || !item->graphic || !m_trace.hitObject ? 1 : 0; }

int UDNDManager::DropWorld2World(CYItemObject* item)
{
    // The trace comes from the last hover test. If the box or the pointer touched something there,
    // the spot is taken and the item stays where it is.
    if (!item || m_trace.hitObject) return 0;
    // A move is a removal followed by a new placement at the picked point. The item's own azimuth
    // is passed on, so it keeps its facing, unlike items from the inventory, which are placed at
    // 0.
    m_game->TakeBackFurniture(item, false);
    if (item->IsKindOf(CLASS_FLOWERPOT) || item->IsKindOf(CLASS_VASE)) m_game->MovePlant(item, m_trace.hitPoint);
    if (m_game->PlaceObject(item, m_trace.hitPoint, item->azimuth)) m_game->SelectObject(item);
    return 1;
}

int UDNDManager::HoverWorld2ItemBox(CYItemObject* item)
{
    // In world 12000 the room test is enough; in world 20000 the outdoor privilege is needed.
    // Furniture the local user occupies cannot be taken away from under him.
    const bool allowed =
        !m_game->TradeOpen() && (IsPrivateRoom(m_game->WorldNumber()) || m_game->OutdoorPlacePrivilege()) &&
        !IsInterfaceKind(item, 6) && !(item->flags & 0x100) && item != m_game->LocalOccupiedFurniture();
    return allowed ? 1 : 0;
}

int UDNDManager::DropWorld2ItemBox(CYItemObject* item)
{
    // Room is checked before the world is asked to give the item up, because afterwards there
    // would be nowhere to put it.
    if (InventoryFull(m_game->Inventory())) return 0;
    // Only what the server took out of the world enters the inventory.
    if (!m_game->TakeBackFurniture(item, true)) {
        fxwarning("Furniture Delete Fail\n");
        return 0;
    }
    ShowGraphic(item);
    // The item comes from the world and has no old row to return to, so the index is -1.
    m_game->InventoryAdd(item, -1);
    Succeeded(m_target);
    return 1;
}

int UDNDManager::HoverWorld2WorldEdit(CYItemObject*) { return 1; }

int UDNDManager::DropWorld2WorldEdit(CYItemObject* item)
{
    // The row has no kNeedsItem flag, so the item can be null here.
    if (!item) return 0;
    m_game->TakeBackFurniture(item, true);
    if (m_target) m_target->update();
    return 1;
}

// ---- from the inventory ----

int UDNDManager::HoverItemBox2World(CYItemObject* item)
{
    // Food leaves the cursor as it is and makes no pick. This is why the row lacks kPicksWorld and
    // the bounds test and the trace are done below.
    if (item->IsKindOf(CLASS_FOOD)) return kKeepDropState;
    if (!InViewBounds() || m_game->TradeOpen()) return 0;
    TraceCarried();
    CYBaseObject* hit = m_trace.hitObject;
    if (hit) {
        // Another player under the pointer means an offer to trade, shown as state 2 unless the
        // name is marked. Furniture of interface kind 1 accepts dresses only, shown as state 3.
        if (hit->IsKindOf(CLASS_PLAYER) && !hit->IsKindOf(CLASS_LOCALPLAYER))
            return m_game->IsNameMarkedA(hit->name.c_str()) ? 0 : 2;
        return IsInterfaceKind(hit, 1) && item->IsKindOf(CLASS_DRESS) ? 3 : 0;
    }
    // Nothing was touched, so the question is whether the item may stand on the floor. Staff need
    // a private room for it; the outdoor privilege works in any world.
    const bool staffInRoom = IsInRoomMasterList(m_game->LocalUserName()) && IsPrivateRoom(m_game->WorldNumber());
    const bool floorItem =
        !item->IsKindOf(CLASS_FISHROD) && !item->IsKindOf(CLASS_TAROCARD) && !item->IsKindOf(CLASS_DRESS);
    return floorItem && (staffInRoom || m_game->OutdoorPlacePrivilege()) ? 1 : 0;
}

int UDNDManager::DropItemBox2World(CYItemObject* item)
{
    // Tested before the row is removed, so a refusal has nothing to undo.
    if (IsBound(item)) {
        m_game->MessageBox(m_game->Inventory(), 35, GetUiString(46), false);
        return 0;
    }
    // From here the item is in no list. Each path below ends by adding it back at this index,
    // deleting it after a move into a container, or leaving it placed in the world; a new path
    // must do one of these.
    const int index = RemoveSourceRow(m_source);
    m_game->UpdateInventoryCount();
    CYBaseObject* hit = m_trace.hitObject;
    if (hit && hit->IsKindOf(CLASS_PLAYER) && !hit->IsKindOf(CLASS_LOCALPLAYER)) {
        if (!m_game->IsWaiting()) {
            m_game->SelectObject(hit);
            m_game->RequestTradeToTarget(hit);
        } else {
            m_game->InventoryMessage(39);
        }
        // Dropping on a player only asks for a trade. The item is not handed over, so it returns
        // to its row whether or not the request was made.
        m_game->InventoryAdd(item, index);
        return 1;
    }
    // Of the things that can be hit, only interface furniture can take an item in.
    if (hit && !hit->IsKindOf(CLASS_INTERFACE_FURNITURE)) {
        m_game->InventoryAdd(item, index);
        return 0;
    }
    if (hit) {
        DWORD result = 0;
        // There are two ways to fail: the call itself, or a call that went through with a non-zero
        // result. Both put the item back.
        if (!m_game->MoveItemIntoContainer(item, hit, result) || result != 0) {
            fxwarning("dnddrop : MoveItemIntoContainer rpc error\n");
            m_game->InventoryAdd(item, index);
            return 0;
        }
        // The container now has the item, and no row here holds this object any more.
        delete item;
        Succeeded(m_target);
        return 1;
    }
    // Nothing was hit, so the item goes on the floor at the picked point, or back to its row if it
    // cannot be placed.
    if (!m_game->PlaceObject(item, m_trace.hitPoint, 0.0f)) {
        m_game->InventoryAdd(item, index);
        return 0;
    }
    m_game->SelectObject(item);
    if (item->IsKindOf(CLASS_CHAIR)) {
        item->flags &= ~0x2u;
        m_game->SwitchOffChair(item);
    }
    Succeeded(m_target);
    return 1;
}

int UDNDManager::HoverItemBox2DressBox(CYItemObject* item)
{
    return !m_game->TradeOpen() && item->IsKindOf(CLASS_DRESS) ? 1 : 0;
}

int UDNDManager::DropItemBox2DressBox(CYItemObject* item)
{
    // Capacity counts in tens of rows: with capacity 3, 29 rows accept another item and 30 do not.
    if (StorageRows(m_target) >= 10 * m_game->StorageCapacity(m_target)) {
        m_game->MessageBox(m_target, 35, GetUiString(210), true);
        return 0;
    }
    // The index is kept so that a failed move can restore the inventory row.
    const int index = RemoveSourceRow(m_source);
    m_game->UpdateInventoryCount();
    DWORD result = 0;
    if (!m_game->MoveItemIntoContainer(item, m_game->StorageFurniture(m_target), result) || result != 0) {
        fxwarning("MoveItemIntoContainer rpc error\n");
        m_game->InventoryAdd(item, index);
        return 0;
    }
    delete item;
    Succeeded(m_target);
    return 1;
}

int UDNDManager::DropItemBox2DealBox(CYItemObject* item)
{
    if (IsBound(item)) {
        m_game->MessageBox(m_game->TradeWindow(), 35, GetUiString(34), false);
        return 0;
    }
    // The index is not needed, because nothing after this point can fail and send the item back.
    RemoveSourceRow(m_source);
    m_game->UpdateInventoryCount();
    m_game->TradeAdd(item, -1);
    Succeeded(m_target);
    return 1;
}

int UDNDManager::HoverItemBox2ItemDressBtn(CYItemObject* item)
{
    // The type ids of the dress buttons start at 14, so id 17 is slot 3.
    const int slot = TargetTypeId() - 14;
    const int kind = m_game->KindOfItem(item);
    platform::Trace("slot_type %d, how_button %d ....\n", kind, slot);
    // Only dresses are tested for the wearer's sex; other items are judged by slot alone.
    if (item->IsKindOf(CLASS_DRESS) && SexOf(item) != m_game->LocalSex()) return 0;
    return kind == slot ? 3 : 0;
}

int UDNDManager::DropItemBox2ItemDressBtn(CYItemObject* item)
{
    if (item->IsKindOf(CLASS_DRESS)) {
        for (int s = 0; s < 12; ++s) {
            CYItemObject* worn = m_game->WornDress(s);
            // A worn dress with body value -1 blocks any further dress until it is taken off.
            if (worn && m_game->DressBodyValue(worn) == -1) {
                m_game->MessageBox(m_game->Inventory(), 35, GetUiString(1028), false);
                return 0;
            }
        }
        const LONG body = m_game->DressBodyValue(item);
        if (body == -1)
            for (int s = 0; s < 12; ++s)
                if (CYItemObject* worn = m_game->WornDress(s)) m_game->DropItem(worn, 0, 0);
        if (m_game->LocalLevel() < item->requiredLevel) {
            m_game->MessageBox(m_game->Inventory(), 35, GetUiString(1006), false);
            return 0;
        }
        std::string mate = m_game->AvatarMateName();
        const auto first = mate.find_first_not_of(" \t\r\n");
        // Trims blanks at both ends. For " ab " the first letter is at 1 and the last at 2, giving
        // length 2 - 1 + 1 = 2. A name of blanks only becomes empty.
        mate = first == std::string::npos ? std::string()
                                          : mate.substr(first, mate.find_last_not_of(" \t\r\n") - first + 1);
        // A dress with body value -2 needs a mate, and a trimmed name shorter than two characters
        // counts as having none.
        if (body == -2 && mate.size() < 2) {
            m_game->MessageBox(m_game->Inventory(), 35, GetUiString(1005), false);
            return 0;
        }
    }
    // Items that are not dresses come straight here without the tests above. Unlike the other
    // inventory drops, this step does not remove the source row itself.
    m_game->DropItem(item, 1, 1);
    Succeeded(m_target);
    return 1;
}

// ---- from the cook box and the shop menu ----

int UDNDManager::DropCookBox2ItemBox(CYItemObject*)
{
    // The carried item is not used: the row goes and CookCommand does the rest, so a full
    // inventory must be refused before either happens.
    if (InventoryFull(m_game->Inventory())) return 0;
    RemoveSourceRow(m_source);
    m_game->CookCommand();
    Succeeded(m_target);
    return 1;
}

int UDNDManager::HoverMenuBox2ItemBox(CYItemObject* item)
{
    // The cast to a dress is reached only after the kind test. Slot 1 dresses and skin cream
    // cannot be bought by dragging them to the inventory.
    const bool hatSlot = item->IsKindOf(CLASS_DRESS) && static_cast<CYDressItemObject*>(item)->slot == 1;
    return !m_game->TradeOpen() && !hatSlot && !item->IsKindOf(CLASS_SKINCREAM) ? 1 : 0;
}

int UDNDManager::DropMenuBox2ItemBox(CYItemObject* item)
{
    if (InventoryFull(m_game->Inventory())) return 0;
    // The waiting flag is held during a purchase, so a second drop made meanwhile is turned away
    // with a message.
    if (m_game->IsWaiting()) {
        m_game->MenuMessage(22);
        return 0;
    }
    // The row is taken out for the purchase and put back at the same index below, whatever the
    // user answers, so the menu keeps offering the item.
    const int index = RemoveSourceRow(m_source);
    m_game->SetWaiting(true);
    // Flowers go directly to the confirmation; other goods go through MenuAskBuy.
    if (item->IsKindOf(CLASS_FLOWER)) m_game->MenuConfirmBuy(item);
    else m_game->MenuAskBuy(item);
    m_game->SetWaiting(false);
    m_game->MenuAdd(item, index);
    Succeeded(m_target);
    return 1;
}

// Buys the flower without touching the menu row or testing the inventory, so there is nothing to
// put back. The waiting flag is set and cleared as in the other menu drop.
int UDNDManager::DropMenuBox2FlowerBtn(CYItemObject* item)
{
    if (m_game->IsWaiting()) {
        m_game->MenuMessage(22);
        return 0;
    }
    m_game->SetWaiting(true);
    m_game->MenuConfirmBuy(item);
    m_game->SetWaiting(false);
    m_game->PlaySoundScaled(57, 1.0f);
    return 1;
}

// ---- from the wardrobe ----

int UDNDManager::HoverDressBox2World(CYItemObject* item)
{
    // An item without a graphic has no box, so one left from an earlier trace must not stay on
    // screen.
    if (!item->graphic) GetDragBox() = DragBox{};
    CYBaseObject* hit = m_trace.hitObject;
    // Only the user's own figure accepts the item, and only if the sex matches and the item has a
    // wearable kind.
    return hit && hit->IsKindOf(CLASS_LOCALPLAYER) && SexOf(item) == m_game->LocalSex() &&
                   m_game->KindOfItem(item) != -1
               ? 1
               : 0;
}

int UDNDManager::DropDressBox2World(CYItemObject* item)
{
    if (m_trace.hitObject && InventoryFull(m_game->Inventory())) return 0;
    RemoveSourceRow(m_source);
    m_game->StorageRefreshOwner(m_source);
    m_game->StorageMoveToInventory(m_source, item);
    return 1;
}

int UDNDManager::DropDressBox2ItemBox(CYItemObject* item)
{
    if (InventoryFull(m_game->Inventory())) return 0;
    const int index = RemoveSourceRow(m_source);
    // Called after the row is gone, so the refresh already finds the list without the item.
    m_game->StorageRefreshOwner(m_source);
    DWORD result = 0;
    if (!m_game->MoveItemIntoInventory(item, result) || result != 0) {
        fxwarning("MoveItemIntoInventory rpc error\n");
        // On failure the item returns to the wardrobe it came from, at its old index, not to the
        // inventory.
        m_game->StorageAdd(m_source, item, index);
        if (m_source) m_source->update();
        return 0;
    }
    // The local object is deleted after a successful move; this step adds no inventory row of its
    // own.
    delete item;
    if (m_target) m_target->update();
    return 1;
}

int UDNDManager::DropDressBox2DressBox(CYItemObject* item)
{
    // A drop on its own list is refused before anything is removed; otherwise the item would be
    // sent on a move into the storage it is already in.
    if (m_source == m_target) return 0;
    if (StorageRows(m_target) >= 10 * m_game->StorageCapacity(m_target)) {
        m_game->MessageBox(m_target, 35, GetUiString(210), true);
        return 0;
    }
    // The target was found to have room before this, so only a failed move can bring the item back
    // to this index.
    const int index = RemoveSourceRow(m_source);
    m_game->StorageRefreshOwner(m_source);
    DWORD result = 0;
    if (!m_game->MoveItemIntoContainer(item, m_game->StorageFurniture(m_target), result) || result != 0) {
        fxwarning("MoveItemIntoContainer rpc error\n");
        m_game->StorageAdd(m_source, item, index);
        return 0;
    }
    delete item;
    Succeeded(m_target);
    return 1;
}

// ---- from the trade window ----

int UDNDManager::DropDealBox2ItemBox(CYItemObject* item)
{
    if (InventoryFull(m_game->Inventory())) return 0;
    // The session must give up the item first; if it refuses, the row in the trade list has not
    // been touched.
    if (!m_game->RemoveItemFromDealSession(item)) {
        fxwarning(" error RemoveItemFromDealSession\n");
        return 0;
    }
    if (m_game->TradeLock(0) && m_game->TradeOpen()) {
        m_game->MessageBox(m_game->TradeWindow(), 35, GetUiString(347), false);
        return 0;
    }
    RemoveSourceRow(m_source);
    m_game->InventoryAdd(item, -1);
    m_game->TradeTrimList();
    Succeeded(m_target);
    return 1;
}

int UDNDManager::DropDealBox2GoldBtn(CYItemObject*)
{
    const LONG offered = m_game->OfferedGold();
    // Starts from the gold already offered, or from all the gold held when none is: 200 offered
    // gives 200, none offered with 500 held gives 500.
    m_game->AskGoldAmount(211, offered ? offered : m_game->InventoryGold(), true);
    return 1;
}

// ---- from the editor and the buttons ----

int UDNDManager::HoverWorldEdit2World(CYItemObject* item)
{
    if (!item->graphic) GetDragBox() = DragBox{};
    return item->graphic ? 1 : 0;
}

int UDNDManager::DropWorldEdit2World(CYItemObject* item)
{
    if (!m_trace.hitObject) return 0;
    // The world gets a copy, so the editor keeps its own item and can place it again.
    CYItemObject* clone = item->Clone();
    if (m_trace.hitObject->IsKindOf(CLASS_PLAYER)) {
        // The copy is handed to the game here and must not be deleted afterwards.
        m_game->ReplaceHandItem(clone);
        return 1;
    }
    if (clone->IsKindOf(CLASS_CHAIR)) clone->flags &= ~0x2u;
    if (!m_game->PlaceObject(clone, m_trace.hitPoint, 0.0f)) {
        // The copy was not placed and nothing else holds it, so it is deleted here.
        delete clone;
        return 0;
    }
    m_game->SelectObject(clone);
    return 1;
}

int UDNDManager::HoverGoldBtn2DealBox(CYItemObject*) { return !m_game->TradeLock(0) && !m_game->TradeLock(1) ? 1 : 0; }

int UDNDManager::DropGoldBtn2DealBox(CYItemObject*)
{
    m_game->AskGoldAmount(738, m_game->OfferedGold(), false);
    Succeeded(m_target);
    return 1;
}

int UDNDManager::HoverFlowerBtn2World(CYItemObject*)
{
    // Clears the box the trace may just have set; this drag shows none.
    GetDragBox() = DragBox{};
    CYBaseObject* hit = m_trace.hitObject;
    // Taken from the carried object itself and may be null. The vase test then fails, but another
    // player can still be answered with state 2.
    const auto* flower = dynamic_cast<CYFlowerItemObject*>(Carried());
    if (hit && hit->IsKindOf(CLASS_PLAYER) && !m_game->IsNameMarkedA(hit->name.c_str())) return 2;
    // A vase takes a flower only if its template has an id and its flower kind is not 10.
    if (hit && hit->IsKindOf(CLASS_VASE) && flower && flower->Template().id != 0 &&
        static_cast<const CYFlowerItemObject&>(flower->Template()).flowerKind != 10)
        return 3;
    return 0;
}

int UDNDManager::DropFlowerBtn2World(CYItemObject*)
{
    if (!m_trace.hitObject) return 0;
    // Turns the button's type id into a flower index by subtracting 4: id 6 gives 2.
    return m_game->MoveFlowerToVase(m_trace.hitObject, SourceTypeId() - 4);
}

int UDNDManager::HoverSkillBtn2World(CYItemObject*)
{
    GetDragBox() = DragBox{};
    CYBaseObject* hit = m_trace.hitObject;
    // Unlike a trade, a skill can also be aimed at the local player. A marked name refuses it in
    // either case.
    const bool player = hit && (hit->IsKindOf(CLASS_PLAYER) || hit->IsKindOf(CLASS_LOCALPLAYER));
    return player && !m_game->IsNameMarkedA(hit->name.c_str()) ? 2 : 0;
}

int UDNDManager::DropSkillBtn2World(CYItemObject*)
{
    if (!m_trace.hitObject) return 0;
    // The skill buttons' type ids start at 24, so id 27 is skill 3.
    return m_game->UseSkill(m_trace.hitObject, SourceTypeId() - 24);
}

int UDNDManager::HoverItemDressBtn2ItemBox(CYItemObject* item) { return m_game->KindOfItem(item) != -1 ? 3 : 0; }

int UDNDManager::DropItemDressBtn2ItemBox(CYItemObject* item)
{
    // Zeros take the item off, as with the worn dresses above; putting one on passes ones.
    m_game->DropItem(item, 0, 0);
    Succeeded(m_target);
    return 1;
}
