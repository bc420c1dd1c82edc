/*
 * Turns window points into objects of the loaded world and carries out what the user interface
 * asks of those objects. Pick hands out an object as an untyped pointer, and the other methods
 * take that pointer back and check its kind before they treat it as an item, player or furniture.
 * The scene does not own these objects, so a pointer must still be alive when it comes back.
 * Questions and orders for the user's character go through m_local, whose version here works on
 * the global local character and does nothing while there is none. Drawing and projection go
 * through View.
 */
#include "ui/GameViewScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "objects/FishingItems.h"
#include "objects/FishingSequence.h"
#include "objects/FurnitureObject.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "objects/RenderViewObjectView.h"
#include "platform/Seam.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

constexpr DWORD kItemHighlight = 0x1;
constexpr DWORD kLabelHighlight = 0x1000;
constexpr DWORD kOccupied = 0x2;
constexpr float kRayStretch = 10.0f;

Vec3 ToVec(const float p[3]) { return {p[0], p[1], p[2]}; }

Vec3 NodePosition(const CYBaseObject& o)
{
    // The node's position comes first because it is where the object is drawn; the entity's origin
    // serves objects without a node, and the zero point those with neither.
    if (const CYNode* node = AsNode(o.graphic)) return node->transform.position;
    return o.entity ? o.entity->origin : Vec3{};
}

} // namespace

CYBaseObject* CContextLocalCharacter::Character() { return g_localCharacter; }

void CContextLocalCharacter::WalkTo(const Vec3& point, bool run)
{
    if (CYLocalCharacter* self = g_localCharacter) self->SetMoveTarget(point, run);
}

void CContextLocalCharacter::WalkToAvatar(CYBaseObject& avatar, bool run)
{
    CYLocalCharacter* self = g_localCharacter;
    // The kind must be tested before the static_cast, which checks nothing itself. The goal is the
    // avatar's position at the time of this call.
    if (self && avatar.IsKindOf(CLASS_PLAYER)) self->SetMoveTarget(static_cast<CYCharacter&>(avatar).position, run);
}

// The character walks to the point and uses the object when it gets there.
void CContextLocalCharacter::GoThenAct(CYBaseObject& object, const Vec3& point, bool run)
{
    CYLocalCharacter* self = g_localCharacter;
    if (!self) return;
    // The target is noted before the walk starts, and without a character neither is touched.
    self->interactTarget = &object;
    self->SetMoveTarget(point, run);
    self->flags |= kCharWalkToUse;
}

bool CContextLocalCharacter::HoldingFishRod()
{
    CYLocalCharacter* self = g_localCharacter;
    return self && self->IsHoldingFishRod();
}

const CYFishRodItemObject* CContextLocalCharacter::HeldRod()
{
    CYLocalCharacter* self = g_localCharacter;
    return self ? self->HeldRod() : nullptr;
}

void CContextLocalCharacter::ResetIdleTimer()
{
    if (CYLocalCharacter* self = g_localCharacter) self->ResetIdleTimer();
}

void CContextLocalCharacter::ReleaseHover(CYBaseObject&)
{
    // The object passed in plays no part; the local character is told to let go of its hover.
    if (CYLocalCharacter* self = g_localCharacter) self->ReleaseHover();
}

void CContextLocalCharacter::TraceCharacters(TraceQuery& trace, IObjectView& view)
{
    // The map may hold entries without a character, which are passed over.
    for (const auto& entry : g_playerCharacters)
        if (entry.second) entry.second->TraceTest(trace, view);
}

// The view and the ray source may be left out: a null view makes View build one over the game's
// render view, and an empty ray source makes Ray use that render view's unprojection. The local
// actions are used by reference and must outlive the scene. The use check must be callable, since
// Pick calls it without a test.
CGameViewScene::CGameViewScene(ILocalCharacterActions& local, UseCheck canUse, IObjectView* view, RaySource ray)
    : m_local(local), m_canUse(std::move(canUse)), m_view(view), m_ray(std::move(ray))
{
}

CGameViewScene::~CGameViewScene() = default;

namespace {

// The game makes its render view before the main window and lets it go after it.
CRenderView& GameRenderView()
{
    return platform::InstalledSeam(g_renderView, "the game's render view (CreateRenderView)");
}

} // namespace

// The render view comes and goes with the scene: the view over it follows it.
IObjectView& CGameViewScene::View()
{
    if (m_view) return *m_view;
    CRenderView* rv = &GameRenderView();
    // The wrapper is tied to one render view, so it is made anew when the render view's address
    // differs and reused otherwise. A reference from View should therefore not be kept across a
    // change of render view.
    if (!m_ownView || m_boundView != rv) {
        m_ownView = std::make_unique<RenderViewObjectView>(*rv);
        m_boundView = rv;
    }
    return *m_ownView;
}

bool CGameViewScene::Ray(int x, int y, Vec3& p, Vec3& q)
{
    // A supplied source may report that there is no ray, and then Pick returns an empty hit and
    // RayMeetsBox says no. The unprojection below counts as successful in every case.
    if (m_ray) return m_ray(x, y, p, q);
    GameRenderView().UnprojectRay(x, y, p, q);
    return true;
}

// The ray through the point, ended where it meets the ground, traced against the
// world's objects and then the characters; the nearest hit wins.
IViewScene::Hit CGameViewScene::Pick(int x, int y, int mode)
{
    Hit hit;
    Vec3 p, q;
    if (!Ray(x, y, p, q)) return hit;
    // CutRayAtGround changes plain float arrays in place, so the ends are copied out and the far
    // one is copied back.
    float pf[3] = {p.x, p.y, p.z}, qf[3] = {q.x, q.y, q.z};
    CutRayAtGround(pf, qf);
    q = {qf[0], qf[1], qf[2]};
    TraceQuery trace;
    // The reset comes before the query is filled in, so it cannot wipe the segment and bounds set
    // below.
    InitTraceResult(trace);
    trace.queryType = TraceQuery::segment;
    trace.start = p;
    trace.end = q;
    // The bounds need the smaller and larger value on each axis, because the ray may run either
    // way: from x 5 to x 2 they span 2 to 5.
    trace.bounds = {{std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)},
                    {std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)}};
    IObjectView& view = View();
    // One trace record goes through the world, the user's own character and the other characters,
    // so a later pass competes with the hit already found.
    if (CYWorld* world = g_loadedWorld) world->TraceTest(trace, view);
    if (CYBaseObject* self = m_local.Character()) self->TraceTest(trace, view);
    m_local.TraceCharacters(trace, view);
    // Without a hit the point is the end of the cut ray, so a click on bare floor still yields a
    // place to walk to.
    const Vec3 end = trace.hitObject ? trace.hitPoint : q;
    hit.point[0] = end.x;
    hit.point[1] = end.y;
    hit.point[2] = end.z;
    CYBaseObject* o = trace.hitObject;
    if (!o) return hit;
    hit.object = o;
    hit.kind = o->GetTypeCode();
    // The user's own character is a player too, so it has to be ruled out by its narrower kind.
    hit.otherPlayer = o->IsKindOf(CLASS_PLAYER) && !o->IsKindOf(CLASS_LOCALPLAYER);
    hit.usable = m_canUse(o, mode);
    return hit;
}

void CGameViewScene::Select(void* object)
{
    CYBaseObject* o = Object(object);
    if (!o) return;
    // The two kinds use different bits of the same flags word; objects of other kinds get no
    // highlight.
    if (o->IsKindOf(CLASS_ITEM)) o->flags |= kItemHighlight;
    else if (o->IsKindOf(CLASS_PLAYER)) o->flags |= kLabelHighlight;
}

void CGameViewScene::Deselect(void* object)
{
    CYBaseObject* o = Object(object);
    if (!o) return;
    if (o->IsKindOf(CLASS_ITEM)) {
        o->flags &= ~kItemHighlight;
    } else if (o->IsKindOf(CLASS_PLAYER) && !o->IsKindOf(CLASS_LOCALPLAYER)) {
        // The hover is released before the label bit is cleared, and only for other users'
        // characters.
        m_local.ReleaseHover(*o);
        o->flags &= ~kLabelHighlight;
    }
}

// A merchant's use slot takes nothing; an item's takes the user's own character.
void CGameViewScene::Use(void* object)
{
    CYBaseObject* o = Object(object);
    if (!o) return;
    if (o->IsKindOf(CLASS_NPCHARACTER)) {
        o->Use(0, 0, 0, 0);
        return;
    }
    CYBaseObject* self = m_local.Character();
    // The object is told who uses it by the character's id, or 0 when there is no character.
    o->Use(self ? self->id : 0, 0, 0, 0);
}

void CGameViewScene::Interact(void* object)
{
    CYBaseObject* o = Object(object);
    CYBaseObject* self = m_local.Character();
    if (o) o->Interact(self ? self->id : 0, 0, 0, 0);
}

void CGameViewScene::WalkTo(const float point[3], bool run) { m_local.WalkTo(ToVec(point), run); }

void CGameViewScene::WalkToAvatar(void* avatar, bool run)
{
    if (avatar) m_local.WalkToAvatar(*Object(avatar), run);
}

void CGameViewScene::GoThenAct(void* object, const float point[3], bool run)
{
    if (object) m_local.GoThenAct(*Object(object), ToVec(point), run);
}

bool CGameViewScene::HoldingFishRod() { return m_local.HoldingFishRod(); }

void CGameViewScene::ResetIdleTimer() { m_local.ResetIdleTimer(); }

IViewScene::ItemCursor CGameViewScene::CursorOf(void* item)
{
    ItemCursor c;
    CYBaseObject* o = Object(item);
    // For anything but an item the caller gets the cursor record with its default values.
    if (!o || !o->IsKindOf(CLASS_ITEM)) return c;
    auto* it = static_cast<CYItemObject*>(o);
    // Starts at -1, so that value stays if the item sets no cursor.
    LONG cursor = -1;
    c.flags = it->GetCursorAndUseFlags(cursor);
    c.cursor = static_cast<int>(cursor);
    c.roomMaster = RoomMaster();
    // Goods of a merchant are known by this mark in the name field. The comparison ignores case,
    // so "-npc-" counts as well.
    c.merchantGoods = CString(it->displayName).CompareNoCase("-NPC-") == 0;
    c.distance = DistanceToLocal(item);
    return c;
}

// A null object is of no kind, so callers that get true may cast without a null test of their own.
bool CGameViewScene::IsKind(void* object, int kind) { return object && Object(object)->IsKindOf(kind); }

bool CGameViewScene::IsLocalPlayer(void* object) { return IsKind(object, CLASS_LOCALPLAYER); }

// The room's masters are its staff, the local user among them or not.
bool CGameViewScene::RoomMaster() { return IsNameListed(CString(g_logonRecord.userId)); }

void CGameViewScene::ToggleLabel(void* object)
{
    // The bit is flipped, not set, so two calls in a row leave the label as it was.
    if (object) Object(object)->flags ^= kLabelHighlight;
}

// Staff accounts show no profile.
bool CGameViewScene::IsStaff(void* avatar)
{
    CYBaseObject* o = Object(avatar);
    return o && o->IsKindOf(CLASS_PLAYER) && StaffFlagsByName(static_cast<CYCharacter*>(o)->LabelName()) != 0;
}

bool CGameViewScene::WorldBox(void* object, OrientedBox& box)
{
    CYBaseObject* o = Object(object);
    // On false the box has not been written and must not be used.
    if (!o || !o->graphic) return false;
    o->GetWorldBoundingBox(View(), box);
    return true;
}

// Furniture turns while nobody sits on it, nothing stands in it and it is no wall.
bool CGameViewScene::CanTurn(void* object)
{
    CYBaseObject* o = Object(object);
    return o && o->IsKindOf(CLASS_FURNITURE) && !(o->flags & kOccupied) && !o->firstChild && !o->IsKindOf(CLASS_WALL);
}

int CGameViewScene::ItemId(void* object)
{
    CYBaseObject* o = Object(object);
    // An answer of 0 means that the object is missing or is no item.
    return o && o->IsKindOf(CLASS_ITEM) ? static_cast<int>(static_cast<CYItemObject*>(o)->id) : 0;
}

void CGameViewScene::RotateLeft(void* object)
{
    if (IsKind(object, CLASS_FURNITURE)) static_cast<CYFurnitureItemObject*>(Object(object))->RotateLeft();
}

void CGameViewScene::RotateRight(void* object)
{
    if (IsKind(object, CLASS_FURNITURE)) static_cast<CYFurnitureItemObject*>(Object(object))->RotateRight();
}

bool CGameViewScene::PlaceObject(void* object)
{
    CYBaseObject* o = Object(object);
    CYWorld* world = g_loadedWorld;
    if (!o || !world) return false;
    DWORD result = 0;
    // Placing succeeds only if the host's call returns true and its result code is 0. The position
    // sent is the one NodePosition gives, so a moved node is placed where the user sees it.
    return world->Host().PlaceObject(o->eoInstanceId, NodePosition(*o), o->azimuth, result) && result == 0;
}

void CGameViewScene::InvalidateBackground() { ::InvalidateBackground(); }

bool CGameViewScene::BackgroundPending() { return backgroundInvalid != 0; }

// Fills the front of out with the window points of the corners that can be seen and returns how
// many there are; rows past that count stay unwritten. Places in out are not corner numbers: if
// corners 0 and 3 are hidden, corner 1 lands in row 0 and the count is 6.
int CGameViewScene::VisibleCorners(const OrientedBox& box, int (&out)[8][2])
{
    Vec3 corners[8];
    BoxCorners(box, corners);
    // Without a render view no corner counts as hidden, and the projection alone decides.
    CRenderView* rv = g_renderView;
    int count = 0;
    for (const Vec3& c : corners) {
        if (rv && rv->IsPointUnoccludedBack(c)) continue; // hidden behind the static scene
        int x = -1, y = -1;
        if (!View().Project(c, x, y)) continue;
        out[count][0] = x;
        out[count][1] = y;
        ++count;
    }
    return count;
}

bool CGameViewScene::RayMeetsBox(int x, int y, const OrientedBox& box)
{
    Vec3 p, q;
    if (!Ray(x, y, p, q)) return false;
    // The far end is pushed out to ten times the ray's length so that a box beyond it is still
    // met: a ray from z 100 to z 90 is followed down to z 0. Unlike in Pick, the ground does not
    // cut it.
    const Vec3 far{p.x + (q.x - p.x) * kRayStretch, p.y + (q.y - p.y) * kRayStretch, p.z + (q.z - p.z) * kRayStretch};
    return SegmentOrientedBoxOverlap(p, far, box) != 0;
}

float CGameViewScene::DistanceToLocal(void* object)
{
    CYBaseObject* self = m_local.Character();
    CYBaseObject* o = Object(object);
    // A missing character or object counts as very far away, so a test for nearness fails, where 0
    // would let it pass.
    if (!self || !o) return 1e9f;
    const Vec3 a = NodePosition(*self), b = NodePosition(*o);
    return Vec3Distance(a, b);
}

void CGameViewScene::DrawGridBox(const OrientedBox& box, float cell, std::uint32_t colour)
{
    View().DrawGridBox(box, cell, colour);
}

void CGameViewScene::DrawOverlay(void* object)
{
    if (object) Object(object)->DrawOverlay(View());
}

void CGameViewScene::DrawText(int x, int y, const std::string& text)
{
    // Text is simply left out while there is no render view.
    if (CRenderView* rv = g_renderView) rv->DrawText(x, y, text.c_str(), static_cast<int>(text.size()));
}

std::string CGameViewScene::NameOf(void* object)
{
    return object ? std::string(Object(object)->name.c_str()) : std::string();
}

// True only for a graphic that is a node, which is also what DrawPreviewAt needs in order to draw.
bool CGameViewScene::HasGraphic(void* item) { return item && AsNode(Object(item)->graphic); }

// The dragged item drawn where it would stand, then put back; a pot's flower stands in
// it, raised by the pot's height. A carried item's graphic is hidden from the room (no
// trace hits it, the background leaves it out): the preview shows it for its own draw.
void CGameViewScene::DrawPreviewAt(void* item, const float point[3])
{
    CYBaseObject* o = Object(item);
    CYNode* node = o ? AsNode(o->graphic) : nullptr;
    if (!node) return;
    // Draws one object at another place by changing its live node, so position and visibility are
    // saved first and put back right after the draw. Without that the room would keep the item at
    // the preview place.
    auto drawAt = [this](CYBaseObject& object, CYNode& n, const Vec3& at) {
        const Vec3 saved = n.transform.position;
        const BYTE shown = n.visible;
        n.transform.position = at;
        n.visible = 1;
        View().RenderGraphic(*object.graphic);
        n.visible = shown;
        n.transform.position = saved;
    };
    drawAt(*o, *node, ToVec(point));
    CYBaseObject* flower = o->firstChild;
    CYNode* flowerNode = flower ? AsNode(flower->graphic) : nullptr;
    if ((o->IsKindOf(CLASS_VASE) || o->IsKindOf(CLASS_FLOWERPOT)) && flowerNode) {
        // A box that is not higher than its floor counts as height 0. With local z from -2 to 10
        // the height is 12, so a pot previewed at z 5 gets its flower at z 17.
        const float height = o->localBox.max.z > o->localBox.min.z ? o->localBox.max.z - o->localBox.min.z : 0.0f;
        drawAt(*flower, *flowerNode, {point[0], point[1], point[2] + height});
    }
}

// The room's own furniture, without a use of its own, opens in the interior box.
bool CGameViewScene::OpensInterior(void* item)
{
    CYBaseObject* o = Object(item);
    if (!o || o->useCallback || !o->IsKindOf(CLASS_FURNITURE)) return false;
    return IsNameListed(CString(static_cast<CYItemObject*>(o)->displayName));
}

bool CGameViewScene::FishState(FishLines& lines)
{
    const CYFishRodItemObject* rod = m_local.HeldRod();
    // Without a rod or a hooked fish the caller's lines stay untouched.
    if (!rod || !rod->hookedFish) return false;
    lines.a[0] = rod->castPoint.x;
    lines.a[1] = rod->castPoint.y;
    lines.a[2] = rod->castPoint.z;
    lines.b[0] = rod->lineLength;
    lines.b[1] = rod->biteTimer;
    lines.fishName = rod->hookedFish->name.c_str();
    lines.c = rod->catchLength;
    lines.d = static_cast<int>(rod->catchStrength);
    lines.boxNumber = static_cast<int>(FishingHost().SelectedBait());
    return true;
}
