#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "RecordingNotices.h"
#include "TempInstall.h"
#include "app/YStream.h"
#include "objects/BaseObject.h"
#include "world/AnimationPack.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes Raw(const std::string& s) { return Bytes(s.begin(), s.end()); }
const Bytes F0 = {0, 0, 0, 0};
const Bytes F1 = {0x00, 0x00, 0x80, 0x3F}; // 1.0
const Bytes F2 = {0x00, 0x00, 0x00, 0x40}; // 2.0
const Bytes F3 = {0x00, 0x00, 0x40, 0x40}; // 3.0
const Bytes FH = {0x00, 0x00, 0x00, 0x3F}; // 0.5
const Bytes FQ = {0x00, 0x00, 0x80, 0x3E}; // 0.25

const Bytes kMagic = Raw("smd 0520bin");
// One bone of a frame: position, then rotation about x, y, z.
Bytes BoneKey(const Bytes& px, const Bytes& rz) { return Cat({px, F0, F0, F0, F0, rz}); }

// Frame 0 at time 0 and frame 1 at time 10, two bones: bone 0 moves from x 0 to 2,
// bone 1 turns about z from 0 to 0.5.
const Bytes kTwoFrames =
    Cat({{1, 2, 2}, {0}, BoneKey(F0, F0), BoneKey(F0, F0), {10}, BoneKey(F2, F0), BoneKey(F1, FH)});

// The pack container: "PACK", a 16-bit count, 50-byte names with 32-bit offsets.
Bytes Pack(const std::vector<std::pair<std::string, Bytes>>& entries)
{
    Bytes out = Raw("PACK");
    out.push_back(static_cast<unsigned char>(entries.size()));
    out.push_back(0);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 54 * entries.size());
    for (const auto& [name, body] : entries) {
        Bytes field(50, 0);
        std::memcpy(field.data(), name.data(), name.size());
        out.insert(out.end(), field.begin(), field.end());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(offset >> (8 * i)));
        offset += static_cast<std::uint32_t>(body.size());
    }
    for (const auto& entry : entries) out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
}

class AnimationPackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* model = new CYModelNode("model");
        for (int i = 0; i < 2; ++i) {
            auto* bone = new CYNode(i == 0 ? "Bip01" : "Bip01_Head");
            bone->boneIndex = i;
            model->AddChild(bone);
            model->bones.push_back(bone);
        }
        model->boneCount = 2;
        object.SetGraphic(model);
        animator.Init(&object, model, 2, kAnimationSlotCount);
    }
    CYNode* Bone(int i) const { return static_cast<CYModelNode*>(object.graphic)->bones[static_cast<size_t>(i)]; }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& n : notices.notices) out.push_back(n.text);
        return out;
    }

    TempInstall install;
    RecordingNotices notices;
    CYObject object{"M1_CHARACTER"};
    CYAnimator animator;
};

} // namespace

TEST(AnimationSlotsTest, SixtyEightNamesInSlotOrder)
{
    EXPECT_STREQ(kAnimationSlotNames[ANI_IDLE1_1], "ANI_IDLE1_1");
    EXPECT_STREQ(kAnimationSlotNames[ANI_WALK1_1], "ANI_WALK1_1");
    EXPECT_STREQ(kAnimationSlotNames[ANI_HIUP1], "ANI_HIUP1");
    EXPECT_STREQ(kAnimationSlotNames[ANI_DANCE1_1], "ANI_DANCE1_1");
    EXPECT_STREQ(kAnimationSlotNames[ANI_ETC], "ANI_ETC");
    EXPECT_STREQ(kAnimationSlotNames[47], "ANI_KOREA_GREETING");
    EXPECT_STREQ(kAnimationSlotNames[kAnimationSlotCount - 1], "ANI_ANGELWING4");
    for (const char* name : kAnimationSlotNames) {
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::strncmp(name, "ANI_", 4), 0) << name;
    }
}

// One pack holding every kind of entry; the slots that have no entry stay empty
// without a message.
TEST_F(AnimationPackTest, FillsTheSlotsFromThePack)
{
    const Bytes idle = Cat({kMagic, {5}, kTwoFrames, {0xFF}});
    // Tag 9 and a tag with a payload (a word) before the chunks; the second chunk
    // (one frame at time -2, three channels: one past the model's bones) replaces
    // the first.
    const Bytes walk = Cat({kMagic,
                            {9},
                            kTwoFrames,
                            {1, 'B', 'o', 0, 1, 1, 3},
                            {0xFE},
                            BoneKey(F3, F0),
                            BoneKey(F0, FQ),
                            BoneKey(F1, F0),
                            {0xFF}});
    const Bytes etc = Cat({kMagic, {9}, kTwoFrames, {0xFF}});
    const Bytes jump = Cat({kMagic, {5, 1, 0, 2}, {0xFF}});                       // no frames
    const Bytes run = Cat({Raw("smd 0521bin"), {0xFF}});                          // wrong magic
    const Bytes sit = Cat({kMagic, {5, 2}, kTwoFrames, {0xFF}});                  // chunk type 2
    const Bytes jump2 = Cat({kMagic, {5}, kTwoFrames});                           // no end tag: runs on
    const Bytes sleep = Cat({kMagic, {5, 1, 1, 101}, {0xFF}});                    // more than 100 bones
    const Bytes swim = Cat({kMagic, {5, 1, 1, 0xFF}, {0xFF}});                    // negative bone count
    const Bytes hiup = Cat({kMagic, {5, 1, 3, 2}, {0}, BoneKey(F0, F0), {0xFF}}); // frames past the entry
    install.Write("M1_CHARACTER/M1_CHARACTER.ani", Pack({{"ani_idle1_1.ani", idle},
                                                         {"ANI_Walk1_1.ani", walk},
                                                         {"ani_etc.ani", etc},
                                                         {"ani_jump1.ani", jump},
                                                         {"ani_run1_1.ani", run},
                                                         {"ani_sit1_1.ani", sit},
                                                         {"ani_jump2.ani", jump2},
                                                         {"ani_sleep1.ani", sleep},
                                                         {"ani_swim1.ani", swim},
                                                         {"ani_hiup1.ani", hiup}}));

    LoadCharacterAnimations(animator, "M1_CHARACTER");

    // Slot order: run 5, sit 7, jump2 10, sleep 11, swim 12, hiup 13.
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Invalid SMD File\r\n", "File Error SMD!!\r\n", "File Error SMD!!\r\n",
                                        "File Error SMD!!\r\n", "File Error SMD!!\r\n", "File Error SMD!!\r\n"}));
    EXPECT_EQ(animator.GetAnimationCount(), 0); // slots given by number do not count
    EXPECT_FALSE(g_sharedStream.IsOpen());

    const CYAnimation& a = animator.animations[ANI_IDLE1_1];
    EXPECT_STREQ(a.GetName(), "ANI_IDLE1_1.ani");
    EXPECT_EQ(a.GetLength(), 2u);
    ASSERT_EQ(a.channelCount, 2);
    const CYAnimChannel& head = a.channels[1];
    EXPECT_EQ(head.node, Bone(1));
    EXPECT_EQ(head.scaleTrack, nullptr);
    ASSERT_EQ(head.rotationTrack->keyCount, 2);
    EXPECT_EQ(head.rotationTrack->GetKeyTime(1), 10u);
    QuatWXYZ expected;
    RotationXYZToQuaternion(0, 0, 0.5f, expected);
    const QuatWXYZ& got = head.rotationTrack->rotations[1];
    EXPECT_FLOAT_EQ(got.w, expected.w);
    EXPECT_FLOAT_EQ(got.z, expected.z);
    EXPECT_EQ(head.positionTrack->vectors[1].x, 1.0f);
    EXPECT_EQ(a.channels[0].positionTrack->vectors[1].x, 2.0f);

    const CYAnimation& w = animator.animations[ANI_WALK1_1];
    EXPECT_EQ(w.GetLength(), 1u);
    ASSERT_EQ(w.channelCount, 3);
    EXPECT_EQ(w.channels[2].node, nullptr); // past the model's bones: drives nothing
    EXPECT_EQ(w.channels[0].positionTrack->keyCount, 1);
    EXPECT_EQ(w.channels[0].positionTrack->GetKeyTime(0), 0xFFFFFFFEu);
    EXPECT_EQ(w.channels[0].positionTrack->vectors[0].x, 3.0f);

    EXPECT_EQ(animator.animations[ANI_ETC].channelCount, 2);
    EXPECT_EQ(animator.animations[ANI_JUMP1].GetLength(), 0u);
    EXPECT_EQ(animator.animations[ANI_JUMP1].channelCount, 2);
    EXPECT_EQ(animator.animations[ANI_JUMP1].channels[0].rotationTrack->keyCount, 0);
    EXPECT_EQ(animator.animations[ANI_RUN1_1].channelCount, 0);
    // A bad chunk keeps what was read before it: here the first chunk.
    EXPECT_EQ(animator.animations[ANI_JUMP2].channelCount, 2);
    EXPECT_EQ(animator.animations[ANI_SLEEP1].channelCount, 0);
    EXPECT_EQ(animator.animations[ANI_HIUP1].channelCount, 0);
    EXPECT_EQ(animator.animations[ANI_DANCE1_1].channelCount, 0);

    // The loaded idle drives the bones: a tenth of the way to the second key.
    animator.Play(ANI_IDLE1_1, 0, 0);
    animator.QueueNext(ANI_IDLE1_1);
    animator.SetLoop();
    animator.Advance(0.1f);
    EXPECT_NEAR(Bone(0)->GetTransform().position.x, 0.2f, 1e-5);
    // An empty animation plays without moving anything.
    animator.Play(ANI_JUMP1, 0, 0);
    animator.QueueNext(ANI_JUMP1);
    EXPECT_TRUE(animator.Advance(0.1f));
    EXPECT_EQ(animator.time, 0);
}

TEST_F(AnimationPackTest, AMissingPackLeavesEverySlotEmptyWithoutAMessage)
{
    LoadCharacterAnimations(animator, "F1_CHARACTER");
    EXPECT_TRUE(notices.notices.empty());
    for (const CYAnimation& a : animator.animations) EXPECT_EQ(a.channelCount, 0);
    EXPECT_STREQ(animator.animations[ANI_ETC].GetName(), "ANI_ETC.ani");
}
