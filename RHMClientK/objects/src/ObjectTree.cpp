/*
 * Keeps game objects in a tree of firstChild and nextSibling links and runs the think, update,
 * draw and trace passes over it. An object owns its graphic, its entity record, its children and
 * also the siblings after it, so deleting a linked object takes the rest of its chain along.
 * Callbacks may delete the object being visited; the think, update and draw passes therefore hold
 * a life watch and read the object's links again only while it is alive.
 */
#include <cstring>
#include <vector>

#include "objects/BaseObject.h"
#include "objects/SceneObjectRef.h"
#include "world/GraphicObject.h"

// Holds a weak reference to an object's life token: expired once the object is gone.
class ObjectLifeWatch {
public:
    explicit ObjectLifeWatch(const CYBaseObject& o) : m_life(o.m_life) {}
    bool Alive() const { return !m_life.expired(); }

private:
    // Weak, so that watching an object never prolongs the life of its token.
    std::weak_ptr<char> m_life;
};

// Offset 0 means no string. The terminator must lie inside the pool, so a result can be read as a
// C string without running past poolSize.
const char* PoolString(const char* pool, LONG poolSize, LONG offset)
{
    if (!pool || offset <= 0 || offset >= poolSize) return nullptr;
    if (!std::memchr(pool + offset, '\0', static_cast<size_t>(poolSize - offset))) return nullptr;
    return pool + offset;
}

CYBaseObject::CYBaseObject(const char* objectName) : entity(new CYEntityRecord)
{
    if (objectName) {
        // At most 99 characters, as the name field always held.
        const size_t n = strnlen(objectName, 99);
        name = CString(objectName, static_cast<int>(n));
    }
    entity->owner = this;
}

// With keepName true the copy starts unnamed; otherwise it takes the source's name. Parent, child
// and sibling links are not copied, so the copy stands outside the tree until it is attached.
CYBaseObject::CYBaseObject(const CYBaseObject& source, bool keepName)
    : CYBaseObject(keepName ? nullptr : source.name.c_str())
{
    if (source.graphic) graphic = source.graphic->Clone();
    worldBox = source.worldBox;
    localBox = source.localBox;
    eoInstanceId = source.eoInstanceId;
}

CYBaseObject::~CYBaseObject()
{
    ForgetSceneObject(this);
    delete graphic;
    graphic = nullptr;
    // Siblings go one by one rather than through each other's destructors, so a long
    // chain does not recurse once per sibling.
    CYBaseObject* s = nextSibling;
    // The link is cut before the loop, and again on each sibling, so that every delete below ends
    // with that one object and its children.
    nextSibling = nullptr;
    while (s) {
        CYBaseObject* after = s->nextSibling;
        s->nextSibling = nullptr;
        delete s;
        s = after;
    }
    // This also deletes the other children, since they are the first child's siblings. Calls nest
    // once per level of depth, not once per child.
    delete firstChild;
    firstChild = nullptr;
    delete entity;
    entity = nullptr;
}

// Frees this object's graphic and deletes its children and following siblings. The object itself
// stays alive, alone and without a picture.
void CYBaseObject::ReleaseGraphics()
{
    if (graphic) {
        graphic->Release();
        delete graphic;
        graphic = nullptr;
    }
    if (CYBaseObject* child = firstChild) {
        // Unlinked first, so this object no longer points at the child while it is being torn
        // down.
        firstChild = nullptr;
        child->ReleaseGraphics(); // also takes the child's own siblings
        delete child;
    }
    // The siblings one by one, as in the destructor, so a long chain does not recurse
    // once per sibling.
    CYBaseObject* s = nextSibling;
    nextSibling = nullptr;
    while (s) {
        CYBaseObject* after = s->nextSibling;
        s->nextSibling = nullptr;
        s->ReleaseGraphics();
        delete s;
        s = after;
    }
}

// ---- callbacks ----

void CYBaseObject::Think(float frameTime)
{
    // The think time is pushed out of reach before the callback runs, so each scheduled time fires
    // once and the callback can set a new one that lasts. Resetting it afterwards would wipe that
    // new time.
    if (nextThinkTime < frameTime && thinkCallback) {
        nextThinkTime = frameTime + 1e38f;
        (this->*thinkCallback)();
    }
}

// An object without a use callback answers 0.
LONG CYBaseObject::Use(LONG a, LONG b, LONG c, LONG d) { return useCallback ? (this->*useCallback)(a, b, c, d) : 0; }
LONG CYBaseObject::Interact(LONG a, LONG b, LONG c, LONG d)
{
    return interactCallback ? (this->*interactCallback)(a, b, c, d) : 0;
}

void CYBaseObject::Notify(LONG value)
{
    if (notifyCallback) (this->*notifyCallback)(value);
}

void CYBaseObject::NotifyOther(LONG value)
{
    if (notifyOtherCallback) (this->*notifyOtherCallback)(value);
}

// ---- tree ----

void CYBaseObject::AttachChild(CYBaseObject* child)
{
    if (!child) return;
    // Only this child gets the new parent. Siblings already linked behind it come along in the
    // chain but keep their own parent pointers.
    child->parent = this;
    if (!firstChild) {
        firstChild = child;
        return;
    }
    CYBaseObject* last = firstChild;
    while (last->nextSibling) last = last->nextSibling;
    last->nextSibling = child;
}

void CYBaseObject::AppendSibling(CYBaseObject* first, CYBaseObject* other)
{
    if (!first || !other) return;
    CYBaseObject* last = first;
    while (last->nextSibling) last = last->nextSibling;
    // The added object shares the parent of the chain it joins, which NextDescendant relies on to
    // climb back up.
    other->parent = first->parent;
    last->nextSibling = other;
}

namespace {

// Depth-first, child before sibling, over o and its following siblings; stops when
// visit returns non-null. An explicit stack keeps long sibling chains off the call
// stack.
template <class Visit>
CYBaseObject* WalkFrom(CYBaseObject* o, Visit visit)
{
    std::vector<CYBaseObject*> pending;
    if (o) pending.push_back(o);
    while (!pending.empty()) {
        CYBaseObject* cur = pending.back();
        pending.pop_back();
        if (CYBaseObject* r = visit(cur)) return r;
        // The sibling is pushed before the child because the last one pushed is visited first. For
        // A with child B and sibling C the order is A, B, C. The links are read after visit
        // returns, so visit must not delete the object.
        if (cur->nextSibling) pending.push_back(cur->nextSibling);
        if (cur->firstChild) pending.push_back(cur->firstChild);
    }
    return nullptr;
}

} // namespace

// The search takes in this object itself and its following siblings as well as everything below
// them.
CYBaseObject* CYBaseObject::FindDescendant(const CYBaseObject* target)
{
    return WalkFrom(this, [target](CYBaseObject* o) { return o == target ? o : nullptr; });
}

CYBaseObject* CYBaseObject::FindByInstanceId(DWORD instanceId)
{
    return WalkFrom(this, [instanceId](CYBaseObject* o) { return o->eoInstanceId == instanceId ? o : nullptr; });
}

CYBaseObject* CYBaseObject::UnlinkDescendant(CYBaseObject* target)
{
    if (!target) return nullptr;
    // Finds the one object whose link leads to target. The starting object has no such holder
    // inside the walk, so asking to unlink it returns null.
    CYBaseObject* holder = WalkFrom(this, [target](CYBaseObject* o) {
        return (o->firstChild == target || o->nextSibling == target) ? o : nullptr;
    });
    if (!holder) return nullptr;
    if (holder->firstChild == target) holder->firstChild = target->nextSibling;
    else holder->nextSibling = target->nextSibling;
    // Cleared so that deleting the unlinked object does not take its former siblings with it. Its
    // own children stay attached, and the caller now has to keep or delete it.
    target->nextSibling = nullptr;
    target->parent = nullptr;
    return target;
}

// Follows the first child where there is one, otherwise the next sibling, until neither exists. A
// start with no links gives null, not itself.
CYBaseObject* CYBaseObject::LastLeaf(CYBaseObject* start)
{
    if (!start) return nullptr;
    CYBaseObject* o = start;
    for (;;) {
        if (o->firstChild) o = o->firstChild;
        else if (o->nextSibling) o = o->nextSibling;
        else break;
    }
    return o == start ? nullptr : o;
}

CYBaseObject* CYBaseObject::FirstDescendant()
{
    // The cursor is kept in the object the walk starts from, so only one such walk per root can
    // run at a time.
    walkCursor = firstChild;
    return walkCursor;
}

CYBaseObject* CYBaseObject::NextDescendant()
{
    CYBaseObject* c = walkCursor;
    if (!c) return nullptr;
    if (c->firstChild) {
        walkCursor = c->firstChild;
    } else if (c->nextSibling) {
        walkCursor = c->nextSibling;
    } else {
        walkCursor = nullptr;
        // At the end of a branch, climb until some ancestor has a next sibling. Stopping at this
        // object keeps the walk from leaking into its own siblings.
        for (CYBaseObject* up = c->parent; up && up != this; up = up->parent)
            if (up->nextSibling) {
                walkCursor = up->nextSibling;
                break;
            }
    }
    return walkCursor;
}

// ---- passes ----

void CYBaseObject::ThinkTree(CYBaseObject* start, float frameTime)
{
    for (CYBaseObject* o = start; o;) {
        // Saved in case the think deletes o. If o survives, the link is read again below, so a
        // sibling added or removed meanwhile is honoured.
        CYBaseObject* after = o->nextSibling;
        ObjectLifeWatch watch(*o);
        o->Think(frameTime);
        if (watch.Alive()) {
            ThinkTree(o->firstChild, frameTime);
            after = o->nextSibling;
        }
        o = after;
    }
}

void CYBaseObject::UpdateTree(CYBaseObject* start)
{
    // Each object updates, then its next sibling (and that one's chain), then its
    // first child: the chain first, then the children from the last sibling back.
    std::vector<CYBaseObject*> chain;
    for (CYBaseObject* o = start; o;) {
        CYBaseObject* after = o->nextSibling;
        ObjectLifeWatch watch(*o);
        o->Update();
        if (watch.Alive()) {
            chain.push_back(o);
            after = o->nextSibling;
        }
        o = after;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // A later object's update may have deleted an earlier one's children only
        // through that object's own tree, which it owns; read the link now.
        UpdateTree((*it)->firstChild);
    }
}

void CYBaseObject::GetWorldBoundingBox(IObjectView& view, OrientedBox& out) const
{
    // Without a graphic the local box is used as if it were already in world space.
    const Matrix4x4 m = graphic ? view.GraphicRootMatrix(*graphic) : Matrix4x4::Identity();
    BoxToOrientedBox(localBox, m, out);
}

bool CYBaseObject::DrawSelf(IObjectView& view)
{
    const bool primary = view.IsDrawingPrimary();
    bool layer = false;
    // Flag 0x8 clear draws in the primary pass only; 0x8 alone draws in both passes; 0x8 with 0x4
    // draws only outside the primary pass.
    if (!(flags & 0x8)) layer = primary;
    else if (!(flags & 0x4)) layer = true;
    else layer = !primary;
    if (graphic && entity && entity->solid != 0 && layer) {
        OrientedBox box;
        GetWorldBoundingBox(view, box);
        if (view.IsBoxVisible(box)) {
            const bool savedRedraw = view.GetRedrawFlag();
            view.SetRedrawFlag(unlit != 0);
            const float savedDark = view.GetDarkness();
            if (flags & 0x40000000u) view.SetDarkness(0);
            const bool blend = (flags & 0x80000000u) != 0;
            if (blend) view.SetAlphaBlend(true, alphaSource, alphaDest);
            ObjectLifeWatch watch(*this);
            view.RenderGraphic(*graphic);
            if (!watch.Alive()) return false;
            view.SetDarkness(savedDark);
            if (blend) view.SetAlphaBlend(false, 0, 0);
            view.SetRedrawFlag(savedRedraw);
        }
        // A player's box is only moved by the matrix's translation, not turned, so its extents
        // stay the same whichever way the player faces.
        if (IsKindOf(CLASS_PLAYER)) {
            const Matrix4x4 m = view.GraphicRootMatrix(*graphic);
            const Vec3 t{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
            worldBox.min = {localBox.min.x + t.x, localBox.min.y + t.y, localBox.min.z + t.z};
            worldBox.max = {localBox.max.x + t.x, localBox.max.y + t.y, localBox.max.z + t.z};
        } else {
            TransformedBoxBounds(box, worldBox);
        }
    }
    // Flag 0x40 ends the walk in Draw: neither this object's children nor its later siblings are
    // drawn.
    return !(flags & 0x40);
}

int CYBaseObject::Draw(IObjectView& view)
{
    for (CYBaseObject* o = this; o;) {
        CYBaseObject* after = o->nextSibling;
        ObjectLifeWatch watch(*o);
        const bool goOn = o->DrawSelf(view);
        if (watch.Alive()) {
            if (!goOn) return 0;
            if (o->firstChild) o->firstChild->Draw(view);
            if (!watch.Alive()) return 0; // a child's drawing removed its holder
            after = o->nextSibling;
        }
        o = after;
    }
    return 0;
}

bool CYObject::DrawSelf(IObjectView& view)
{
    if (graphic) view.RenderGraphic(*graphic);
    // False makes Draw stop at this object.
    return false;
}

void CYBaseObject::TraceTest(TraceQuery& trace, IObjectView& view)
{
    for (CYBaseObject* o = this; o; o = o->nextSibling) {
        if (o->graphic && o->entity && o->entity->solid != 0 && o != trace.ignoreObject &&
            view.IsSphereVisible(o->worldBox)) {
            // PickGraphic reports a closer hit by lowering trace.nearest, so comparing before and
            // after tells whether this object is now the nearest. The box tests ahead of it spare
            // the detailed pick for objects that cannot be touched.
            const float before = trace.nearest;
            switch (trace.queryType) {
            case TraceQuery::segment:
            case TraceQuery::segmentAlt:
                if (SegmentBoxOverlap(trace.start, trace.end, o->worldBox)) view.PickGraphic(*o->graphic, trace);
                break;
            case TraceQuery::boxOverlap:
            case TraceQuery::sweptBox:
                if (BoxOverlap(trace.bounds, o->worldBox)) view.PickGraphic(*o->graphic, trace);
                break;
            default: break;
            }
            if (trace.nearest < before) trace.hitObject = o;
        }
        // Children are tested even when their holder was skipped, hidden or ignored.
        if (o->firstChild) o->firstChild->TraceTest(trace, view);
    }
}
