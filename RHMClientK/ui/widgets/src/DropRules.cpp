// The drop rules: for each (source, target) pair with a handler, what a hover test
// allows (phase 1) and what a drop does (phase 3). Every failure puts the item row
// back where it came from; a refused drop changes nothing.
#include <cstring>

#include "app/Strings.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXWindow.h"
#include "widgets/DropGame.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXYItemList.h"
#include "widgets/UDNDManager.h"

namespace {
constexpr int kFullInventory = 100;

// The user text that marks an item as not to be given away (language string 33).
bool IsBound(const CYItemObject* item)
{
    const char* mark = GetUiString(33);
    return *mark && std::strcmp(item->UserText(), mark) == 0;
}

bool IsPrivateRoom(LONG world) { return world >= 9999 && world <= 19999; }

FXYItemList* AsList(FXWindow* w) { return dynamic_cast<FXYItemList*>(w); }

LONG SexOf(const CYItemObject* item) { return item ? item->AttachInfo().gender : 2; }

bool IsInterfaceKind(const CYBaseObject* o, BYTE kind)
{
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
    FXYItemList* list = AsList(source);
    if (!list) return -1;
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

void UDNDManager::Trace(const char* name) const { fxwarning("%s......\n", name); }

bool UDNDManager::InViewBounds() const
{
    return m_pointerX >= 5 && m_pointerX <= 795 && m_pointerY >= 5 && m_pointerY <= 595;
}

void UDNDManager::WorldEnterLeave(int phase)
{
    if (phase == kPhaseEnter) m_game->SetDragPreview(true);
    else if (phase == kPhaseLeave) m_game->SetDragPreview(false);
}

void UDNDManager::TraceCarried()
{
    m_trace = DragTrace{};
    auto* object = dynamic_cast<CYItemObject*>(m_game->DraggedObject());
    Vec3 pickPoint;
    if (object && object->graphic && !object->IsKindOf(CLASS_FLOWER) && !object->IsKindOf(CLASS_FISHROD) &&
        !object->IsKindOf(CLASS_FISH) && !object->IsKindOf(CLASS_TAROCARD)) {
        m_trace.mode = 2;
        Vec3 boxPoint;
        m_trace.hitObject = m_game->BoxTrace(object, m_pointerX, m_pointerY, boxPoint);
        m_game->PickAt(m_pointerX, m_pointerY, pickPoint);
        m_trace.hitPoint = pickPoint;
    } else {
        m_trace.mode = 1;
        m_trace.hitObject = m_game->PickAt(m_pointerX, m_pointerY, pickPoint);
        m_trace.hitPoint = pickPoint;
    }
    m_trace.fraction = m_trace.hitObject ? 0.0f : 1.0f;
}

bool UDNDManager::InventoryFull(FXWindow* owner)
{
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

// ---- from the world ----

int UDNDManager::World2World(int phase)
{
    Trace("World2World");
    WorldEnterLeave(phase);
    CYItemObject* item = CarriedItem();
    if (phase == kPhaseHover) {
        if (!InViewBounds()) {
            SetDropState(0);
            return 0;
        }
        TraceCarried();
        SetDropState(!item || !item->graphic || !m_trace.hitObject ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || !item) return 0;
    if (m_trace.hitObject) return 0;
    m_game->TakeBackFurniture(item, false);
    if (item->IsKindOf(CLASS_FLOWERPOT) || item->IsKindOf(CLASS_VASE)) m_game->MovePlant(item, m_trace.hitPoint);
    if (m_game->PlaceObject(item, m_trace.hitPoint, item->azimuth)) m_game->SelectObject(item);
    return 1;
}

int UDNDManager::World2ItemBox(int phase)
{
    Trace("World2ItemBox");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        const bool allowed = !m_game->TradeOpen() &&
                             (IsPrivateRoom(m_game->WorldNumber()) || m_game->OutdoorPlacePrivilege()) &&
                             !IsInterfaceKind(item, 6) && !(item->flags & 0x100) &&
                             item != m_game->LocalOccupiedFurniture();
        SetDropState(allowed ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    if (InventoryFull(m_game->Inventory())) return 0;
    // Only what the server took out of the world enters the inventory.
    if (!m_game->TakeBackFurniture(item, true)) {
        fxwarning("Furniture Delete Fail\n");
        return 0;
    }
    ShowGraphic(item);
    m_game->InventoryAdd(item, -1);
    Succeeded(m_target);
    return 1;
}

int UDNDManager::World2ItemBtn(int phase)
{
    Trace("World2ItemBtn");
    return phase == kPhaseHover || phase == kPhaseDrop ? World2ItemBox(phase) : 0;
}

int UDNDManager::World2WorldEdit(int phase)
{
    Trace("World2WorldEdit");
    if (phase == kPhaseHover) {
        SetDropState(1);
        return 1;
    }
    if (phase != kPhaseDrop || !CarriedItem()) return 0;
    m_game->TakeBackFurniture(CarriedItem(), true);
    if (m_target) m_target->update();
    return 1;
}

// ---- from the inventory ----

int UDNDManager::ItemBox2World(int phase)
{
    Trace("ItemBox2World");
    WorldEnterLeave(phase);
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        if (item->IsKindOf(CLASS_FOOD)) return 0;
        if (!InViewBounds() || m_game->TradeOpen()) {
            SetDropState(0);
            return 0;
        }
        TraceCarried();
        CYBaseObject* hit = m_trace.hitObject;
        if (hit) {
            if (hit->IsKindOf(CLASS_PLAYER) && !hit->IsKindOf(CLASS_LOCALPLAYER))
                SetDropState(m_game->IsNameMarkedA(hit->name.c_str()) ? 0 : 2);
            else if (IsInterfaceKind(hit, 1) && item->IsKindOf(CLASS_DRESS)) SetDropState(3);
            else SetDropState(0);
        } else {
            const bool staffInRoom = IsInRoomMasterList(m_game->LocalUserName()) && IsPrivateRoom(m_game->WorldNumber());
            const bool floorItem =
                !item->IsKindOf(CLASS_FISHROD) && !item->IsKindOf(CLASS_TAROCARD) && !item->IsKindOf(CLASS_DRESS);
            SetDropState(floorItem && (staffInRoom || m_game->OutdoorPlacePrivilege()) ? 1 : 0);
        }
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    if (IsBound(item)) {
        m_game->MessageBox(m_game->Inventory(), 35, GetUiString(46), false);
        return 0;
    }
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
        m_game->InventoryAdd(item, index);
        return 1;
    }
    if (hit && !hit->IsKindOf(CLASS_INTERFACE_FURNITURE)) {
        m_game->InventoryAdd(item, index);
        return 0;
    }
    if (hit) {
        DWORD result = 0;
        if (!m_game->MoveItemIntoContainer(item, hit, result) || result != 0) {
            fxwarning("dnddrop : MoveItemIntoContainer rpc error\n");
            m_game->InventoryAdd(item, index);
            return 0;
        }
        delete item;
        Succeeded(m_target);
        return 1;
    }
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

int UDNDManager::ItemBox2DressBox(int phase)
{
    Trace("ItemBox2DressBox");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        SetDropState(!m_game->TradeOpen() && item->IsKindOf(CLASS_DRESS) ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    if (StorageRows(m_target) >= 10 * m_game->StorageCapacity(m_target)) {
        m_game->MessageBox(m_target, 35, GetUiString(210), true);
        return 0;
    }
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

int UDNDManager::ItemBox2DealBox(int phase)
{
    Trace("ItemBox2DealBox");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        const bool open = m_game->TradeOpen() && !m_game->TradeLock(0) && !m_game->TradeLock(1) && !m_game->TradeLock(2);
        SetDropState(open ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    if (IsBound(item)) {
        m_game->MessageBox(m_game->TradeWindow(), 35, GetUiString(34), false);
        return 0;
    }
    RemoveSourceRow(m_source);
    m_game->UpdateInventoryCount();
    m_game->TradeAdd(item, -1);
    Succeeded(m_target);
    return 1;
}

int UDNDManager::ItemBox2ItemDressBtn(int phase)
{
    Trace("ItemBox2ItemDressBtn");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        const int slot = TargetTypeId() - 14;
        const int kind = m_game->KindOfItem(item);
        fxwarning("slot_type %d, how_button %d ....\n", kind, slot);
        SetDropState(kind == slot ? 3 : 0);
        if (item->IsKindOf(CLASS_DRESS) && SexOf(item) != m_game->LocalSex()) SetDropState(0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    if (item->IsKindOf(CLASS_DRESS)) {
        for (int s = 0; s < 12; ++s) {
            CYItemObject* worn = m_game->WornDress(s);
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
        mate = first == std::string::npos ? std::string() : mate.substr(first, mate.find_last_not_of(" \t\r\n") - first + 1);
        if (body == -2 && mate.size() < 2) {
            m_game->MessageBox(m_game->Inventory(), 35, GetUiString(1005), false);
            return 0;
        }
    }
    m_game->DropItem(item, 1, 1);
    Succeeded(m_target);
    return 1;
}

// ---- from the cook box and the shop menu ----

int UDNDManager::CookBox2ItemBox(int phase)
{
    Trace("CookBox2ItemBox");
    if (phase == kPhaseHover) {
        SetDropState(m_game->TradeOpen() ? 0 : 1);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || InventoryFull(m_game->Inventory())) return 0;
    RemoveSourceRow(m_source);
    m_game->CookCommand();
    Succeeded(m_target);
    return 1;
}

int UDNDManager::CookBox2ItemBtn(int phase)
{
    Trace("CookBox2ItemBtn");
    return phase == kPhaseHover || phase == kPhaseDrop ? CookBox2ItemBox(phase) : 0;
}

int UDNDManager::MenuBox2ItemBox(int phase)
{
    Trace("MenuBox2ItemBox");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        const bool hatSlot = item->IsKindOf(CLASS_DRESS) && static_cast<CYDressItemObject*>(item)->slot == 1;
        SetDropState(!m_game->TradeOpen() && !hatSlot && !item->IsKindOf(CLASS_SKINCREAM) ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || InventoryFull(m_game->Inventory())) return 0;
    if (m_game->IsWaiting()) {
        m_game->MenuMessage(22);
        return 0;
    }
    const int index = RemoveSourceRow(m_source);
    m_game->SetWaiting(true);
    if (item->IsKindOf(CLASS_FLOWER)) m_game->MenuConfirmBuy(item);
    else m_game->MenuAskBuy(item);
    m_game->SetWaiting(false);
    m_game->MenuAdd(item, index);
    Succeeded(m_target);
    return 1;
}

int UDNDManager::MenuBox2ItemBtn(int phase)
{
    Trace("MenuBox2ItemBtn");
    return phase == kPhaseHover || phase == kPhaseDrop ? MenuBox2ItemBox(phase) : 0;
}

int UDNDManager::MenuBox2FlowerBtn(int phase)
{
    Trace("MenuBox2FlowerBtn");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        SetDropState(item->IsKindOf(CLASS_FLOWER) ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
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

int UDNDManager::MenuBox2MainFlowerBtn(int phase)
{
    Trace("MenuBox2MainFlowerBtn");
    return MenuBox2FlowerBtn(phase);
}

// ---- from the wardrobe ----

int UDNDManager::DressBox2World(int phase)
{
    Trace("DressBox2World");
    WorldEnterLeave(phase);
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        if (!InViewBounds()) {
            SetDropState(0);
            return 0;
        }
        TraceCarried();
        if (!item->graphic) GetDragBox() = DragBox{};
        CYBaseObject* hit = m_trace.hitObject;
        SetDropState(hit && hit->IsKindOf(CLASS_LOCALPLAYER) && SexOf(item) == m_game->LocalSex() &&
                             m_game->KindOfItem(item) != -1
                         ? 1
                         : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    if (m_trace.hitObject && InventoryFull(m_game->Inventory())) return 0;
    RemoveSourceRow(m_source);
    m_game->StorageRefreshOwner(m_source);
    m_game->StorageMoveToInventory(m_source, item);
    return 1;
}

int UDNDManager::DressBox2ItemBox(int phase)
{
    Trace("DressBox2ItemBox");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        SetDropState(m_game->TradeOpen() ? 0 : 1);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || InventoryFull(m_game->Inventory())) return 0;
    const int index = RemoveSourceRow(m_source);
    m_game->StorageRefreshOwner(m_source);
    DWORD result = 0;
    if (!m_game->MoveItemIntoInventory(item, result) || result != 0) {
        fxwarning("MoveItemIntoInventory rpc error\n");
        m_game->StorageAdd(m_source, item, index);
        if (m_source) m_source->update();
        return 0;
    }
    delete item;
    if (m_target) m_target->update();
    return 1;
}

int UDNDManager::DressBox2ItemBtn(int phase)
{
    Trace("DressBox2ItemBtn");
    return phase == kPhaseHover || phase == kPhaseDrop ? DressBox2ItemBox(phase) : 0;
}

int UDNDManager::DressBox2DressBox(int phase)
{
    Trace("DressBox2DressBox");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        SetDropState(item->IsKindOf(CLASS_DRESS) ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || m_source == m_target) return 0;
    if (StorageRows(m_target) >= 10 * m_game->StorageCapacity(m_target)) {
        m_game->MessageBox(m_target, 35, GetUiString(210), true);
        return 0;
    }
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

int UDNDManager::DealBox2ItemBox(int phase)
{
    Trace("DealBox2ItemBox");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        const bool open = m_game->TradeOpen() && !m_game->TradeLock(0) && !m_game->TradeLock(1) && !m_game->TradeLock(2);
        SetDropState(open ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || InventoryFull(m_game->Inventory())) return 0;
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

int UDNDManager::DealBox2ItemBtn(int phase)
{
    Trace("DealBox2ItemBtn");
    return phase == kPhaseHover || phase == kPhaseDrop ? DealBox2ItemBox(phase) : 0;
}

int UDNDManager::DealBox2GoldBtn(int phase)
{
    Trace("DealBox2GoldBtn");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        SetDropState(item->IsKindOf(CLASS_MONEY) ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    const LONG offered = m_game->OfferedGold();
    m_game->AskGoldAmount(211, offered ? offered : m_game->InventoryGold(), true);
    return 1;
}

// ---- from the editor and the buttons ----

int UDNDManager::WorldEdit2World(int phase)
{
    Trace("WorldEdit2World");
    WorldEnterLeave(phase);
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        if (!InViewBounds()) {
            SetDropState(0);
            return 0;
        }
        TraceCarried();
        if (!item->graphic) GetDragBox() = DragBox{};
        SetDropState(item->graphic ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || !m_trace.hitObject) return 0;
    CYItemObject* clone = item->Clone();
    if (m_trace.hitObject->IsKindOf(CLASS_PLAYER)) {
        m_game->ReplaceHandItem(clone);
        return 1;
    }
    if (clone->IsKindOf(CLASS_CHAIR)) clone->flags &= ~0x2u;
    if (!m_game->PlaceObject(clone, m_trace.hitPoint, 0.0f)) {
        delete clone;
        return 0;
    }
    m_game->SelectObject(clone);
    return 1;
}

int UDNDManager::GoldBtn2World(int phase)
{
    Trace("GoldBtn2World");
    WorldEnterLeave(phase);
    if (phase == kPhaseHover) SetDropState(0);
    return 0;
}

int UDNDManager::GoldBtn2DealBox(int phase)
{
    Trace("GoldBtn2DealBox");
    if (phase == kPhaseHover) {
        SetDropState(!m_game->TradeLock(0) && !m_game->TradeLock(1) ? 1 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    m_game->AskGoldAmount(738, m_game->OfferedGold(), false);
    Succeeded(m_target);
    return 1;
}

int UDNDManager::FlowerBtn2World(int phase)
{
    Trace("FlowerBtn2World");
    WorldEnterLeave(phase);
    if (phase == kPhaseHover) {
        if (!InViewBounds()) {
            SetDropState(0);
            return 0;
        }
        TraceCarried();
        CYBaseObject* hit = m_trace.hitObject;
        const auto* flower = dynamic_cast<CYFlowerItemObject*>(Carried());
        if (hit && hit->IsKindOf(CLASS_PLAYER) && !m_game->IsNameMarkedA(hit->name.c_str())) SetDropState(2);
        else if (hit && hit->IsKindOf(CLASS_VASE) && flower && flower->Template().id != 0 &&
                 static_cast<const CYFlowerItemObject&>(flower->Template()).flowerKind != 10)
            SetDropState(3);
        else SetDropState(0);
        GetDragBox() = DragBox{};
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || !m_trace.hitObject) return 0;
    return m_game->MoveFlowerToVase(m_trace.hitObject, SourceTypeId() - 4);
}

int UDNDManager::SkillBtn2World(int phase)
{
    Trace("SkillBtn2World");
    WorldEnterLeave(phase);
    if (phase == kPhaseHover) {
        if (!InViewBounds()) {
            SetDropState(0);
            return 0;
        }
        TraceCarried();
        CYBaseObject* hit = m_trace.hitObject;
        const bool player = hit && (hit->IsKindOf(CLASS_PLAYER) || hit->IsKindOf(CLASS_LOCALPLAYER));
        SetDropState(player && !m_game->IsNameMarkedA(hit->name.c_str()) ? 2 : 0);
        GetDragBox() = DragBox{};
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop || !m_trace.hitObject) return 0;
    return m_game->UseSkill(m_trace.hitObject, SourceTypeId() - 24);
}

int UDNDManager::ItemDressBtn2ItemBox(int phase)
{
    Trace("ItemDressBtn2ItemBox");
    CYItemObject* item = CarriedItem();
    if (!item) return 0;
    if (phase == kPhaseHover) {
        SetDropState(m_game->KindOfItem(item) != -1 ? 3 : 0);
        return m_dropAllowed;
    }
    if (phase != kPhaseDrop) return 0;
    m_game->DropItem(item, 0, 0);
    Succeeded(m_target);
    return 1;
}
