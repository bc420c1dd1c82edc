// Drag and drop of items between the places of the interface: the 3D world, the item
// lists of the dialogs and the drag buttons. One manager (DndManager()) follows a
// drag from its source over the targets, tells by the cursor whether a drop would be
// accepted, and on release calls the drop handler of the (source kind, target kind)
// pair. The toolkit's own drag and drop is never used for these widgets.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/Collision.h"
#include "app/Maths.h"
#include "objects/SceneObjectRef.h"
#include "platform/Seam.h"
#include "platform/Types.h"
#include "tarvofox/fxdefs.h"

class CYBaseObject;
class CYItemObject;
class FXCursor;
class FXWindow;
class IDropGame;

// Place kinds: the index of every drag-and-drop table.
enum DropPlace : int {
    kDndWorld = 0,
    kDndItemBox = 1,
    kDndCookBox = 2,
    kDndMenuBox = 3,
    kDndDressBox = 4,
    kDndDealBox = 5,
    kDndWorldEdit = 6,
    kDndGoldBtn = 7,
    kDndItemBtn = 8,
    kDndFlowerBtn = 9,
    kDndMainFlowerBtn = 10,
    kDndItemDressBtn = 11,
    kDndSkillBtn = 12,
};
inline constexpr int kDropPlaceCount = 13;

// Handler phases.
enum DropPhase : int { kPhaseEnter = 0, kPhaseHover = 1, kPhaseLeave = 2, kPhaseDrop = 3 };

// The carried payload.
class UDNDData {
public:
    UDNDData(CYBaseObject* o, DWORD v) : object(o), value(v) {}
    virtual ~UDNDData() = default;
    ObjectRef<CYBaseObject> object;
    DWORD value = 0;
};

// The last world pick of a hover test: what the box touches or what lies under the
// pointer, and where.
struct DragTrace {
    int mode = 0; // 0 none, 1 ray, 2 box
    float fraction = 1.0f;
    Vec3 hitPoint;
    ObjectRef<CYBaseObject> hitObject;
};

// The oriented box of the carried object at its place under the pointer (drawn as a
// wire box by the main window at a debug level); zero when cleared.
struct DragBox {
    Vec3 origin, edges[3];
};
DragBox& GetDragBox();

class UDNDManager {
public:
    using BeginEnd = int (UDNDManager::*)();

    UDNDManager();
    virtual ~UDNDManager();
    UDNDManager(const UDNDManager&) = delete;
    UDNDManager& operator=(const UDNDManager&) = delete;

    // 1 when a drag started from the window under the press.
    BYTE BeginDrag(FXWindow* window, const FXEvent* event);
    void OnDragMotion(const FXEvent* event);
    int EndDrag(const FXEvent* event);
    void CancelDrag();
    static int KindOfWidget(bool isList, int typeId);
    // 0 no drop, 1 no drop cursor and not allowed ... 3 (see the tables).
    void SetDropState(int n);

    // The tables, as built.
    static const BYTE kMayDrop[kDropPlaceCount][kDropPlaceCount];
    static const BYTE kHover[kDropPlaceCount];
    bool HasHandler(int source, int target) const { return m_dropMatrix[source][target] != nullptr; }
    int HandlerCount() const;

    // State.
    bool IsDragging() const { return m_dragging != 0; }
    bool IsCancelled() const { return m_cancelled != 0; }
    bool IsDropAllowed() const { return m_dropAllowed != 0; }
    int SourceKind() const { return m_sourceKind; }
    int TargetKind() const { return m_targetKind; }
    FXWindow* Source() const { return m_source; }
    FXWindow* Target() const { return m_target; }
    // A window that goes is no longer the gesture's source or target.
    void Forget(const FXWindow* window)
    {
        if (m_source == window) m_source = nullptr;
        if (m_target == window) m_target = nullptr;
    }
    FXCursor* DragCursor() const { return m_dragCursor; }
    CYBaseObject* Carried() const { return m_carried.empty() ? nullptr : m_carried.front()->object; }
    const DragTrace& Trace() const { return m_trace; }
    FXint PointerX() const { return m_pointerX; }
    FXint PointerY() const { return m_pointerY; }

    // The game and dialogs the handlers work with: the program installs the main
    // window's while it lives; a drag begun before stops the program naming the seam.
    void SetGame(IDropGame* game) { m_game = game; }
    IDropGame& Game() const { return platform::InstalledSeam(m_game, "the drag-and-drop game (UDNDManager::SetGame)"); }

    // The hover target resolution: the window under a main-window point (tests and
    // the toolkit's root lookup).
    void UpdateTarget(FXWindow* window);

private:
    friend class DropRulesAccess;
    int CallPair(int source, int target, int phase);
    void Carry(CYBaseObject* object);
    void FinishDrag();

    // Begin and end handlers by source kind.
    int BeginDragFromWorld();
    int BeginDragFromList();
    int BeginDragFromButton();
    int EndDragFromWorld();
    int EndDragFromList();
    int EndDragFromButton();

    // The drop rules (DropRules.cpp): one row per (source, target) pair with what
    // its hover test shows and what its drop does.
    // A hover step returns the drop state to show (kKeepDropState: none, and the
    // hover test answers 0); a drop step returns what the drop handler returns.
    using HoverStep = int (UDNDManager::*)(CYItemObject* item);
    using DropStep = int (UDNDManager::*)(CYItemObject* item);
    static constexpr int kKeepDropState = -1;
    enum RuleFlags : int {
        kNeedsItem = 1,       // nothing happens without a carried item
        kWorldEnterLeave = 2, // entering and leaving the world switch the drag preview
        kPicksWorld = 4,      // the hover test first picks under the pointer in the view
        kOverWorld = kWorldEnterLeave | kPicksWorld,
    };
    struct DropRule {
        int source = 0, target = 0;
        const char* name = nullptr;
        // A row that shares another row's steps traces that row's name too.
        const char* sharedWith = nullptr;
        int flags = 0;
        HoverStep hover = nullptr;
        DropStep drop = nullptr; // null: a drop does nothing
    };
    static const DropRule kDropRules[];
    static const int kDropRuleCount;
    int RunRule(const DropRule& rule, int phase);

    // Hover tests (the drop state to show) and drops of the rules.
    int HoverWorld2World(CYItemObject* item);
    int DropWorld2World(CYItemObject* item);
    int HoverWorld2ItemBox(CYItemObject* item);
    int DropWorld2ItemBox(CYItemObject* item);
    int HoverWorld2WorldEdit(CYItemObject* item);
    int DropWorld2WorldEdit(CYItemObject* item);
    int HoverItemBox2World(CYItemObject* item);
    int DropItemBox2World(CYItemObject* item);
    int HoverItemBox2DressBox(CYItemObject* item);
    int DropItemBox2DressBox(CYItemObject* item);
    int HoverTradeUnlocked(CYItemObject* item);
    int DropItemBox2DealBox(CYItemObject* item);
    int HoverItemBox2ItemDressBtn(CYItemObject* item);
    int DropItemBox2ItemDressBtn(CYItemObject* item);
    int HoverNoTrade(CYItemObject* item);
    int DropCookBox2ItemBox(CYItemObject* item);
    int HoverMenuBox2ItemBox(CYItemObject* item);
    int DropMenuBox2ItemBox(CYItemObject* item);
    int HoverFlower(CYItemObject* item);
    int DropMenuBox2FlowerBtn(CYItemObject* item);
    int HoverDressBox2World(CYItemObject* item);
    int DropDressBox2World(CYItemObject* item);
    int DropDressBox2ItemBox(CYItemObject* item);
    int HoverDress(CYItemObject* item);
    int DropDressBox2DressBox(CYItemObject* item);
    int DropDealBox2ItemBox(CYItemObject* item);
    int HoverMoney(CYItemObject* item);
    int DropDealBox2GoldBtn(CYItemObject* item);
    int HoverWorldEdit2World(CYItemObject* item);
    int DropWorldEdit2World(CYItemObject* item);
    int HoverNever(CYItemObject* item);
    int HoverGoldBtn2DealBox(CYItemObject* item);
    int DropGoldBtn2DealBox(CYItemObject* item);
    int HoverFlowerBtn2World(CYItemObject* item);
    int DropFlowerBtn2World(CYItemObject* item);
    int HoverSkillBtn2World(CYItemObject* item);
    int DropSkillBtn2World(CYItemObject* item);
    int HoverItemDressBtn2ItemBox(CYItemObject* item);
    int DropItemDressBtn2ItemBox(CYItemObject* item);

    // Shared steps of the handlers.
    void Trace(const char* name) const;
    bool InViewBounds() const;
    void WorldEnterLeave(int phase);
    // Switches the world's drag preview off when the drag switched it on.
    void EndWorldPreview();
    // Traces the carried object's box (or only picks) under the pointer.
    void TraceCarried();
    bool InventoryFull(FXWindow* owner);
    void Succeeded(FXWindow* target);
    CYItemObject* CarriedItem() const;
    int SourceTypeId() const;
    int TargetTypeId() const;

    BYTE m_dragging = 0;
    FXint m_pointerX = 0, m_pointerY = 0;
    FXWindow* m_source = nullptr;
    int m_sourceKind = -1;
    std::vector<std::unique_ptr<UDNDData>> m_carried;
    FXWindow* m_target = nullptr;
    int m_targetKind = -1;
    DragTrace m_trace;
    const DropRule* m_dropMatrix[kDropPlaceCount][kDropPlaceCount] = {};
    std::array<BeginEnd, kDropPlaceCount> m_begin{};
    std::array<BeginEnd, kDropPlaceCount> m_end{};
    FXCursor* m_dragCursor = nullptr;
    BYTE m_dropAllowed = 0;
    BYTE m_cancelled = 0;
    // The world's preview of the carried object is on (entered and not left).
    bool m_previewShown = false;
    IDropGame* m_game = nullptr;
    const FXEvent* m_beginEvent = nullptr;
};

// The one manager of the program, made before main runs.
UDNDManager& DndManager();

// Whether the user may use the object in mode 2, 4 or 8.
BYTE CanUseObject(CYBaseObject* object, int mode);
BYTE IsInRoomMasterList(const std::string& name);
BYTE IsNpcOwnerName(const std::string& name);
