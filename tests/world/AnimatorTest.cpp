/*
 * Exercises keyframe playback from single tracks up to whole characters. The helpers build a small
 * model and fill animation slots by hand, so no pack file is needed. A test then picks a slot with
 * Play, usually names a successor with QueueNext, and calls Advance, which moves the time and
 * writes positions, rotations and scales into the bound nodes, where the test reads them back. The
 * global operator new is replaced for the whole program, so that one test can count what Advance
 * allocates.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "objects/BaseObject.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"

// Counts allocations on this thread while armed, to show that a frame allocates
// nothing.
namespace {
// Both are thread_local, so allocations by other threads neither disturb the count nor race on it.
thread_local bool g_countAllocations = false;
thread_local int g_allocations = 0;
} // namespace

// Out of line, so that the compiler does not pair an inlined malloc with a delete.
__attribute__((noinline)) void* operator new(std::size_t n)
{
    if (g_countAllocations) ++g_allocations;
    // malloc(0) may return null, which would be taken for a full heap and throw, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete have to hand it to
// free.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A model of n bones, all children of the model node, bone i with boneIndex i.
CYModelNode* MakeModel(int n)
{
    // The node is returned as a plain pointer, which the callers hand straight to SetGraphic.
    auto* model = new CYModelNode("model");
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Bone%d", i);
        auto* bone = new CYNode(name);
        // The index equals the position in model->bones, and boneCount below must match the size
        // of that list. Tests rely on both, and on the names Bone0, Bone1 and so on.
        bone->boneIndex = i;
        model->AddChild(bone);
        model->bones.push_back(bone);
    }
    model->boneCount = n;
    return model;
}

// Keys are stored in the order given and are not sorted here, so list them by rising time.
std::shared_ptr<CYKeyTrack> VectorTrack(std::initializer_list<std::pair<DWORD, Vec3>> keys)
{
    auto t = std::make_shared<CYKeyTrack>();
    // Sizes the arrays first, because the loop below writes by index and adds no elements.
    t->InitVector(static_cast<int>(keys.size()));
    int i = 0;
    for (const auto& [time, value] : keys) {
        t->keyTimes[static_cast<size_t>(i)] = time;
        t->vectors[static_cast<size_t>(i)] = value;
        ++i;
    }
    return t;
}

std::shared_ptr<CYKeyTrack> RotationTrack(std::initializer_list<std::pair<DWORD, QuatWXYZ>> keys)
{
    auto t = std::make_shared<CYKeyTrack>();
    // The counterpart of InitVector: the values go to rotations instead of vectors.
    t->InitRotation(static_cast<int>(keys.size()));
    int i = 0;
    for (const auto& [time, value] : keys) {
        t->keyTimes[static_cast<size_t>(i)] = time;
        t->rotations[static_cast<size_t>(i)] = value;
        ++i;
    }
    return t;
}

// An animation of the given length over one channel per listed track pair.
void SetAnimation(CYAnimation& a, const char* name, DWORD length, std::vector<CYAnimChannel> channels,
                  LONG pingPong = 0)
{
    // Length is set by hand and is independent of the key times: one test has its last key at 10
    // in an animation of length 20. A pingPong other than 0 makes the animation bounce at its ends
    // instead of wrapping.
    a.SetName(name);
    a.length = length;
    a.pingPong = pingPong;
    // The channel list dies when this function returns, so this depends on SetKeys taking copies.
    a.SetKeys(static_cast<int>(channels.size()), channels.data());
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        object.SetGraphic(MakeModel(2));
        model = static_cast<CYModelNode*>(object.graphic);
        // Two bone slots and five animation slots: valid animation indexes are 0 to 4, which the
        // tests of refused indexes count on.
        animator.Init(&object, model, 2, 5);
    }
    CYNode* Bone(int i) const { return model->bones[static_cast<size_t>(i)]; }

    CYObject object{"template"};
    CYModelNode* model = nullptr;
    // Declared after object, so it is destroyed first.
    CYAnimator animator;
};

} // namespace

TEST(KeyTrackTest, FindKeysBracketsTheTimeAndWraps)
{
    auto three = VectorTrack({{0, {}}, {10, {}}, {20, {}}});
    auto one = VectorTrack({{5, {}}});
    CYKeyTrack none;
    // The pair satisfies before < time <= after, so exactly 10 still gives keys 0 and 1. At 25 no
    // key lies ahead and at 0 none lies behind, so both wrap to last and first, 2 and 0. A single
    // key is both neighbours, and an empty track gives -1 twice.
    struct Case {
        const CYKeyTrack* track;
        float time;
        int before, after;
    } cases[] = {
        {three.get(), 5, 0, 1},  {three.get(), 10, 0, 1}, {three.get(), 10.5f, 1, 2},
        {three.get(), 25, 2, 0}, {three.get(), -1, 2, 0}, {three.get(), 0, 2, 0},
        {one.get(), 3, 0, 0},    {one.get(), 9, 0, 0},    {&none, 4, -1, -1},
    };
    for (const Case& c : cases) {
        // 99 is no expected result, so an output left unwritten fails the check.
        int before = 99, after = 99;
        c.track->FindKeys(c.time, before, after);
        EXPECT_EQ(before, c.before) << c.time;
        EXPECT_EQ(after, c.after) << c.time;
    }
    EXPECT_EQ(three->GetKeyTime(2), 20u);
    // An index past the last key reads as time 0.
    EXPECT_EQ(three->GetKeyTime(3), 0u);
}

TEST(AnimationTest, NamesAreCutAndChannelsCopied)
{
    CYAnimation a;
    a.SetName("ANI_A_NAME_LONGER_THAN_TWENTY_NINE");
    // 29 characters are kept, so "_NINE" is dropped.
    EXPECT_STREQ(a.GetName(), "ANI_A_NAME_LONGER_THAN_TWENTY");
    CYNode node("Bip01_Head");
    node.boneIndex = 1;
    CYAnimChannel channel;
    channel.node = &node;
    a.SetKeys(1, &channel);
    EXPECT_EQ(a.channelCount, 1);
    ASSERT_NE(a.GetChannel(0), nullptr);
    EXPECT_EQ(a.GetChannel(1), nullptr);
    // The lookup ignores case and returns the channel's index.
    EXPECT_EQ(a.FindChannel("bip01_head"), 0);
    EXPECT_EQ(a.FindChannel("Bip01_Spine"), kNoChannel);
}

// The time after one step, for the end rules of both kinds of animation.
TEST_F(AnimatorTest, AdvanceLoopsBouncesClampsAndWraps)
{
    SetAnimation(animator.animations[0], "loop", 30, {});
    SetAnimation(animator.animations[1], "bounce", 30, {}, 1);
    SetAnimation(animator.animations[2], "other", 40, {});
    // The step is speed * dt in animation units. From 29, 3 units reach 32: wrapping gives 32 - 30
    // = 2, bouncing 30 - 2 = 28, and a switch starts at 0 without the overshoot. The long step is
    // 1001 units, and 1001 - 33 * 30 = 11.
    struct Case {
        const char* what;
        int index, queued;
        bool loop;
        float speed, start, dt;
        float time;
        int direction, current;
        bool ended;
    } cases[] = {
        {"wraps at the end", 0, 0, true, 10, 29, 0.3f, 2, 0, 0, true},
        {"one unit per tenth", 0, 0, true, 10, 4, 0.1f, 5, 0, 0, false},
        {"a long step wraps by division", 0, 0, true, 10, 0, 100.1f, 11, 0, 0, true},
        {"stops at the end", 0, 0, false, 10, 29, 0.3f, 30, 0, 0, true},
        {"bounces back", 1, 1, true, 10, 29, 0.3f, 28, 1, 1, true},
        {"switches to the queued", 0, 2, true, 10, 29, 0.3f, 0, 0, 2, true},
        {"backwards wraps", 0, 0, true, -10, 1, 0.3f, 28, 0, 0, true},
        {"backwards stops at 0", 0, 0, false, -10, 1, 0.3f, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        animator.speed = c.speed;
        animator.Play(c.index, 0, 0);
        // Written after Play, so that the start of the case stands whatever Play sets.
        animator.time = c.start;
        animator.QueueNext(c.queued);
        c.loop ? animator.SetLoop() : animator.ClearLoop();
        EXPECT_EQ(animator.Advance(c.dt), c.ended) << c.what;
        EXPECT_NEAR(animator.time, c.time, 1e-3) << c.what;
        EXPECT_EQ(animator.direction, c.direction) << c.what;
        EXPECT_EQ(animator.current, c.current) << c.what;
    }
    // The switch starts the queued animation with a blend of 0.05 s (0.5 units at
    // speed 10), of which this step used 0.2.
    animator.speed = 10;
    animator.Play(0, 0, 0);
    animator.time = 29.9f;
    animator.QueueNext(2);
    EXPECT_TRUE(animator.Advance(0.02f));
    EXPECT_FLOAT_EQ(animator.length, 40);
    EXPECT_NEAR(animator.blendRemaining, 0.3f, 1e-5);
    // The end is reported only by the step that reaches it; a step of zero reports nothing.
    EXPECT_FALSE(animator.Advance(0));
}

TEST_F(AnimatorTest, BouncingBackPastTheStartTurnsForwardAgain)
{
    SetAnimation(animator.animations[1], "bounce", 30, {}, 1);
    animator.Play(1, 0, 0);
    animator.QueueNext(1);
    // Direction 1 runs back: 2 - 3 = -1 is mirrored at the start to 1, and the direction returns
    // to 0.
    animator.direction = 1;
    animator.time = 2;
    EXPECT_TRUE(animator.Advance(0.3f));
    EXPECT_NEAR(animator.time, 1, 1e-4);
    EXPECT_EQ(animator.direction, 0);
}

TEST_F(AnimatorTest, AnEmptyAnimationStaysAtTheStartEvenWhenLooping)
{
    SetAnimation(animator.animations[3], "empty", 0, {});
    animator.Play(3, 0, 0);
    animator.QueueNext(3);
    animator.SetLoop();
    EXPECT_TRUE(animator.Advance(0.1f));
    EXPECT_EQ(animator.time, 0);
    // A step of 50 units over length 0 must not reach a wrap by division, which would have nothing
    // to divide by.
    EXPECT_TRUE(animator.Advance(5.0f));
    EXPECT_EQ(animator.time, 0);
}

// Each step moves the value towards the next key by h / (h + B + d).
TEST_F(AnimatorTest, ChannelsMoveTowardsTheNextKeyByTheirShareOfTheStep)
{
    // Half of 90 degrees goes into the quaternion: w = cos 45 and z = sin 45, both the root of
    // 0.5.
    const QuatWXYZ quarterZ{std::sqrt(0.5f), 0, 0, std::sqrt(0.5f)};
    CYAnimChannel walk;
    walk.node = Bone(0);
    walk.positionTrack = VectorTrack({{0, {0, 0, 0}}, {10, {10, 0, 0}}});
    walk.rotationTrack = RotationTrack({{0, {}}, {10, quarterZ}});
    CYAnimChannel held; // one key: reached at once without a blend
    held.node = Bone(1);
    held.positionTrack = VectorTrack({{0, {4, 0, 0}}});
    held.scaleTrack = std::make_shared<CYKeyTrack>(); // no keys: drives nothing
    held.scaleTrack->InitVector(0);
    SetAnimation(animator.animations[0], "walk", 20, {walk, held});
    animator.SetLoop();

    struct Case {
        float blend; // seconds
        float x;     // bone 0 after one step of 1 unit
        float heldX; // bone 1 after that step
    } cases[] = {
        {0, 1.0f, 4.0f},                     // 1 / (1 + 0 + 9) of 10
        {0.05f, 10.0f / 10.5f, 4.0f / 1.5f}, // B = 0.5: 1 / (1 + 0.5 + 9), one key 1 / 1.5
    };
    for (const Case& c : cases) {
        Bone(0)->SetPosition(0, 0, 0);
        Bone(1)->SetScale(2, 2, 2);
        // Bone 1 still stands at 4 from the first case, yet the second expects 4 / 1.5, a share
        // measured from 0. The blend therefore starts from the slot states reset here, not from
        // the node.
        animator.Bind(&object, model, 2); // fresh slot states
        animator.Play(0, 0, c.blend);
        animator.QueueNext(0);
        EXPECT_FALSE(animator.Advance(0.1f));
        EXPECT_NEAR(Bone(0)->GetTransform().position.x, c.x, 1e-4) << c.blend;
        EXPECT_NEAR(Bone(1)->GetTransform().position.x, c.heldX, 1e-4) << c.blend;
        EXPECT_EQ(Bone(1)->GetTransform().scale.x, 2.0f);
        EXPECT_EQ(animator.blendRemaining, 0);
    }
    // The rotation went a tenth of the way to the quarter turn about z.
    const QuatWXYZ r = Bone(0)->GetTransform().rotation;
    // The turn is about z alone, so w and z give the whole angle. It comes from the last case,
    // with B = 0.5, hence the share 1 / 10.5.
    const float angle = 2 * std::atan2(r.z, r.w);
    EXPECT_NEAR(angle, (kPi / 2) / 10.5f, 1e-3);
}

TEST_F(AnimatorTest, DisabledSlotsAndChannelsOutsideTheSlotsAreNotDriven)
{
    CYNode stray("stray");
    // The model has two bone slots, so index 200 has none and the channel must be passed over.
    stray.boneIndex = 200;
    CYAnimChannel a, b;
    a.node = Bone(1);
    a.positionTrack = VectorTrack({{0, {5, 5, 5}}});
    b.node = &stray;
    b.positionTrack = VectorTrack({{0, {5, 5, 5}}});
    SetAnimation(animator.animations[0], "a", 10, {a, b});
    animator.Play(0, 0, 0);
    animator.QueueNext(0);
    // The bone is called Bone1; the name is matched without regard to case.
    animator.SetSlotDisabledByName("BONE1", true);
    animator.Advance(0.1f);
    EXPECT_EQ(Bone(1)->GetTransform().position.x, 0);
    EXPECT_EQ(stray.GetTransform().position.x, 0);
    animator.Play(0, 0, 0); // re-enables every slot
    animator.Advance(0.1f);
    EXPECT_EQ(Bone(1)->GetTransform().position.x, 5);
}

TEST_F(AnimatorTest, IndexesOutsideTheSlotsAreRefused)
{
    EXPECT_EQ(animator.AddAnimation("ANI_X", 5, 0), -1);
    EXPECT_EQ(animator.AddAnimation("ANI_X", -2, 0), -1);
    // Index -1 appends at the next free slot, and the result here is the new count, not the slot.
    EXPECT_EQ(animator.AddAnimation("ANI_X", -1, 0), 1); // no pack open: an empty slot 0
    EXPECT_EQ(animator.GetAnimationCount(), 1);
    EXPECT_STREQ(animator.animations[0].GetName(), "ANI_X.ani");
    SetAnimation(animator.animations[1], "b", 10, {});
    animator.Play(1, 0, 0);
    // A refused Play returns 0 and leaves the current animation running.
    EXPECT_EQ(animator.Play(5, 0, 0), 0u);
    EXPECT_EQ(animator.Play(-1, 0, 0), 0u);
    EXPECT_EQ(animator.GetCurrent(), 1);
    // A queued index written past the slots is not switched to: the animation
    // wraps as if it were queued itself.
    animator.QueueNext(1);
    animator.queued = 9;
    animator.SetLoop();
    // One more unit gives 10.5, past the length 10, so 0.5 remains after the wrap.
    animator.time = 9.5f;
    EXPECT_TRUE(animator.Advance(0.1f));
    EXPECT_EQ(animator.GetCurrent(), 1);
    EXPECT_NEAR(animator.time, 0.5f, 1e-4);
    // Only the range is checked: slot 4 can be queued although nothing has been put in it. The two
    // refusals after it leave 4 queued.
    EXPECT_TRUE(animator.QueueNext(4));
    EXPECT_FALSE(animator.QueueNext(5));
    EXPECT_FALSE(animator.QueueNext(-1));
    EXPECT_EQ(animator.GetQueued(), 4);
    // One slot is counted so far, so four more fill all five.
    for (int i = 0; i < 4; ++i) animator.AddAnimation("ANI_Y", -1, 1);
    EXPECT_EQ(animator.AddAnimation("ANI_Z", -1, 0), -1); // full
}

// A second character copies the template's animator: its own records over the same
// tracks, driving the nodes of its own clone.
TEST_F(AnimatorTest, ACopyBoundToACloneDrivesTheCloneWithSharedTracks)
{
    CYAnimChannel ch;
    ch.node = Bone(1);
    ch.positionTrack = VectorTrack({{0, {0, 0, 0}}, {10, {10, 0, 0}}});
    SetAnimation(animator.animations[2], "walk", 20, {ch});
    animator.speed = 20;

    CYObject second("second");
    second.SetGraphic(model->Clone());
    auto* clone = static_cast<CYModelNode*>(second.graphic);
    CYAnimator copy(animator);
    // Binding moves the copied channels to the nodes of the clone. The tracks are shared pointers
    // and stay common to both animators, so changing a key would change both.
    copy.Bind(&second, clone, 2);
    EXPECT_EQ(copy.boundObject, &second);
    EXPECT_EQ(copy.speed, 20);
    EXPECT_EQ(copy.current, -1);
    ASSERT_EQ(copy.animations.size(), 5u);
    const CYAnimChannel* own = copy.animations[2].GetChannel(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->node, clone->bones[1]);
    EXPECT_EQ(own->positionTrack.get(), ch.positionTrack.get());
    EXPECT_EQ(animator.animations[2].GetChannel(0)->node, Bone(1)); // the template keeps its own

    copy.Play(2, 0, 0);
    copy.QueueNext(2);
    copy.Advance(0.05f);
    // 0.05 s at speed 20 is 1 unit, a tenth of the way to the key at 10.
    EXPECT_NEAR(clone->bones[1]->GetTransform().position.x, 1.0f, 1e-4);
    EXPECT_EQ(Bone(1)->GetTransform().position.x, 0);

    // A node that is not in the new tree leaves its channel without a node.
    CYObject third("third");
    third.SetGraphic(MakeModel(2));
    CYAnimator other(animator);
    other.Bind(&third, third.graphic, 2);
    // This model has the same bone names and indexes as the template's, so the null shows that
    // Bind matches by neither.
    EXPECT_EQ(other.animations[2].GetChannel(0)->node, nullptr);
    other.Play(2, 0, 0);
    // Passes if the step runs through a channel without a node.
    other.Advance(0.1f);
}

TEST_F(AnimatorTest, AdvancingAllocatesNothing)
{
    CYAnimChannel ch;
    ch.node = Bone(0);
    ch.positionTrack = VectorTrack({{0, {0, 0, 0}}, {10, {10, 0, 0}}});
    ch.rotationTrack = RotationTrack({{0, {}}, {10, {0, 1, 0, 0}}});
    SetAnimation(animator.animations[0], "a", 10, {ch});
    SetAnimation(animator.animations[1], "b", 10, {ch});
    animator.Play(0, 0, 0.1f);
    animator.QueueNext(1);
    // Counting starts after the setup and stops before the checks, which may allocate themselves.
    // The first step is counted too, so Advance cannot put off reserving memory until then.
    g_allocations = 0;
    g_countAllocations = true;
    // Each step is 1.3 units, so the eighth reaches 10.4 and the switch to b falls within the
    // counted stretch.
    for (int i = 0; i < 50; ++i) animator.Advance(0.13f); // switches to b, then loops
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(animator.current, 1);
}

TEST(VectorOpsTest, DivideAndLengthSquared)
{
    Vec3 out;
    Vec3Divide(out, {2, 4, 6}, 2);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 2);
    EXPECT_EQ(out.z, 3);
    // 1 + 4 + 9 = 14, with no root taken; such small whole numbers are exact in float, so plain
    // equality holds.
    EXPECT_EQ(Vec3LengthSquared({1, 2, 3}), 14);
}
