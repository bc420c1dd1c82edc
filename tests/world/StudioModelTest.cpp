// Studio models in the scene: frame advance, sequences, controllers, run-length poses,
// blends, skins and body parts, clones, picking, the model data the creature code
// reads, and the animated item that loads its model and drives it from its record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "RecordingNotices.h"
#include "RecordingStudioTextureSink.h"
#include "SampleStudioModels.h"
#include "TempInstall.h"
#include "objects/ItemObject.h"
#include "world/StudioModel.h"

using namespace sampledata;

namespace {

StudioFileOpener Opener(std::map<std::string, Bytes> files)
{
    return [files = std::move(files)](const std::string& path, std::string& bytes) {
        auto it = files.find(path);
        if (it == files.end()) return false;
        bytes.assign(it->second.begin(), it->second.end());
        return true;
    };
}

StudioBoneSpec Bone(const char* name, int parent, float x = 0)
{
    StudioBoneSpec b;
    b.name = name;
    b.parent = parent;
    b.value = {x, 0, 0, 0, 0, 0};
    b.scale = {1, 1, 1, 0.01f, 0.01f, 0.01f};
    return b;
}

StudioChannelSpec One(std::int16_t v) { return {StudioRunSpec{{v}, 1}}; }

// A blend whose root sits at x.
StudioBlendSpec RootAt(std::int16_t x)
{
    StudioBlendSpec b(2);
    b[0][0] = One(x);
    return b;
}

StudioSequenceSpec Sequence(const char* name, int frames, float fps, std::vector<StudioBlendSpec> blends)
{
    StudioSequenceSpec s;
    s.name = name;
    s.frames = frames;
    s.fps = fps;
    s.boxMin = {-7, -10, -2};
    s.boxMax = {7, 10, 9};
    s.blends = std::move(blends);
    return s;
}

// The probe: a root with a wrapping turn (controller index 0), a sliding y (index 1) and
// a mouth on z (index 4), and a child one unit along x; sequences of run-length values,
// two and four blends, motion and a long one; two body parts of 2 and 3 models; two
// skins; events, transitions and an eye.
StudioModelSpec Probe()
{
    StudioModelSpec m;
    m.name = "probe";
    m.eye = {0, 0, 5};
    m.bones = {Bone("root", -1), Bone("child", 0, 1)};
    m.bones[0].controller[5] = 0;
    m.bones[0].controller[1] = 1;
    m.bones[0].controller[2] = 2;
    m.controllers = {{0, 32 | 0x8000, 0, 360, 0, 0}, {0, 2, 0, 10, 0, 1}, {0, 4, 0, 8, 0, 4}};

    StudioBlendSpec runs(2);
    // Frames 0..3 from the first record (two valid values), 4..5 from the second.
    runs[0][0] = {StudioRunSpec{{10, 20}, 4}, StudioRunSpec{{50}, 2}};
    StudioSequenceSpec first = Sequence("runs", 6, 10, {runs});
    first.flags = 1;
    first.activity = 3;
    first.activityWeight = 2;
    first.movement = {0, 12, 0};
    first.entryNode = 1;
    first.exitNode = 2;
    first.nodeFlags = 1;
    first.events = {{2, 1004, 0, "step"}, {4, 5001, 1, ""}};

    StudioSequenceSpec two = Sequence("two", 1, 10, {RootAt(0), RootAt(100)});
    two.blendType = {8, 0};
    two.blendEnd = {90, 0};
    StudioSequenceSpec four = Sequence("four", 1, 10, {RootAt(0), RootAt(100), RootAt(200), RootAt(300)});
    StudioBlendSpec moving(2);
    moving[0][0] = One(7);
    moving[0][1] = One(5);
    moving[0][2] = One(3);
    StudioSequenceSpec motion = Sequence("motion", 1, 10, {moving});
    motion.motionType = 1 | 4;
    StudioSequenceSpec ten = Sequence("ten", 10, 10, {StudioBlendSpec(2)});
    m.sequences = {first, two, four, motion, ten};

    StudioTextureSpec t;
    t.name = "t.bmp";
    t.width = t.height = 2;
    t.pixels = {0, 0, 0, 0};
    t.palette.assign(768, 255);
    m.textures = {t};
    m.skins = {{0}, {0}};
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {StudioTriangle("a"), StudioTriangle("b")}},
                   StudioBodyPartSpec{"head", 2, {StudioTriangle("c"), StudioTriangle("d"), StudioTriangle("e")}}};
    m.transitionNodes = 2;
    m.transitions = {0, 1, 2, 0};
    return m;
}

struct Loaded {
    CYModelState record;
    CCModel model{"probe"};
    RecordingStudioTextureSink sink;
    RecordingNotices notices;
    explicit Loaded(const StudioModelSpec& spec = Probe())
    {
        model.Load("CModels\\probe.mdl", Opener({{"CModels\\probe.mdl", WriteStudioModel(spec)}}), sink);
        model.state = &record;
    }
    Vec3 Root()
    {
        const Matrix3x4* b = model.PoseBones();
        return {b[0].at(0, 3), b[0].at(1, 3), b[0].at(2, 3)};
    }
};

TEST(StudioModel, FrameAdvanceWrapsAndSetsTheFinishedFlag)
{
    struct Case {
        int sequence;
        float from, dt, to;
        bool finished;
        float rate = 1.0f; // the owner's frame rate
    } cases[] = {
        {4, 8.5f, 0.5f, 0.5f, true}, // 10 frames at 10 per second: dt counts as 0.1, 9.5 wraps past frame 9
        {4, 0.0f, 0.05f, 0.5f, false},
        {4, 8.5f, 0.05f, 0.0f, false},        // exactly the last frame: wrapped, but not past it
        {4, 1.0f, -1.0f, 1.0f, false},        // a clock that went back does not run the model backwards
        {1, 0.7f, 0.05f, 0.0f, false},        // one frame: always 0
        {0, 4.5f, 0.1f, 0.5f, true},          // 6 frames: 5 is the last
        {4, 3.25f, 0.1f, 3.25f, false, 0.0f}, // a corpse's rate 0 holds its frame
        {4, 1.0f, 0.1f, 3.0f, false, 2.0f},   // a wing beating twice as fast
        {4, 1.0f, 0.1f, 1.5f, false, 0.5f},
        {4, 8.5f, 0.1f, 1.5f, true, 2.0f},   // the rate takes it past the last frame
        {4, 2.0f, 0.1f, 2.0f, false, -1.0f}, // never backwards
        {4, 2.0f, 0.1f, 2.0f, false, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        Loaded l;
        l.record.sequence = c.sequence;
        l.record.frame = c.from;
        l.record.frameRate = c.rate;
        l.model.Advance(c.dt);
        EXPECT_NEAR(l.record.frame, c.to, 1e-4f) << c.sequence << " " << c.from;
        EXPECT_EQ(l.model.IsSequenceFinished(), c.finished) << c.sequence << " " << c.from;
    }
}

TEST(StudioModel, SetSequenceKeepsTheCountAndDrawsItAsTheFirst)
{
    struct Case {
        int asked, stored;
    } cases[] = {{2, 2}, {5, 5}, {6, 0}, {-1, 4}, {-7, 4}};
    for (const Case& c : cases) {
        Loaded l;
        l.record.frame = 3;
        EXPECT_EQ(l.model.SetSequence(c.asked), c.stored) << c.asked;
        EXPECT_EQ(l.record.sequence, c.stored);
        EXPECT_EQ(l.record.frame, 0.0f);
    }
    // Sequence 5 (the count) poses as sequence 0 at frame 0.
    Loaded l;
    l.model.SetSequence(5);
    EXPECT_FLOAT_EQ(l.Root().x, 10.0f);
}

TEST(StudioModel, RunLengthValuesAtEveryFrame)
{
    struct Case {
        float frame, x;
    } cases[] = {
        {0.0f, 10},  {1.0f, 20}, {0.5f, 15}, {2.0f, 20}, // past the record's valid values: its last valid value
        {2.5f, 20},                                      // f + 1 still inside the record
        {3.5f, 35},                          // f is the record's last frame: f + 1 is the next record's first value
        {4.0f, 50},  {5.0f, 50}, {9.0f, 50}, // the owner wrote a frame past the sequence: its last frame
        {-3.0f, 10},
    };
    for (const Case& c : cases) {
        Loaded l;
        l.record.frame = c.frame;
        EXPECT_NEAR(l.Root().x, c.x, 1e-4f) << c.frame;
    }
    Loaded l;
    l.record.frame = std::nanf("");
    EXPECT_NEAR(l.Root().x, 10, 1e-4f);
    // The child sits one unit along its parent.
    const Matrix3x4* b = l.model.PoseBones();
    EXPECT_NEAR(b[1].at(0, 3), 11, 1e-4f);
}

TEST(StudioModel, ControllersAndTheMouthMoveTheirBones)
{
    Loaded l;
    // A rotation controller from 0 to 360 given -90 stores 191 and answers 269.6.
    EXPECT_NEAR(l.model.SetController(0, -90), 269.647f, 1e-3f);
    EXPECT_EQ(l.record.controller[0], 191);
    EXPECT_NEAR(l.model.SetController(1, 5), 10.0f * 127 / 255, 1e-4f);
    EXPECT_EQ(l.record.controller[1], 127);
    EXPECT_EQ(l.model.SetController(1, 50), 10.0f); // clamped to 255
    EXPECT_EQ(l.model.SetController(2, 3), 3.0f);   // no controller of that index: unchanged
    EXPECT_EQ(l.model.SetController(4, 3), 3.0f);   // the mouth is set through SetMouth
    EXPECT_EQ(l.record.controller[2], 0);
    EXPECT_NEAR(l.model.SetMouth(4), 4.0f, 1e-4f);
    EXPECT_EQ(l.model.mouth, 32);

    // The pose: the wrap flag turns 64 steps into 90 degrees; the sliding controller
    // shares its range; the mouth is half of 0..8.
    l.record.controller[0] = 64;
    l.record.controller[1] = 255;
    const Matrix3x4* b = l.model.PoseBones();
    EXPECT_NEAR(b[0].at(1, 0), 1.0f, 1e-4f); // x turned onto y
    EXPECT_NEAR(b[0].at(1, 3), 10.0f, 1e-4f);
    EXPECT_NEAR(b[0].at(2, 3), 4.0f, 1e-4f);
    // Without the wrap a turn controller spreads 0..255 over its range: 255 is 360.
    StudioModelSpec spec = Probe();
    spec.controllers[0].type = 32;
    Loaded plain(spec);
    plain.record.controller[0] = 255;
    EXPECT_NEAR(plain.model.PoseBones()[0].at(0, 0), 1.0f, 1e-4f);
}

TEST(StudioModel, TwoAndFourBlends)
{
    struct Case {
        int sequence;
        BYTE b0, b1;
        float x;
    } cases[] = {
        {1, 0, 0, 0},
        {1, 255, 0, 100},
        {1, 51, 0, 20},
        {2, 0, 0, 0},
        {2, 255, 0, 100},
        {2, 0, 255, 200},
        {2, 255, 255, 300},
        {2, 51, 102, 20 + (220 - 20) * 0.4f}, // pairs mixed by the first, then the two by the second
    };
    for (const Case& c : cases) {
        Loaded l;
        l.record.sequence = c.sequence;
        l.record.blending[0] = c.b0;
        l.record.blending[1] = c.b1;
        EXPECT_NEAR(l.Root().x, c.x, 1e-3f) << c.sequence << " " << int(c.b0) << " " << int(c.b1);
    }
    // The blend setting follows the sequence's blend type; a sequence without one keeps
    // the value.
    Loaded l;
    l.record.sequence = 1;
    EXPECT_NEAR(l.model.SetBlending(0, 45), 90.0f * 127 / 255, 1e-3f);
    EXPECT_EQ(l.record.blending[0], 127);
    EXPECT_EQ(l.model.SetBlending(1, 45), 45.0f);
    l.record.sequence = 0;
    EXPECT_EQ(l.model.SetBlending(0, 45), 45.0f);
}

TEST(StudioModel, TheMotionBoneLeavesItsMovementToTheOwner)
{
    Loaded l;
    l.record.sequence = 3;
    const Vec3 p = l.Root();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 5.0f);
    EXPECT_EQ(p.z, 0.0f);
}

TEST(StudioModel, SkinsAndBodyParts)
{
    Loaded l;
    EXPECT_EQ(l.model.SetSkin(1), 1);
    EXPECT_EQ(l.model.SetSkin(2), 1); // past the families: kept
    EXPECT_EQ(l.model.SetSkin(-1), 1);

    struct Case {
        int group, value, answer;
        LONG body;
    } cases[] = {
        {0, 1, 1, 1},  // body += base 1 x (1 - 0)
        {1, 2, 2, 5},  // base 2: body 1 + 2 x 2
        {1, 3, 2, 5},  // past the part's models: the current one, nothing changes
        {2, 0, -1, 5}, // a group equal to the count is refused
        {-1, 0, -1, 5}, {0, 0, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l.model.SetBodyGroup(c.group, c.value), c.answer) << c.group << " " << c.value;
        EXPECT_EQ(l.record.body, c.body) << c.group << " " << c.value;
    }
    EXPECT_EQ(l.model.GetBodyGroup(0), 0);
    EXPECT_EQ(l.model.GetBodyGroup(1), 2);
    // A body value the owner wrote below zero still picks a model of the part.
    l.record.body = -3;
    EXPECT_EQ(l.model.GetBodyGroup(1), 2);
}

TEST(StudioModel, ClonesShareTheImagesAndTheLastReleaseFreesThem)
{
    Loaded l;
    l.model.mouth = 20;
    l.model.AddChild(new CYNode("child"));
    std::unique_ptr<CYGraphicObject> copy(l.model.Clone());
    auto* clone = static_cast<CCModel*>(copy.get());
    ASSERT_TRUE(clone->IsKindOf(kGraphicStudioModel));
    EXPECT_EQ(clone->files.get(), l.model.files.get());
    EXPECT_EQ(clone->state, &l.record);
    EXPECT_EQ(clone->mouth, 0);
    EXPECT_EQ(l.model.mouth, 20);
    ASSERT_NE(clone->child, nullptr);
    EXPECT_NE(clone->child, l.model.child);
    EXPECT_STREQ(clone->path, "CModels\\probe.mdl");

    std::weak_ptr<const StudioModelFiles> images = l.model.files;
    l.model.Release();
    EXPECT_TRUE(l.model.Empty());
    EXPECT_EQ(l.model.child, nullptr);
    EXPECT_FALSE(images.expired());
    EXPECT_NEAR(clone->PoseBones()[0].at(0, 3), 10, 1e-4f);
    clone->Release();
    EXPECT_TRUE(images.expired());
    l.model.Release(); // a second release frees nothing twice
}

TEST(StudioModel, APickIsRecordedOnlyWhenNearer)
{
    Loaded l;
    CYNode node("TarvoModel");
    node.SetPosition(100, 0, 0);
    auto* model = static_cast<CCModel*>(l.model.Clone());
    node.AddChild(model);
    BoxBounds bounds = BoxBounds::Empty();
    node.UpdateBounds(Matrix4x4::Identity(), bounds);
    EXPECT_NEAR(bounds.min.x, 93, 1e-4f);
    EXPECT_NEAR(bounds.max.y, 10, 1e-4f);

    struct Case {
        const char* what;
        float nearest;
        bool visible;
        bool hit;
    } cases[] = {
        {"nothing nearer", 1e38f, true, true},
        {"a nearer hit kept", 0.1f, true, false},
        {"hidden", 1e38f, false, false},
    };
    for (const Case& c : cases) {
        model->visible = c.visible;
        TraceQuery q;
        q.queryType = TraceQuery::segment;
        q.start = {100, -50, 5};
        q.end = {100, 50, 5};
        q.nearest = c.nearest;
        node.Pick(q);
        EXPECT_EQ(q.hitNode == model, c.hit) << c.what;
        if (c.hit) EXPECT_NEAR(q.nearest, 0.4f, 1e-3f);
        else EXPECT_EQ(q.nearest, c.nearest) << c.what;
    }
    model->state = nullptr;
}

TEST(StudioModel, TheModelDataTheCreatureCodeReads)
{
    Loaded l;
    const StudioModelData d = l.model.Data();
    ASSERT_EQ(d.SequenceCount(), 5);
    StudioSequenceInfo s;
    ASSERT_TRUE(d.Sequence(0, s));
    EXPECT_STREQ(s.name, "runs");
    EXPECT_EQ(s.fps, 10.0f);
    EXPECT_EQ(s.flags, 1);
    EXPECT_EQ(s.activity, 3);
    EXPECT_EQ(s.activityWeight, 2);
    EXPECT_EQ(s.frameCount, 6);
    EXPECT_EQ(s.eventCount, 2);
    EXPECT_EQ(s.movement.y, 12.0f);
    EXPECT_EQ(s.boxMax.z, 9.0f);
    EXPECT_EQ(s.entryNode, 1);
    EXPECT_EQ(s.exitNode, 2);
    EXPECT_EQ(s.nodeFlags, 1);
    ASSERT_TRUE(d.Sequence(1, s));
    EXPECT_EQ(s.blendType[0], 8);
    EXPECT_EQ(s.blendEnd[0], 90.0f);
    EXPECT_FALSE(d.Sequence(5, s));
    EXPECT_FALSE(d.Sequence(-1, s));

    StudioEventInfo e;
    ASSERT_TRUE(d.Event(0, 0, e));
    EXPECT_EQ(e.frame, 2);
    EXPECT_EQ(e.event, 1004);
    EXPECT_STREQ(e.options, "step");
    EXPECT_FALSE(d.Event(0, 2, e));
    EXPECT_FALSE(d.Event(1, 0, e));

    StudioControllerInfo c;
    ASSERT_EQ(d.ControllerCount(), 3);
    ASSERT_TRUE(d.Controller(2, c));
    EXPECT_EQ(c.index, 4);
    EXPECT_EQ(c.end, 8.0f);
    StudioBodyPartInfo p;
    ASSERT_TRUE(d.BodyPart(1, p));
    EXPECT_EQ(p.modelCount, 3);
    EXPECT_EQ(p.base, 2);
    EXPECT_EQ(d.TransitionNodeCount(), 2);
    EXPECT_EQ(d.Transition(1, 0), 2);
    EXPECT_EQ(d.Transition(2, 0), 0);
    EXPECT_EQ(d.EyePosition().z, 5.0f);
    EXPECT_FALSE(CCModel().Data().Valid());
}

TEST(StudioModel, ABadOrMissingFileLeavesTheModelEmpty)
{
    Bytes bad = WriteStudioModel(Probe());
    bad[140] = 200; // more bones than the working arrays
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"CModels\\none.mdl", "unable to open CModels\\none.mdl\n\r\n"},
        {"CModels\\bad.mdl", "bad model file CModels\\bad.mdl\n\r\n"},
    };
    for (const Case& c : cases) {
        RecordingNotices notices;
        CYModelState record;
        CCModel model("m");
        RecordingStudioTextureSink sink;
        EXPECT_FALSE(model.Load(c.path, Opener({{"CModels\\bad.mdl", bad}}), sink));
        EXPECT_TRUE(model.Empty());
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].text, c.message);
        model.state = &record;
        record.frame = 2;
        model.Advance(0.1f);
        EXPECT_EQ(record.frame, 2.0f);
        EXPECT_EQ(model.SetSequence(3), 0);
        EXPECT_EQ(model.SetBodyGroup(0, 0), -1);
        Vec3 lo, hi;
        EXPECT_FALSE(model.GetSequenceBox(lo, hi));
    }
}

TEST(StudioModel, TheSearchesWalkChildrenFirst)
{
    CYNode root("root");
    auto* a = new CYNode("A");
    auto* b = new CYNode("b");
    auto* c = new CYNode("C");
    root.AddChild(a);
    root.AddChild(b);
    a->AddChild(c);
    EXPECT_EQ(CCModel::FindNodeByName(&root, "c"), c);
    EXPECT_EQ(CCModel::FindNodeByTag(&root, b->tag), b);
    EXPECT_EQ(CCModel::FindParentByName(&root, "C"), a);
    EXPECT_EQ(CCModel::FindNodeByName(&root, "none"), nullptr);
    EXPECT_EQ(CCModel::DetachNodeByName(&root, "a"), a);
    EXPECT_EQ(root.child, b);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(a->child, c);
    EXPECT_EQ(CCModel::DetachNode(&root, b), b);
    EXPECT_EQ(root.child, nullptr);
    EXPECT_EQ(CCModel::DetachNode(&root, c), nullptr);
    delete a;
    delete b;
}

TEST(StudioModel, AnAnimatedItemDrivesItsModelFromItsRecord)
{
    TempInstall install;
    RecordingNotices notices;
    const Bytes bytes = WriteStudioModel(Probe());
    install.Write("CModels/probe.mdl", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

    CYAnimatingItemObject item("probe", "probe.mdl"); // loads its model
    ASSERT_NE(item.graphic, nullptr);
    EXPECT_STREQ(item.graphic->name, "TarvoModel");
    CCModel* model = item.GetModel();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->name, "probe.mdl");
    EXPECT_STREQ(model->path, "CModels\\probe.mdl");
    EXPECT_EQ(model->state, item.entity);
    EXPECT_TRUE(notices.notices.empty());

    // The creature logic writes the record; the model reads it.
    item.entity->frame = 1;
    EXPECT_NEAR(model->PoseBones()[0].at(0, 3), 20, 1e-4f);

    std::unique_ptr<CYItemObject> copy(item.Clone());
    CCModel* cloned = static_cast<CYAnimatingItemObject*>(copy.get())->GetModel();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->state, copy->entity);
    EXPECT_EQ(cloned->files.get(), model->files.get());

    CYAnimatingItemObject missing("none", "none.mdl");
    ASSERT_NE(missing.GetModel(), nullptr);
    EXPECT_TRUE(missing.GetModel()->Empty());
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "unable to open CModels\\none.mdl\n\r\n");
}

// The writer against the layout, offsets written out by hand: the samples and the
// tests above rely on it.
TEST(StudioModelWriter, PutsEveryRecordWhereTheLayoutSays)
{
    StudioModelSpec m;
    m.name = "w";
    m.bones = {Bone("root", -1, 2.5f)};
    m.controllers = {{0, 32 | 0x8000, 0, 360, 0, 0}};
    m.sequences = {Sequence("s", 2, 15, {RootAt(9)})};
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {StudioTriangle("a")}}};
    m.skins = {{0}};
    const Bytes b = WriteStudioModel(m);
    const auto i32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                         static_cast<std::uint32_t>(b[at + 3]) << 24);
    };
    const auto f32 = [&](std::size_t at) {
        const std::int32_t v = i32(at);
        float f = 0;
        std::memcpy(&f, &v, 4);
        return f;
    };
    struct Field {
        const char* what;
        std::size_t at;
        std::int32_t value;
    } fields[] = {
        {"ident IDST", 0, 0x54534449},
        {"version", 4, 10},
        {"length", 72, static_cast<std::int32_t>(b.size())},
        {"bones", 140, 1},
        {"bone records after the header", 144, 244},
        {"controllers", 148, 1},
        {"controller record after the bone", 152, 244 + 112},
        {"sequences", 164, 1},
        {"sequence record after the controller", 168, 244 + 112 + 24},
        {"groups", 172, 1},
        {"group record after the sequence (no events)", 176, 244 + 112 + 24 + 176},
        {"textures", 180, 0},
        {"skin references", 192, 1},
        {"skin families", 196, 1},
        {"body parts", 204, 1},
        {"root parent", 244 + 32, -1},
        {"root's first channel without controller", 244 + 40, -1},
        {"controller type", 356 + 4, 32 | 0x8000},
        {"controller index", 356 + 20, 0},
        {"frames", 380 + 56, 2},
        {"blends", 380 + 120, 1},
        {"group 0", 380 + 156, 0},
    };
    for (const Field& f : fields) EXPECT_EQ(i32(f.at), f.value) << f.what;
    EXPECT_EQ(f32(244 + 64), 2.5f);   // position x default
    EXPECT_EQ(f32(356 + 12), 360.0f); // controller end
    EXPECT_EQ(f32(380 + 32), 15.0f);  // frames per second
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[380]), 2), std::string("s\0", 2));
    // Group 0's data offset is where the animation starts: the root's x channel points
    // 12 bytes on, past the one bone's record, to one record of one valid value 9 over
    // one frame.
    const std::int32_t anim = i32(380 + 124);
    EXPECT_EQ(i32(556 + 100), anim);
    EXPECT_EQ(b[std::size_t(anim)] | b[std::size_t(anim) + 1] << 8, 12);
    EXPECT_EQ(b[std::size_t(anim) + 12], 1);
    EXPECT_EQ(b[std::size_t(anim) + 13], 1);
    EXPECT_EQ(b[std::size_t(anim) + 14], 9);
}

} // namespace
