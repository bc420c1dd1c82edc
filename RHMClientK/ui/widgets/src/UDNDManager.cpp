// The drag-and-drop manager: place kinds, the tables, beginning, tracking, ending and
// cancelling a drag, and the object-use permission check.
#include "widgets/UDNDManager.h"

#include <cmath>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "platform/ByteText.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXWindow.h"
#include "widgets/DropGame.h"
#include "widgets/FXYItemList.h"

namespace {
// BeginDragFromWorld refuses an item with children unless it holds a plant or its id is listed
// here, so a lamp with effects attached has to appear in this table.
constexpr LONG kLampIds[] = {0xC00E7, 0xC0109, 0xC0113};

bool IsLamp(const CYBaseObject* o)
{
    // The class is checked before the cast, because the id exists only on items.
    if (!o || !o->IsKindOf(CLASS_ITEM)) return false;
    const LONG id = static_cast<const CYItemObject*>(o)->id;
    for (LONG l : kLampIds)
        if (id == l) return true;
    return false;
}

bool HoldsPlant(const CYBaseObject* o) { return o && (o->IsKindOf(CLASS_FLOWERPOT) || o->IsKindOf(CLASS_VASE)); }

// Does nothing for a null object or one without a graphic, so callers need not test.
void ShowGraphic(CYBaseObject* o, bool shown)
{
    if (o && o->graphic) o->graphic->visible = shown ? 1 : 0;
}

FXCursor* AppCursor(FXDefaultCursor which)
{
    FXApp* app = FXApp::instance();
    return app ? app->getDefaultCursor(which) : nullptr;
}
// The drag cursor (also "a drop is allowed here") and the cursor restored after a drag.
FXCursor* DragCursorOfApp() { return AppCursor(DEF_DNDMOVE_CURSOR); }
FXCursor* DefaultCursorOfApp() { return AppCursor(DEF_ARROW_CURSOR); }
} // namespace

DragBox& GetDragBox()
{
    static DragBox box;
    return box;
}

// One manager serves the whole program. It is built on the first call, which the constant below
// forces at start-up.
UDNDManager& DndManager()
{
    static UDNDManager manager;
    return manager;
}

namespace {
// The manager exists before the program's main routine runs.
[[maybe_unused]] const bool g_managerBuilt = (DndManager(), true);
} // namespace

// Row: source kind; column: target kind. 1 has a drop handler, 2 shows the drag
// cursor and does nothing on release.
const BYTE UDNDManager::kMayDrop[kDropPlaceCount][kDropPlaceCount] = {
    {1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0}, // World
    {1, 2, 0, 0, 1, 1, 0, 0, 2, 0, 0, 1, 0}, // ItemBox
    {0, 1, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, // CookBox
    {0, 1, 0, 2, 0, 0, 0, 0, 1, 1, 1, 0, 0}, // MenuBox
    {1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}, // DressBox
    {0, 1, 0, 0, 0, 2, 0, 1, 1, 0, 0, 0, 0}, // DealBox
    {1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}, // WorldEdit
    {1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0}, // GoldBtn
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // ItemBtn
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}, // FlowerBtn
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}, // MainFlowerBtn
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}, // ItemDressBtn
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, // SkillBtn
};

// Targets whose hover test runs on every pointer motion (the world), not only on entry.
const BYTE UDNDManager::kHover[kDropPlaceCount] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

UDNDManager::UDNDManager()
{
    // Relies on the order of the place kinds: 0 is the world, 1 to 6 are lists and the rest are
    // buttons. A new kind has to join its own group or it gets the wrong handlers.
    for (int k = 0; k < kDropPlaceCount; ++k) {
        m_begin[static_cast<std::size_t>(k)] = k == 0   ? &UDNDManager::BeginDragFromWorld
                                               : k <= 6 ? &UDNDManager::BeginDragFromList
                                                        : &UDNDManager::BeginDragFromButton;
        m_end[static_cast<std::size_t>(k)] = k == 0   ? &UDNDManager::EndDragFromWorld
                                             : k <= 6 ? &UDNDManager::EndDragFromList
                                                      : &UDNDManager::EndDragFromButton;
    }
    for (int i = 0; i < kDropRuleCount; ++i) {
        const DropRule& rule = kDropRules[i];
        // The matrix stores pointers into kDropRules and leaves other pairs null. If two rules
        // name the same pair, the later one wins.
        m_dropMatrix[rule.source][rule.target] = &rule;
    }
}

UDNDManager::~UDNDManager() = default;

int UDNDManager::HandlerCount() const
{
    int n = 0;
    for (const auto& row : m_dropMatrix)
        for (const DropRule* r : row) n += r != nullptr;
    return n;
}

// The same type id means different things for lists and buttons: 1 is the dress box as a list but
// the main flower button as a button. Ids outside the ranges, such as button 24, give -1.
int UDNDManager::KindOfWidget(bool isList, int typeId)
{
    if (isList) {
        switch (typeId) {
        case 1: return kDndDressBox;
        case 7: return kDndItemBox;
        case 8: return kDndMenuBox;
        case 10: return kDndCookBox;
        case 14: return kDndDealBox;
        case 15: return kDndWorldEdit;
        default: return -1;
        }
    }
    if (typeId == 1) return kDndMainFlowerBtn;
    if (typeId == 2) return kDndGoldBtn;
    if (typeId == 3) return kDndItemBtn;
    if (typeId >= 4 && typeId <= 13) return kDndFlowerBtn;
    if (typeId >= 14 && typeId <= 23) return kDndItemDressBtn;
    if (typeId >= 25 && typeId <= 35) return kDndSkillBtn;
    return -1;
}

// Cursor and permission change together here, so the pointer shows what a release would do. Any
// number other than 1, 2 or 3 refuses the drop.
void UDNDManager::SetDropState(int n)
{
    switch (n) {
    case 1:
        m_dragCursor = DragCursorOfApp();
        m_dropAllowed = 1;
        break;
    case 2:
        m_dragCursor = Game().MainCursor(18);
        m_dropAllowed = 1;
        break;
    case 3:
        m_dragCursor = Game().MainCursor(14);
        m_dropAllowed = 1;
        break;
    default:
        m_dragCursor = Game().MainCursor(0);
        m_dropAllowed = 0;
        break;
    }
}

// Replaces whatever was carried and tells the game as well. The end handlers clear the game's
// pointer, while FinishDrag empties this list.
void UDNDManager::Carry(CYBaseObject* object)
{
    m_carried.clear();
    m_carried.push_back(std::make_unique<UDNDData>(object, 0));
    Game().SetDraggedObject(object);
}

CYItemObject* UDNDManager::CarriedItem() const
{
    CYBaseObject* o = Carried();
    return o && o->IsKindOf(CLASS_ITEM) ? static_cast<CYItemObject*>(o) : nullptr;
}

// ---- begin ----

BYTE UDNDManager::BeginDrag(FXWindow* window, const FXEvent* event)
{
    if (m_dragging) return 0;
    // CancelDrag leaves this flag set, and OnDragMotion and EndDrag do nothing while it is, so
    // each new drag has to clear it.
    m_cancelled = 0;
    m_source = window;
    // The drag type becomes an index into the handler tables, so both ends of the range are
    // checked before it is used.
    if (!window || window->GetDragType() < 0 || window->GetDragType() >= kDropPlaceCount) {
        m_sourceKind = -1;
        fxwarning("UDNDManager::BeginDrag: this window cannot be dragged\n");
        return 0;
    }
    m_sourceKind = window->GetDragType();
    // The event is lent to the begin handler for this one call and forgotten straight after,
    // because it belongs to the caller.
    m_beginEvent = event;
    const int result = (this->*m_begin[static_cast<std::size_t>(m_sourceKind)])();
    m_beginEvent = nullptr;
    // Only 1 starts the drag; on any other result no cursor is changed and m_dragging stays 0.
    if (result != 1) return static_cast<BYTE>(result);
    m_dragging = 1;
    m_dragCursor = DragCursorOfApp();
    window->setDragCursor(m_dragCursor);
    window->setDefaultCursor(m_dragCursor);
    Game().ClearHoveredObject();
    return 1;
}

int UDNDManager::BeginDragFromWorld()
{
    if (!m_beginEvent) return 0;
    Vec3 at;
    // Where the button went down, not where the pointer is now.
    CYBaseObject* hit = Game().PickAt(m_beginEvent->rootclick_x, m_beginEvent->rootclick_y, at);
    if (!hit || !hit->IsKindOf(CLASS_ITEM) || !hit->parent) return 0;
    // An object with something attached stays put, except for plant holders and lamps, whose
    // children are dealt with below.
    if (hit->firstChild && !HoldsPlant(hit) && !IsLamp(hit)) return 0;
    // Only a user on the room master list can move things in the world.
    if (!IsInRoomMasterList(Game().LocalUserName())) return 0;
    if (hit->IsKindOf(CLASS_WALL) || hit->IsKindOf(CLASS_FLOAT) || hit->IsKindOf(CLASS_BUBBLE)) return 0;
    if (hit == Game().InteriorEditedObject() || !(hit->flags & kItemFlagDefault)) return 0;
    if (IsLamp(hit)) {
        // The two particle effects go while the lamp is carried; placing makes them again.
        for (int k = 0; k < 2 && hit->firstChild; ++k) {
            CYBaseObject* effect = hit->firstChild;
            // Unlinked before the delete, so the lamp's chain never points at a freed effect.
            hit->UnlinkDescendant(effect);
            effect->parent = nullptr;
            effect->nextSibling = nullptr;
            delete effect;
        }
    }
    if (hit->IsKindOf(CLASS_STAND)) static_cast<CYStandFurnitureItemObject*>(hit)->LightOff();
    // The original is hidden while it is carried; EndDragFromWorld shows it again whether or not
    // the drop succeeds.
    ShowGraphic(hit, false);
    if (HoldsPlant(hit)) ShowGraphic(hit->firstChild, false);
    Game().DeselectObject();
    Game().InvalidateBackground();
    Carry(hit);
    return 1;
}

int UDNDManager::BeginDragFromList()
{
    // During a trade any one of the three locks freezes both the item box and the deal box.
    if ((m_sourceKind == kDndItemBox || m_sourceKind == kDndDealBox) && Game().TradeOpen() &&
        (Game().TradeLock(0) || Game().TradeLock(1) || Game().TradeLock(2)))
        return 0;
    auto* list = dynamic_cast<FXYItemList*>(m_source);
    if (!list) return 0;
    // The drag takes the list's current row, not the one under the pointer at this moment.
    const FXIconItem* row = list->getItem(list->getCurrentItem());
    CYBaseObject* object = FXYItem::ItemOf(row);
    if (!object || !object->IsKindOf(CLASS_ITEM)) return 0;
    Carry(object);
    return 1;
}

int UDNDManager::BeginDragFromButton()
{
    const int typeId = SourceTypeId();
    CYBaseObject* object = nullptr;
    // The loaded table is sorted by kind and the index's per-kind entry holds the
    // index of the kind's first template; an index past the table carries nothing.
    auto templateAt = [](LONG index) -> CYBaseObject* { return GetTemplateByIndex(index); };
    auto firstOfKind = [](LONG code) { return g_itemTemplates.kindStart[code]; };
    switch (m_sourceKind) {
    case kDndGoldBtn:
        if (Game().TradeOpen() && (Game().TradeLock(0) || Game().TradeLock(1) || Game().TradeLock(2))) return 0;
        object = templateAt(firstOfKind(CLASS_MONEY));
        break;
    // Flower buttons have type ids 4 to 13, so subtracting 4 gives an offset into the flower
    // templates: id 6 carries the third one.
    case kDndFlowerBtn: object = templateAt(firstOfKind(CLASS_FLOWER) + (typeId - 4)); break;
    case kDndItemDressBtn:
        // Type ids 14 to 23 map to worn places 0 to 9.
        if (typeId - 14 < 0 || typeId - 14 > 9) return 0;
        object = Game().WornItem(typeId - 14);
        break;
    case kDndSkillBtn: object = templateAt(firstOfKind(CLASS_MONEY)); break;
    // Button kinds without a case here cannot start a drag.
    default: return 0;
    }
    if (!object) return 0;
    Carry(object);
    return 1;
}

// ---- tracking ----

void UDNDManager::OnDragMotion(const FXEvent* event)
{
    if (m_cancelled || !event) return;
    m_pointerX = event->root_x;
    m_pointerY = event->root_y;
    FXApp* app = FXApp::instance();
    UpdateTarget(app ? app->getWindowAt(m_pointerX, m_pointerY) : nullptr);
    // Set after UpdateTarget, which chooses the cursor for the new position.
    if (m_source) m_source->setDragCursor(m_dragCursor);
}

// Runs one phase of the rule for a pair of kinds. Kinds out of range and pairs without a rule both
// give 0, so callers may pass -1.
int UDNDManager::CallPair(int source, int target, int phase)
{
    if (source < 0 || target < 0 || source >= kDropPlaceCount || target >= kDropPlaceCount) return 0;
    const DropRule* rule = m_dropMatrix[source][target];
    return rule ? RunRule(*rule, phase) : 0;
}

void UDNDManager::UpdateTarget(FXWindow* window)
{
    // The window that takes part: the one under the pointer or the nearest parent
    // with a place kind (a button's label, a list's scroll bar).
    while (window && window->GetDragType() < 0) window = window->getParent();
    bool fresh = false;
    if (window != m_target) {
        // The old target gets its leave phase before the new one gets its enter phase, and while
        // m_targetKind still names the old kind.
        if (m_target && m_targetKind >= 0) CallPair(m_sourceKind, m_targetKind, kPhaseLeave);
        m_target = nullptr;
        m_targetKind = -1;
        if (window && window->GetDragType() >= 0 && window->GetDragType() < kDropPlaceCount) {
            m_target = window;
            m_targetKind = window->GetDragType();
            CallPair(m_sourceKind, m_targetKind, kPhaseEnter);
            fresh = true;
        }
    }
    if (!m_target || m_targetKind < 0 || m_sourceKind < 0) {
        SetDropState(0);
        return;
    }
    switch (kMayDrop[m_sourceKind][m_targetKind]) {
    case 1:
        // Over an unchanged target the earlier verdict stands, unless the kind asks for a test on
        // each motion.
        if (!fresh && !kHover[m_targetKind]) return;
        // Refusal is the starting point, so the hover phase has to grant the drop anew.
        m_dropAllowed = 0;
        CallPair(m_sourceKind, m_targetKind, kPhaseHover);
        break;
    case 2:
        m_dragCursor = DragCursorOfApp();
        // The drop counts as allowed for the cursor's sake; the list and button end handlers check
        // for 2 again and run no drop phase.
        m_dropAllowed = 1;
        break;
    default: SetDropState(0); break;
    }
}

// ---- end and cancel ----

int UDNDManager::EndDrag(const FXEvent* event)
{
    (void)event;
    // A cancelled drag has already been finished by CancelDrag, so a late release changes nothing.
    if (m_cancelled) return 1;
    // The end handler needs the kinds, the carried object and the permission, all of which
    // FinishDrag resets, so it must run first.
    const int result = m_sourceKind >= 0 ? (this->*m_end[static_cast<std::size_t>(m_sourceKind)])() : 0;
    FinishDrag();
    return result;
}

// Brings the manager back to its idle state after a drop, a refusal or a cancel. m_cancelled is
// left alone, because CancelDrag sets it afterwards.
void UDNDManager::FinishDrag()
{
    EndWorldPreview();
    if (m_source) {
        m_source->setDefaultCursor(DefaultCursorOfApp());
        m_source->setDragCursor(DefaultCursorOfApp());
    }
    m_sourceKind = m_targetKind = -1;
    m_source = m_target = nullptr;
    m_trace = DragTrace{};
    m_dragging = 0;
    m_dragCursor = nullptr;
    m_dropAllowed = 0;
    m_carried.clear();
}

void UDNDManager::CancelDrag()
{
    if (m_cancelled) return;
    // With the drop refused first, the end handlers take their no-drop path and put the source
    // back in order.
    SetDropState(0);
    EndDrag(nullptr);
    // Set last: EndDrag returns at once when this flag is up, and the cleanup would be skipped.
    m_cancelled = 1;
}

int UDNDManager::EndDragFromWorld()
{
    Game().DeselectObject();
    CYBaseObject* object = Carried();
    // A refused lamp still without children gets its effects back here, since BeginDragFromWorld
    // deleted them.
    if (m_dropAllowed == 1) CallPair(kDndWorld, m_targetKind, kPhaseDrop);
    else if (IsLamp(object) && !object->firstChild) Game().RecreateLampEffects(static_cast<CYItemObject*>(object));
    ShowGraphic(object, true);
    if (HoldsPlant(object) && object->firstChild) {
        // The plant was hidden with its holder and has to follow it to the final position before
        // it is shown.
        Game().MovePlant(object, Game().GraphicPosition(object));
        ShowGraphic(object->firstChild, true);
    }
    if (object && !object->IsKindOf(CLASS_PLAYER)) Game().InvalidateBackground();
    Game().SetDraggedObject(nullptr);
    // If the local user is sitting or lying on the piece just moved, they get off it.
    if (object && object == Game().UsedFurniture() &&
        (Game().LocalAction() == kSitAction || Game().LocalAction() == kLieAction))
        Game().LeaveUsedFurniture();
    return 1;
}

int UDNDManager::EndDragFromList()
{
    ShowGraphic(Game().DraggedObject(), true);
    // The game's dragged object is cleared before the drop phase, so rules have to take the object
    // from the manager, which holds it until FinishDrag.
    Game().SetDraggedObject(nullptr);
    // The target kind is tested first because it is -1 over nothing and indexes the table next.
    if (m_targetKind >= 0 && kMayDrop[m_sourceKind][m_targetKind] != 2 && m_dropAllowed == 1)
        CallPair(m_sourceKind, m_targetKind, kPhaseDrop);
    return 1;
}

int UDNDManager::EndDragFromButton()
{
    Game().SetDraggedObject(nullptr);
    if (m_targetKind >= 0 && kMayDrop[m_sourceKind][m_targetKind] != 2 && m_dropAllowed == 1) {
        CallPair(m_sourceKind, m_targetKind, kPhaseDrop);
        if (m_sourceKind == kDndGoldBtn) Game().PlayUiSound(53);
    }
    return 1;
}

// ---- object use ----

BYTE IsInRoomMasterList(const std::string& name) { return IsNameListed(CString(name.c_str())) ? 1 : 0; }

BYTE IsNpcOwnerName(const std::string& name) { return platform::EqualsNoCase(name.c_str(), "-NPC-") ? 1 : 0; }

// Works on a copy of the use flags as a list of obstacles: each test removes the bits it
// satisfies, and use is allowed only if none remain. Bits that no test clears therefore always
// refuse.
BYTE CanUseObject(CYBaseObject* object, int mode)
{
    if (!object || !object->IsKindOf(CLASS_ITEM)) return 0;
    auto* item = static_cast<CYItemObject*>(object);
    DWORD flags = item->GetUseFlags();
    if (flags & 0x1) return 0;
    if (mode != 2 && mode != 4 && mode != 8) return 0;
    // One matching mode bit lifts all three. Flags 0x6 with mode 4 come down to 0, while flags 0x2
    // with mode 4 stay and refuse.
    if (flags & static_cast<DWORD>(mode)) flags &= ~0xEu;
    // Being on the room master list lifts both 0x10 and 0x20; the NPC test after it matters only
    // where 0x20 is still set.
    if ((flags & 0x10) && IsInRoomMasterList(DndManager().Game().LocalUserName())) flags &= ~0x30u;
    if ((flags & 0x20) && IsNpcOwnerName(item->displayName)) flags &= ~0x30u;
    if (flags & 0x40) {
        IDropGame& game = DndManager().Game();
        const Vec3 a = game.GraphicPosition(item);
        const Vec3 b = game.LocalPosition();
        // The limit is strict: an object exactly 400 units away keeps the bit and is refused.
        if (Vec3Distance(a, b) < 400.0f) flags &= ~0x40u;
    }
    return flags == 0 ? 1 : 0;
}
