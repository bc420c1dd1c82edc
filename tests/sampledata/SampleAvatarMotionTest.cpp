// The sample's body animations, read from the pack's bytes: the avatar rests with its
// arms down, and every action and gesture moves the body visibly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SampleCharacters.h"

namespace {

constexpr int kUpperArms[2] = {4, 7}; // the skeleton's left and right upper arm

struct Motion {
    int frames = 0, bones = 0;
    std::vector<float> keys; // frame-major, bone, then x y z and the three turns
    float Turn(int frame, int bone, int axis) const
    {
        return keys[static_cast<size_t>((frame * bones + bone) * 6 + 3 + axis)];
    }
};

// The first chunk of a slot's entry: "smd 0520bin", tag, 1, frames, bones, then per
// frame its time byte and six floats a bone.
Motion ReadSlot(const std::vector<std::uint8_t>& pack, int slot)
{
    const std::size_t directory = 6 + 54 * static_cast<std::size_t>(slot) + 50;
    std::int32_t offset = 0;
    std::memcpy(&offset, &pack.at(directory), 4);
    std::size_t at = static_cast<std::size_t>(offset) + 11 + 2;
    Motion m;
    m.frames = pack.at(at++);
    m.bones = pack.at(at++);
    for (int f = 0; f < m.frames; ++f) {
        ++at; // the frame's time
        for (int k = 0; k < m.bones * 6; ++k, at += 4) {
            float v = 0;
            std::memcpy(&v, &pack.at(at), 4);
            m.keys.push_back(v);
        }
    }
    return m;
}

// The largest change of any bone's turn over the animation.
float LargestTurnChange(const Motion& m)
{
    float largest = 0;
    for (int f = 1; f < m.frames; ++f)
        for (int b = 0; b < m.bones; ++b)
            for (int a = 0; a < 3; ++a) largest = std::max(largest, std::fabs(m.Turn(f, b, a) - m.Turn(0, b, a)));
    return largest;
}

TEST(SampleAvatarMotion, BothBodiesRestWithTheirArmsDown)
{
    for (int gender : {0, 1}) {
        const Motion idle = ReadSlot(sampledata::CharacterAnimationPack(gender), 0);
        for (int arm : kUpperArms)
            for (int f = 0; f < idle.frames; ++f) {
                float turn = 0;
                for (int a = 0; a < 3; ++a) turn = std::max(turn, std::fabs(idle.Turn(f, arm, a)));
                EXPECT_GT(turn, 1.0f) << "body " << gender << " arm " << arm << " frame " << f << " is held out";
            }
    }
}

TEST(SampleAvatarMotion, ActionsAndGesturesMoveVisibly)
{
    struct Slot {
        int slot;
        const char* what;
    };
    const Slot slots[] = {
        {3, "walk"},
        {5, "run"},
        {9, "jump"},
        {13, "wave"},
        {14, "laugh"},
        {16, "cry"},
        {18, "joy"},
        {20, "anger"},
        {22, "thanks"},
        {24, "cold"},
        {26, "dance in place"},
        {29, "dance"},
        {33, "welcome"},
        {34, "fishing: getting ready"},
        {36, "fishing: the cast"},
        {37, "fishing: waiting"},
        {41, "fishing: the pull"},
    };
    const std::vector<std::uint8_t> pack = sampledata::CharacterAnimationPack(0);
    for (const Slot& s : slots) EXPECT_GT(LargestTurnChange(ReadSlot(pack, s.slot)), 0.3f) << s.what;
    // Sitting is a pose of its own, apart from standing.
    const Motion idle = ReadSlot(pack, 0), sit = ReadSlot(pack, 7);
    float apart = 0;
    for (int b = 0; b < idle.bones; ++b)
        for (int a = 0; a < 3; ++a) apart = std::max(apart, std::fabs(sit.Turn(0, b, a) - idle.Turn(0, b, a)));
    EXPECT_GT(apart, 1.0f);
}

} // namespace
