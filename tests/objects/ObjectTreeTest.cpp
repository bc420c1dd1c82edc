/*
 * Exercises the object tree: linking and walking, the think, update and draw passes, picking, and
 * box measurement. Most tests build a small tree by hand, run a pass from the root or its first
 * child, and read the effect from a log, the recording view's calls or the objects' fields.
 * Drawing has to come before picking, since the draw pass fills the world boxes that TraceTest
 * relies on. The draw pass goes down into an object's children before its next sibling, while the
 * update pass runs through the siblings first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingObjectView.h"
#include "objects/BaseObject.h"

namespace {

// A graphic whose boundsMin.x the recording view reads as the root's x translation and
// whose boundsMax.x as its pick fraction.
CYGraphicObject* Graphic(const char* name, float x = 0, float fraction = 0)
{
    auto* g = new CYGraphicObject(name);
    g->boundsMin.x = x;
    g->boundsMax.x = fraction;
    return g;
}

CYObject* Drawn(const char* name, float x = 0)
{
    auto* o = new CYObject(name);
    o->graphic = Graphic(name, x);
    o->localBox = {{0, 0, 0}, {10, 10, 10}};
    return o;
}

// Plain base objects draw by the layer rule and walk on into children.
CYBaseObject* Base(const char* name, float x = 0, float fraction = 0)
{
    auto* o = new CYBaseObject(name);
    o->graphic = Graphic(name, x, fraction);
    o->localBox = {{0, 0, 0}, {10, 10, 10}};
    return o;
}

// Lists the names below root in walk order, depth first and without root itself. The end is asked
// of root before each object is read, so o is not touched once the walk is over.
std::vector<std::string> Names(CYBaseObject& root)
{
    std::vector<std::string> out;
    for (CYBaseObject* o = root.FirstDescendant(); !root.IsWalkDone(); o = root.NextDescendant())
        out.push_back(o->name.c_str());
    return out;
}

} // namespace

TEST(ObjectTree, ConstructionDefaults)
{
    CYBaseObject o(
        "a name that is longer than ninety-nine characters ........................................................");
    EXPECT_EQ(o.name.GetLength(), 99);
    ASSERT_NE(o.entity, nullptr);
    EXPECT_EQ(o.entity->owner, &o);
    EXPECT_EQ(o.entity->solid, 2);
    EXPECT_FLOAT_EQ(o.entity->health, 100.0f);
    EXPECT_FLOAT_EQ(o.alphaSource, 0.5f);
    EXPECT_EQ(o.GetCapabilityFlags(), 2);
    EXPECT_EQ(o.Use(1, 2, 3, 4), 0); // no callback: nothing, 0
}

TEST(ObjectTree, AttachUnlinkAndWalks)
{
    CYBaseObject root("root");
    auto* a = new CYBaseObject("a");
    auto* b = new CYBaseObject("b");
    auto* a1 = new CYBaseObject("a1");
    auto* a2 = new CYBaseObject("a2");
    root.AttachChild(a);
    root.AttachChild(b);
    a->AttachChild(a1);
    CYBaseObject::AppendSibling(a1, a2);
    EXPECT_EQ(a2->parent, a);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "a1", "a2", "b"}));
    EXPECT_EQ(CYBaseObject::LastLeaf(&root), a2); // first children, then next siblings, to the end
    // b has no children, so the answer is null and not b itself. From root the path was a, a1, a2,
    // which passes by b although b comes last in walk order.
    EXPECT_EQ(CYBaseObject::LastLeaf(b), nullptr);
    a2->eoInstanceId = 77;
    EXPECT_EQ(root.FindByInstanceId(77), a2);
    EXPECT_EQ(root.FindDescendant(b), b);

    CYBaseObject stranger("s");
    EXPECT_EQ(a1->UnlinkDescendant(a), nullptr); // the walk from a1 never meets a
    EXPECT_EQ(root.firstChild, a);
    EXPECT_EQ(root.UnlinkDescendant(&stranger), nullptr);

    // Unlinking detaches the object and hands it back without freeing it, so from here the caller
    // owns a and the subtree under it.
    EXPECT_EQ(root.UnlinkDescendant(a), a);
    EXPECT_EQ(root.firstChild, b);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_EQ(a->firstChild, a1); // keeps its subtree
    delete a;
    EXPECT_EQ(Names(root), (std::vector<std::string>{"b"}));
}

namespace {

struct Thinker : CYBaseObject {
    using CYBaseObject::CYBaseObject;
    int calls = 0;
    float rearmAt = -1;
    void OnThink()
    {
        ++calls;
        if (rearmAt >= 0) nextThinkTime = rearmAt;
    }
};

} // namespace

TEST(ObjectTree, ThinkFiresOnceUntilRearmed)
{
    Thinker t("t");
    t.Think(5.0f); // no callback: nothing moves
    EXPECT_FLOAT_EQ(t.nextThinkTime, 0.0f);
    // The cast stores a Thinker method as a base-class method pointer. C++ allows the call only
    // when the object really is a Thinker, as t is.
    t.thinkCallback = static_cast<CYBaseObject::ThinkFn>(&Thinker::OnThink);
    t.nextThinkTime = 1.0f;
    t.Think(1.0f); // not earlier than the frame time yet
    EXPECT_EQ(t.calls, 0);
    // 1.0 is below 2.0, so this call fires and also disarms the object; the call at 3.0 must then
    // do nothing until nextThinkTime is set again.
    t.Think(2.0f);
    t.Think(3.0f);
    EXPECT_EQ(t.calls, 1);
    t.nextThinkTime = 3.5f; // the callback's own re-arming
    t.Think(4.0f);
    EXPECT_EQ(t.calls, 2);
}

namespace {

// Removes and deletes itself in the middle of a pass. The log is static because it has to outlive
// the object that wrote to it.
struct SelfDeleter : CYBaseObject {
    using CYBaseObject::CYBaseObject;
    static inline std::vector<std::string> log;
    CYBaseObject* root = nullptr;
    bool deleteInUpdate = false;
    bool deleteInDraw = false;
    void Vanish()
    {
        // The order matters: the name is copied while the object still exists, then the tree lets
        // go of it, and the delete comes last because no member may be touched afterwards.
        log.push_back(std::string("gone ") + name.c_str());
        root->UnlinkDescendant(this);
        delete this;
    }
    void Update() override
    {
        log.push_back(std::string("update ") + name.c_str());
        if (deleteInUpdate) Vanish();
    }
    bool DrawSelf(IObjectView& view) override
    {
        log.push_back(std::string("draw ") + name.c_str());
        // After Vanish the object is gone, so the base DrawSelf can't run on it. With false
        // returned, y's child stays undrawn while the pass still goes on to z.
        if (deleteInDraw) {
            Vanish();
            return false;
        }
        return CYBaseObject::DrawSelf(view);
    }
};

// root -> x (child x1), y (self-deleting, child y1), z
struct Tree {
    CYBaseObject root{"root"};
    SelfDeleter* y = nullptr;
    Tree()
    {
        // Each pass builds its own Tree, so clearing here gives it a fresh log.
        SelfDeleter::log.clear();
        auto make = [this](const char* n) {
            auto* o = new SelfDeleter(n);
            o->root = &root;
            return o;
        };
        auto* x = make("x");
        y = make("y");
        root.AttachChild(x);
        root.AttachChild(y);
        root.AttachChild(make("z"));
        x->AttachChild(make("x1"));
        y->AttachChild(make("y1"));
    }
};

} // namespace

// Run under the address sanitizer: every pass carries on after an object removes and
// deletes itself, reaching the following sibling and never the deleted subtree.
TEST(ObjectTree, PassesSurviveSelfDeletion)
{
    {
        Tree t;
        // nextThinkTime is still at its initial 0, which is below 1.0, so y is due at once without
        // being armed.
        t.y->thinkCallback = static_cast<CYBaseObject::ThinkFn>(&SelfDeleter::Vanish);
        CYBaseObject::ThinkTree(&t.root, 1.0f);
        EXPECT_EQ(SelfDeleter::log, (std::vector<std::string>{"gone y"}));
        EXPECT_EQ(Names(t.root), (std::vector<std::string>{"x", "x1", "z"}));
    }
    {
        Tree t;
        t.y->deleteInUpdate = true;
        // The order is x, y, z and then x1. y is deleted during its own update, so the pass can't
        // read y's links afterwards to find z.
        CYBaseObject::UpdateTree(t.root.firstChild);
        EXPECT_EQ(SelfDeleter::log,
                  (std::vector<std::string>{"update x", "update y", "gone y", "update z", "update x1"}));
    }
    {
        Tree t;
        t.y->deleteInDraw = true;
        RecordingObjectView view;
        t.root.firstChild->Draw(view);
        EXPECT_EQ(SelfDeleter::log, (std::vector<std::string>{"draw x", "draw x1", "draw y", "gone y", "draw z"}));
    }
}

TEST(ObjectTree, DrawLayerRule)
{
    struct Case {
        DWORD flags;
        bool primary;
        bool drawn;
    };
    // 0xC is 0x8 plus 0x4: 0x8 adds the background layer, and 0x4 together with it takes the
    // per-frame layer away.
    const Case cases[] = {
        {0x0, true, true},  {0x0, false, false}, // per-frame layer only
        {0x8, true, true},  {0x8, false, true},  // both layers
        {0xC, true, false}, {0xC, false, true},  // background only
        {0x4, true, true},  {0x4, false, false}, // 0x4 alone means nothing
    };
    for (const Case& c : cases) {
        CYBaseObject* o = Base("o");
        o->flags = c.flags;
        RecordingObjectView view;
        view.primary = c.primary;
        o->Draw(view);
        const bool rendered = std::find(view.calls.begin(), view.calls.end(), "render o") != view.calls.end();
        EXPECT_EQ(rendered, c.drawn) << std::hex << c.flags << " primary " << c.primary;
        delete o;
    }
}

TEST(ObjectTree, DrawStateAroundTheGraphic)
{
    struct Case {
        DWORD flags;
        BYTE unlit;
        std::vector<std::string> calls;
    };
    // Whole call lists are compared because order is the point: what a flag or unlit switches on
    // comes before the render, and redraw, blending and darkness are put back after it so that the
    // next object doesn't inherit them.
    const Case cases[] = {
        {0, 0, {"redraw off", "render o", "dark 5", "redraw off"}},
        {0, 1, {"redraw on", "render o", "dark 5", "redraw off"}},
        {0x40000000u, 0, {"redraw off", "dark 0", "render o", "dark 5", "redraw off"}},
        {0x80000000u, 0, {"redraw off", "blend 5/5", "render o", "dark 5", "blend off", "redraw off"}},
    };
    for (const Case& c : cases) {
        CYBaseObject* o = Base("o");
        o->flags = c.flags;
        o->unlit = c.unlit;
        RecordingObjectView view;
        o->Draw(view);
        EXPECT_EQ(view.calls, c.calls) << std::hex << c.flags;
        EXPECT_FLOAT_EQ(view.darkness, 0.5f);
        EXPECT_FALSE(view.redraw);
        delete o;
    }
}

TEST(ObjectTree, DrawSolidKindStopFlagAndPlainObjects)
{
    CYBaseObject root("root");
    CYBaseObject* a = Base("a");
    a->entity->solid = 0; // not drawn, but its children are
    a->AttachChild(Base("a1"));
    CYBaseObject* b = Base("b");
    b->flags = 0x40; // drawn, then stops: neither its child nor the siblings after it
    b->AttachChild(Base("b1"));
    root.AttachChild(a);
    root.AttachChild(b);
    root.AttachChild(Base("c"));
    CYObject* plain = Drawn("p");
    plain->AttachChild(Base("p1"));
    // The append lands behind b, which stops the pass, so p is not rendered in the first draw and
    // gets one of its own below.
    CYBaseObject::AppendSibling(root.firstChild, plain);

    RecordingObjectView view;
    root.firstChild->Draw(view);
    std::vector<std::string> rendered;
    for (const std::string& s : view.calls)
        if (s.rfind("render ", 0) == 0) rendered.push_back(s.substr(7));
    EXPECT_EQ(rendered, (std::vector<std::string>{"a1", "b"}));

    RecordingObjectView second;
    plain->Draw(second); // a plain object renders itself only
    EXPECT_EQ(second.calls, (std::vector<std::string>{"render p"}));
}

TEST(ObjectTree, WorldBoxRefreshAndPicking)
{
    CYBaseObject root("root");
    // The pick fractions work against the expected answer: ignored (0.05) and out (0.1) are both
    // nearer than in (0.25), so a hit on in shows that the other two were left out.
    CYBaseObject* inView = Base("in", 100, 0.25f);
    CYBaseObject* outOfView = Base("out", -500, 0.1f);
    CYBaseObject* ignored = Base("ignored", 100, 0.05f);
    root.AttachChild(inView);
    root.AttachChild(outOfView);
    root.AttachChild(ignored);

    RecordingObjectView view;
    // Before drawing no object has a world box, so nothing is picked.
    TraceQuery trace;
    trace.queryType = TraceQuery::segment;
    // The segment runs along x at y 5 and z 5, through the middle of each 10-unit box whether it
    // stands at -500 or at 100, so geometry alone rules out none of the three.
    trace.start = {-1000, 5, 5};
    trace.end = {1000, 5, 5};
    root.firstChild->TraceTest(trace, view);
    EXPECT_EQ(trace.hitObject, nullptr);

    root.firstChild->Draw(view);
    EXPECT_FLOAT_EQ(inView->worldBox.min.x, 100.0f);
    EXPECT_FLOAT_EQ(inView->worldBox.max.x, 110.0f);
    EXPECT_FLOAT_EQ(outOfView->worldBox.min.x, -500.0f); // refreshed though not visible

    trace.ignoreObject = ignored;
    root.firstChild->TraceTest(trace, view);
    EXPECT_EQ(trace.hitObject, inView);
    EXPECT_EQ(view.picks, (std::vector<std::string>{"in"})); // the one outside the view is never asked

    TraceQuery box;
    box.queryType = TraceQuery::boxOverlap;
    box.bounds = {{95, 0, 0}, {96, 1, 1}}; // touches nothing
    root.firstChild->TraceTest(box, view);
    EXPECT_EQ(box.hitObject, nullptr);
    box.queryType = 3; // no test for other kinds
    // This box does overlap the one at 100 to 110, so only the query type can keep hitObject null.
    box.bounds = {{100, 0, 0}, {101, 1, 1}};
    root.firstChild->TraceTest(box, view);
    EXPECT_EQ(box.hitObject, nullptr);
}

TEST(ObjectTree, PoolStrings)
{
    const char pool[] = "\0owner\0target";
    // sizeof counts the closing terminator and gives 14: owner starts at 1, target at 7, and the
    // last terminator is at 13. strlen would give 0, since the pool opens with a null byte.
    const LONG size = sizeof pool;
    EXPECT_STREQ(PoolString(pool, size, 1), "owner");
    EXPECT_STREQ(PoolString(pool, size, 7), "target");
    EXPECT_EQ(PoolString(pool, size, 0), nullptr);
    EXPECT_EQ(PoolString(pool, size, -3), nullptr);
    EXPECT_EQ(PoolString(pool, size, size), nullptr);
    EXPECT_EQ(PoolString(pool, 10, 7), nullptr); // no terminator inside the pool
    EXPECT_EQ(PoolString(nullptr, size, 1), nullptr);
}

namespace {

// Takes the player's kind code without being a full character, and keeps the box it is handed so
// that the test can read it.
class CharacterStandIn : public KindOf<CYAnimatedBaseObject, CLASS_PLAYER> {
public:
    CharacterStandIn() : KindOf("avatar") {}
    void OnCollisionBoxChanged(const BoxBounds& box) override { collision = box; }
    BoxBounds collision{};
};

} // namespace

TEST(ObjectTree, LocalBoxMeasuredInOwnFrameAndCharactersAre240Wide)
{
    struct Case {
        bool character;
        BoxBounds expected;
    };
    // A character's width ignores the graphic: 60 by 20 becomes 240 by 240, from -120 to 120. The
    // plain object keeps the graphic's own bounds.
    const Case cases[] = {
        {false, {{-30, -10, 0}, {30, 10, 400}}}, {true, {{-120, -120, 0}, {120, 120, 220}}}, // 0.8 x 400 - 100
    };
    for (const Case& c : cases) {
        std::unique_ptr<CYBaseObject> o(c.character ? static_cast<CYBaseObject*>(new CharacterStandIn)
                                                    : new CYBaseObject("thing"));
        auto* node = new CYNode("root");
        // Left in place, this offset alone would move min.x from -30 to 470.
        node->transform.position = {500, 600, 0}; // taken off while measuring, then put back
        node->boundsMin = {-30, -10, 0};
        node->boundsMax = {30, 10, 400};
        o->graphic = node;
        o->azimuth = 1.0f;
        o->UpdateBounds(nullptr);
        EXPECT_FLOAT_EQ(o->localBox.min.x, c.expected.min.x) << c.character;
        EXPECT_FLOAT_EQ(o->localBox.max.y, c.expected.max.y) << c.character;
        EXPECT_FLOAT_EQ(o->localBox.max.z, c.expected.max.z) << c.character;
        EXPECT_FLOAT_EQ(node->transform.position.x, 500.0f);
        EXPECT_FLOAT_EQ(o->azimuth, 1.0f);
        // 1 radian comes out as 180 / 3.14 = 57.32484 degrees; with full pi it would be 57.29578,
        // outside the tolerance.
        EXPECT_NEAR(o->entity->angles.y, 57.32484f, 1e-4f);
        if (c.character) {
            // The hook receives the widened box, not the graphic's 30.
            EXPECT_FLOAT_EQ(static_cast<CharacterStandIn*>(o.get())->collision.max.x, 120.0f);
        }
    }
}
