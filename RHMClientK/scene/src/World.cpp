// The scene object: construction, the quadtree of static scenery, drawing, picking
// and the hooks the terrain and the frame read.
#include "scene/World.h"

#include <algorithm>
#include <vector>

#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/RenderViewObjectView.h"
#include "scene/Block.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"
#include "world/ModelDraw.h"
#include "world/RenderView.h"
#include "world/ZModel.h"

// Set at the end of the constructor. The destructor clears it only if it still points to that
// world, so destroying an older world does not hide a newer one.
CYWorld* g_loadedWorld = nullptr;

CYWorld* LoadedWorld() { return g_loadedWorld; }
BYTE g_worldReady = 1;
// Set by ChangeWorld from the server's answer each time an outdoor world is entered; it stays 0
// until then.
BYTE g_canPlaceOutdoors = 0;

namespace {

// The ground covers x from 0 to 8192 and y from -8192 to 0, so valid y values are zero or
// negative.
constexpr Vec3 kRootMin{0, -8192, 0};
constexpr Vec3 kRootMax{8192, 0, 1000};
// Cells 0 to 84 have children. The last child of cell 84 is 4 * 84 + 4 = 340, so the array has to
// hold 341 cells.
constexpr int kInnerCells = 85; // cells with children: 1 + 4 + 16 + 64

// Both ends are inclusive, so a point on a shared edge lies in more than one cell; LeafIndexOf
// settles this by taking the first match.
bool Contains(const QuadtreeCell& c, const Vec3& p)
{
    return Vec3AllLessEqual(c.regionMin, p) && Vec3AllLessEqual(p, c.regionMax);
}

void Grow(QuadtreeCell& c, const BoxBounds& box)
{
    c.contentMin = Vec3Min(c.contentMin, box.min);
    c.contentMax = Vec3Max(c.contentMax, box.max);
}

// objectCount includes the cells below, so 0 means the whole branch can be skipped.
bool IsEmptyOrNull(const QuadtreeCell* c) { return c == nullptr || c->objectCount == 0; }

// Draws every object of a chain once. An object's own drawing decides whether its
// children follow; the chain is walked here, because the objects that draw only
// themselves (every item) would otherwise end the chain at its first object.
void DrawChain(CYBaseObject* first, IObjectView& view)
{
    for (CYBaseObject* o = first; o; o = o->nextSibling)
        if (o->DrawSelf(view) && o->firstChild) DrawChain(o->firstChild, view);
}

} // namespace

Vec3 Vec3Min(const Vec3& a, const Vec3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Vec3Max(const Vec3& a, const Vec3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
bool Vec3AllLessEqual(const Vec3& a, const Vec3& b) { return a.x <= b.x && a.y <= b.y && a.z <= b.z; }

// Writes the pose to each place that holds one: the node and azimuth take radians, the entity
// takes degrees. Changing only one of them would let drawing, picking and later relinking
// disagree.
void PlaceObjectNode(CYBaseObject& object, const Vec3& p, float angle)
{
    if (object.graphic && object.graphic->IsKindOf(kGraphicNode)) {
        auto* node = static_cast<CYNode*>(object.graphic);
        node->SetPosition(p.x, p.y, p.z);
        node->SetRotationZ(angle);
    }
    if (object.entity) {
        object.entity->origin = p;
        object.entity->angles.y = angle * kDegreesPerRadian;
    }
    object.azimuth = angle;
    // Picks find an object by its world box and the node's matrices: both follow the
    // turn the drawing uses, not the unturned place the object was attached at.
    if (object.graphic) {
        const Matrix4x4 identity = Matrix4x4::Identity();
        object.UpdateBounds(&identity);
    }
}

CYWorld::CYWorld(IWorldHost& host) : KindOf("World"), m_host(&host)
{
    g_worldReady = 1;
    LoadWorldList(worldList);
    SetWeather(0);
    for (int k = 0; k < kLightKeyCount; ++k) lightKeys[k] = kBuiltinLightKeys[static_cast<size_t>(k)];
    // The cells must exist before BuildTree, which writes straight into this array.
    cells = new QuadtreeCell[kQuadtreeCells];
    BuildTree();
    g_loadedWorld = this;
}

CYWorld::~CYWorld()
{
    if (g_loadedWorld == this) g_loadedWorld = nullptr;
    // The cells own the chains hanging in them, so the objects are deleted before the array goes.
    ClearTree();
    delete[] cells;
}

void CYWorld::ReleaseGraphics()
{
    ReleaseAllBlocks();
    // Cleared because the pointer would otherwise still name a released block.
    block = nullptr;
}

// ---- quadtree -----------------------------------------------------------------------

void CYWorld::BuildTree()
{
    root = cells;
    cells[0] = QuadtreeCell{};
    cells[0].regionMin = kRootMin;
    cells[0].regionMax = kRootMax;
    // The children of cell i sit at 4i + 1 to 4i + 4: cell 0 has 1 to 4, cell 1 has 5 to 8. Going
    // upwards by index sets each parent's region before its children are cut from it.
    for (int i = 0; i < kQuadtreeCells; ++i) {
        QuadtreeCell& c = cells[i];
        if (i >= kInnerCells) {
            std::fill(std::begin(c.children), std::end(c.children), nullptr);
            continue;
        }
        const float hx = (c.regionMax.x - c.regionMin.x) / 2, hy = (c.regionMax.y - c.regionMin.y) / 2;
        // The order is high y first, then low y, with low x before high x in each pair. For the
        // root, child 0 covers x 0 to 4096 and y -4096 to 0.
        const Vec3 offsets[4] = {{0, hy, 0}, {hx, hy, 0}, {0, 0, 0}, {hx, 0, 0}};
        for (int k = 0; k < 4; ++k) {
            QuadtreeCell& child = cells[4 * i + 1 + k];
            child = QuadtreeCell{};
            child.regionMin = {c.regionMin.x + offsets[k].x, c.regionMin.y + offsets[k].y, c.regionMin.z};
            // Only x and y are halved; each cell keeps the full height of the root.
            child.regionMax = {child.regionMin.x + hx, child.regionMin.y + hy, c.regionMax.z};
            child.parent = &c;
            c.children[k] = &child;
        }
    }
}

int CYWorld::LeafIndexOf(Vec3 p) const
{
    // Clamping gives a point outside the ground a leaf at the edge, so the walk down finds a child
    // at each level.
    p = Vec3Min(Vec3Max(p, root->regionMin), root->regionMax);
    const QuadtreeCell* c = root;
    // The four children are set or cleared together, so a null first child marks a leaf. For
    // example, (5000, -100) leaves the root through child 1, which is cell 2.
    while (c->children[0]) {
        const QuadtreeCell* next = nullptr;
        for (const QuadtreeCell* child : c->children)
            if (Contains(*child, p)) {
                next = child;
                break;
            }
        if (!next) break; // not reached: the children tile their parent
        c = next;
    }
    return static_cast<int>(c - cells);
}

// Links the object into the leaf under p and takes ownership through the leaf's chain. p comes
// back clamped to the root: an x of 9000 returns as 8192.
void CYWorld::AddToTree(CYBaseObject* object, Vec3& p, float angle)
{
    if (!object) return;
    // Must come first: it poses the object at the unclamped point and refreshes the world box that
    // the cell grows by below.
    PlaceObjectNode(*object, p, angle);
    p = Vec3Min(Vec3Max(p, root->regionMin), root->regionMax);
    QuadtreeCell* leaf = &cells[LeafIndexOf(p)];
    if (!leaf->firstObject) leaf->firstObject = object;
    else CYBaseObject::AppendSibling(leaf->firstObject, object);
    Grow(*leaf, object->worldBox);
    ++leaf->objectCount;
    // Carries the grown box and the count up to the root. Drawing and tracing skip a branch whose
    // count is 0 or whose box is missed, so an ancestor left out would hide the object.
    for (QuadtreeCell* c = leaf; c->parent; c = c->parent) {
        Grow(*c->parent, c->Content());
        ++c->parent->objectCount;
    }
}

// Unlinks without deleting, so on true the object belongs to the caller. It searches the cells one
// by one and returns false when none holds it.
bool CYWorld::RemoveFromTree(CYBaseObject* object)
{
    if (!object || root->objectCount == 0) return false;
    QuadtreeCell* found = nullptr;
    for (int i = 0; i < kQuadtreeCells && !found; ++i) {
        QuadtreeCell& c = cells[i];
        if (!c.firstObject) continue;
        // The head of a chain needs its own case, because the cell's pointer must move on to the
        // next sibling.
        if (c.firstObject == object) {
            c.firstObject = object->nextSibling;
            // Cut, or the removed object would still lead to the siblings that stay, and deleting
            // it would take them along.
            object->nextSibling = nullptr;
            found = &c;
        } else if (c.firstObject->FindDescendant(object)) {
            c.firstObject->UnlinkDescendant(object);
            found = &c;
        }
    }
    if (!found) return false;
    // Growing can never shrink a box, so it is emptied and rebuilt from what is left.
    found->EmptyContent();
    for (CYBaseObject* o = found->firstObject; o; o = o->nextSibling) Grow(*found, o->worldBox);
    --found->objectCount;
    // Works from the leaf upwards, so each ancestor is rebuilt from children whose boxes are
    // already right.
    for (QuadtreeCell* c = found->parent; c; c = c->parent) {
        --c->objectCount;
        c->EmptyContent();
        for (CYBaseObject* o = c->firstObject; o; o = o->nextSibling) Grow(*c, o->worldBox);
        for (QuadtreeCell* child : c->children) Grow(*c, child->Content());
    }
    return true;
}

// Empties the cells but keeps their regions and links, so the tree can be filled again without
// BuildTree.
void CYWorld::ClearTree()
{
    for (int i = 0; i < kQuadtreeCells; ++i) {
        QuadtreeCell& c = cells[i];
        delete c.firstObject; // takes its siblings and children with it
        c.firstObject = nullptr;
        c.objectCount = 0;
        c.EmptyContent();
    }
}

// Tests the content box and not the region, because an object may reach beyond the cell its
// position falls in. A leaf's null children end the recursion at the first test.
void CYWorld::DrawTreeCell(IObjectView& view, QuadtreeCell* cell)
{
    if (IsEmptyOrNull(cell) || !view.IsSphereVisible(cell->Content())) return;
    DrawChain(cell->firstObject, view);
    for (QuadtreeCell* child : cell->children) DrawTreeCell(view, child);
}

void CYWorld::TraceTreeCell(QuadtreeCell* cell, TraceQuery& trace, IObjectView& view)
{
    if (IsEmptyOrNull(cell)) return;
    bool overlap = false;
    switch (trace.queryType) {
    case TraceQuery::segment:
    case TraceQuery::segmentAlt: overlap = SegmentBoxOverlap(trace.start, trace.end, cell->Content()) != 0; break;
    case TraceQuery::boxOverlap:
    case TraceQuery::sweptBox: overlap = BoxOverlap(trace.bounds, cell->Content()) != 0; break;
    // Query types other than these four never reach the objects in the tree.
    default: return;
    }
    if (!overlap) return;
    if (cell->firstObject) cell->firstObject->TraceTest(trace, view);
    for (QuadtreeCell* child : cell->children) TraceTreeCell(child, trace, view);
}

bool CYWorld::RelinkInTree(CYBaseObject* object)
{
    // The removal comes first: adding an object that is still linked would put it into two chains.
    // An object not in the tree is left alone.
    if (!RemoveFromTree(object)) return false;
    Vec3 p = object->entity ? object->entity->origin : Vec3{};
    // The node's position wins over the entity's origin; with neither, the object goes to the zero
    // point.
    if (object->graphic && object->graphic->IsKindOf(kGraphicNode))
        p = static_cast<CYNode*>(object->graphic)->transform.position;
    AddToTree(object, p, object->GetAzimuth());
    return true;
}

void CYWorld::RecomputeTreeBounds()
{
    const Matrix4x4 identity = Matrix4x4::Identity();
    for (int i = 0; i < kQuadtreeCells; ++i) {
        QuadtreeCell& c = cells[i];
        if (!c.firstObject) continue;
        // Collects only this cell's chain, apart from the old content box, which is then replaced
        // and passed on to the ancestors.
        QuadtreeCell own;
        for (CYBaseObject* o = c.firstObject; o; o = o->nextSibling) {
            o->UpdateBounds(&identity);
            o->UpdateBounds(nullptr);
            Grow(own, o->worldBox);
        }
        c.contentMin = own.contentMin;
        c.contentMax = own.contentMax;
        for (QuadtreeCell* a = c.parent; a; a = a->parent) Grow(*a, own.Content());
    }
    // The world's own children are not held in the tree, so their boxes are refreshed separately.
    for (CYBaseObject* o = firstChild; o; o = o->nextSibling) o->UpdateBounds(&identity);
}

// Only the two kinds that go into the tree are bound to its area; other objects pass at any
// position.
bool CYWorld::IsInsideRoot(const CYBaseObject* object, const Vec3& p) const
{
    if (!object) return false;
    const LONG kind = object->GetTypeCode();
    if (kind != CLASS_ZMESHITEM && kind != CLASS_SPRITEITEM) return true;
    return Contains(*root, p);
}

// These two kinds go straight into the tree, which may clamp p. Others must be items and go
// through PlaceObject, where the server may refuse them. TakeOrRemove splits the same way.
bool CYWorld::PlaceOrInsert(CYBaseObject* object, Vec3& p, float angle)
{
    if (!object) return false;
    const LONG kind = object->GetTypeCode();
    if (kind == CLASS_ZMESHITEM || kind == CLASS_SPRITEITEM) {
        AddToTree(object, p, angle);
        return true;
    }
    auto* item = dynamic_cast<CYItemObject*>(object);
    return item && PlaceObjectAt(p, item, angle);
}

bool CYWorld::TakeOrRemove(CYBaseObject* object)
{
    if (!object) return false;
    const LONG kind = object->GetTypeCode();
    if (kind == CLASS_ZMESHITEM || kind == CLASS_SPRITEITEM) return RemoveFromTree(object);
    return TakeBackObject(object);
}

// ---- the game-object face -------------------------------------------------------------

void CYWorld::TraceTest(TraceQuery& trace, IObjectView& view)
{
    // The pick is begun once, before the block, the tree and the world's children are traced. Box
    // queries begin none.
    if (trace.queryType == TraceQuery::segment) BeginZPick(0);
    if (trace.queryType == TraceQuery::segmentAlt) BeginZPick(1);
    if (block) block->TraceTest(trace, view);
    TraceTreeCell(root, trace, view);
    CYBaseObject::TraceTest(trace, view); // the world's own graphic and its children
}

bool CYWorld::DrawSelf(IObjectView& view)
{
    CRenderView* rv = g_renderView;
    Matrix4x4 saved;
    if (rv) {
        // Matrix 0 is saved here and put back below, and the dirty rectangle starts afresh so that
        // it covers what this drawing touches.
        rv->GetMatrix(0, saved);
        rv->ResetDirtyRect();
    }
    if (block) DrawChain(block, view);
    CYObject::DrawSelf(view);
    DrawChain(firstChild, view);
    // The static scenery is left out while the view draws the primary pass.
    if (!view.IsDrawingPrimary()) DrawTreeCell(view, root);
    if (rv) {
        rv->GetDirtyRect(dirtyRect);
        rv->SetMatrix(0, saved);
    }
    // Comes after the matrix is restored and the dirty rectangle is read, so weather is not part
    // of dirtyRect.
    DrawWeather(view);
    // False tells DrawChain not to follow the children, which were already drawn above.
    return false;
}

void CYWorld::Update()
{
    // Compared as unsigned, so a negative world number becomes very large and gets no lighting
    // step.
    if (static_cast<DWORD>(worldNumber) < static_cast<DWORD>(kRoomWorldStart)) LightingStep();
    if (firstChild) UpdateTree(firstChild);
}

// ---- scene hooks --------------------------------------------------------------------

void CYWorld::WalkWorldObjects(const std::function<void(CYBaseObject&, const Vec3&)>& visit)
{
    // A stack of its own replaces recursion. The child is pushed last and so visited first: A with
    // child B and sibling C gives A, B, C.
    std::vector<CYBaseObject*> pending;
    if (firstChild) pending.push_back(firstChild);
    while (!pending.empty()) {
        CYBaseObject* o = pending.back();
        pending.pop_back();
        Vec3 p = o->entity ? o->entity->origin : Vec3{};
        if (o->graphic && o->graphic->IsKindOf(kGraphicNode)) p = static_cast<CYNode*>(o->graphic)->transform.position;
        // The links are read after the visit, so visit must not delete the object or unlink it.
        visit(*o, p);
        if (o->nextSibling) pending.push_back(o->nextSibling);
        if (o->firstChild) pending.push_back(o->firstChild);
    }
}

void CYWorld::SwitchLamps(bool on, const std::function<void(const Vec3&)>& lit)
{
    WalkWorldObjects([&](CYBaseObject& object, const Vec3& p) {
        // lit may be empty. It is told the position only of objects for which SwitchLamp returned
        // true.
        if (SwitchLamp(object, on) && lit) lit(p);
    });
}

void CYWorld::RefreshSceneTree()
{
    if (!g_renderView) return;
    RenderViewObjectView view(*g_renderView);
    Draw(view);
}
