#include "SampleCharacters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "SampleFiles.h"
#include "SampleSkin.h"
#include "SampleTextures.h"
#include "world/AnimationPack.h"

namespace sampledata {
namespace {

// Little-endian values in the order the formats give them.
struct Out {
    std::vector<std::uint8_t> b;
    Out& i8(int v)
    {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        return *this;
    }
    Out& i16(int v) { return i8(v).i8(v >> 8); }
    Out& i32(std::int32_t v) { return i16(v & 0xFFFF).i16((v >> 16) & 0xFFFF); }
    Out& f32(float f)
    {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return i32(static_cast<std::int32_t>(u));
    }
    Out& str(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
    Out& raw(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Out& tag(int t) { return i8(t); }
};

struct BoneDef {
    const char* name;
    int parent;
    float x, y, z; // position under the parent
};

// About twenty bones; "Bip01_Spine" comes before its parent "Bip01". Units are metres
// (a character stands about 1.8 tall), z up, facing -y.
const BoneDef kBones[] = {
    {"Bip01_Spine", 1, 0, 0, 0.1f},         {"Bip01", -1, 0, 0, 0.95f},           {"Bip01_Neck", 19, 0, 0, 0.25f},
    {"Bip01_Head", 2, 0, 0, 0.08f},         {"Bip01_L_UpperArm", 2, 0.2f, 0, 0},  {"Bip01_L_Forearm", 4, 0.28f, 0, 0},
    {"Bip01_L_Hand", 5, 0.25f, 0, 0},       {"Bip01_R_UpperArm", 2, -0.2f, 0, 0}, {"Bip01_R_Forearm", 7, -0.28f, 0, 0},
    {"Bip01_R_Hand", 8, -0.25f, 0, 0},      {"Bip01_R_Finger0", 9, -0.08f, 0, 0}, {"Bip01_L_Finger0", 6, 0.08f, 0, 0},
    {"Bip01_L_Thigh", 1, 0.1f, 0, -0.05f},  {"Bip01_L_Calf", 12, 0, 0, -0.42f},   {"Bip01_L_Foot", 13, 0, 0, -0.42f},
    {"Bip01_R_Thigh", 1, -0.1f, 0, -0.05f}, {"Bip01_R_Calf", 15, 0, 0, -0.42f},   {"Bip01_R_Foot", 16, 0, 0, -0.42f},
    {"Bip01_Ponytail", 3, 0, 0.1f, 0.15f},  {"Bip01_Spine1", 0, 0, 0, 0.2f},
};
constexpr int kBoneCount = static_cast<int>(sizeof kBones / sizeof kBones[0]);
// The tables above are in metres. The game draws every avatar at 0.18 of its model's
// size in a world whose unit is a centimetre (a walk is 135 units a second, a jump
// rises some 30, the collision column is 240 model units wide), so a metre of the
// model is 100 / 0.18 model units and the character stands about 180 units tall.
constexpr float kUnit = 100.0f / 0.18f;

enum Bone {
    kSpine = 0,
    kRoot = 1,
    kNeck = 2,
    kHead = 3,
    kLUpper = 4,
    kLFore = 5,
    kLHand = 6,
    kRUpper = 7,
    kRFore = 8,
    kRHand = 9,
    kRFinger = 10,
    kLFinger = 11,
    kLThigh = 12,
    kLCalf = 13,
    kLFoot = 14,
    kRThigh = 15,
    kRCalf = 16,
    kRFoot = 17,
    kPonytail = 18,
    kSpine1 = 19,
};

// A box on one bone, in that bone's space, and the band of its part's picture it shows
// (bands run top to bottom; see SampleSkin.h).
struct Block {
    int bone;
    float x0, y0, z0, x1, y1, z1;
    int band = 0;
};

// The tables face -y; the game turns an avatar by its heading about z and moves it
// along (cos, sin) of that heading, so a model must face +x. Everything is written
// turned a quarter turn about z: (x, y) becomes (-y, x). A turn of the tables about x
// becomes one about y, and one about y one about -x (each motion turns a bone about
// one axis only, so this is exact).
struct Turned {
    float x, y;
};
Turned Turn(float x, float y) { return {-y, x}; }
Block Turn(const Block& b) { return {b.bone, -b.y1, b.x0, b.z0, -b.y0, b.x1, b.z1, b.band}; }

struct Part {
    std::string name;       // the dress part
    std::string texture;    // the bone file's own picture of it
    bool frontOnly = false; // a plate whose picture shows on its front face alone
    std::vector<Block> blocks;
};

std::vector<Part> Parts(int gender)
{
    const float w = gender == 0 ? 1.0f : 0.85f; // the second character is slimmer
    const std::string p = gender == 0 ? "m_" : "f_";
    std::vector<Part> parts;
    parts.push_back({p + "body",
                     p + "body.jpg",
                     false,
                     {{kSpine1, -0.2f * w, -0.11f, 0, 0.2f * w, 0.11f, 0.25f, 0},
                      {kSpine, -0.16f * w, -0.1f, -0.12f, 0.16f * w, 0.1f, 0.2f, 1}}});
    // The head and the neck are bare skin; the face is a plate just in front of the
    // head, keyed round its features so the skin of any tone shows through.
    parts.push_back(
        {p + "head",
         p + "head.jpg",
         false,
         {{kHead, -0.1f, -0.11f, 0, 0.1f, 0.1f, 0.24f}, {kNeck, -0.045f, -0.05f, -0.02f, 0.045f, 0.04f, 0.09f}}});
    parts.push_back({p + "face", p + "face00.gif", true, {{kHead, -0.085f, -0.116f, 0.03f, 0.085f, -0.112f, 0.19f}}});
    parts.push_back({p + "arm",
                     p + "arm.jpg",
                     false,
                     {{kLUpper, 0, -0.05f, -0.05f, 0.28f, 0.05f, 0.05f, 0},
                      {kLFore, 0, -0.04f, -0.04f, 0.25f, 0.04f, 0.04f, 1},
                      {kLHand, 0, -0.03f, -0.04f, 0.08f, 0.03f, 0.04f, 2},
                      {kRUpper, -0.28f, -0.05f, -0.05f, 0, 0.05f, 0.05f, 0},
                      {kRFore, -0.25f, -0.04f, -0.04f, 0, 0.04f, 0.04f, 1},
                      {kRHand, -0.08f, -0.03f, -0.04f, 0, 0.03f, 0.04f, 2}}});
    parts.push_back({p + "leg",
                     p + "leg.jpg",
                     false,
                     {{kLThigh, -0.07f, -0.07f, -0.42f, 0.07f, 0.07f, 0, 0},
                      {kLCalf, -0.06f, -0.06f, -0.42f, 0.06f, 0.06f, 0, 1},
                      {kLFoot, -0.05f, -0.16f, -0.06f, 0.05f, 0.05f, 0, 2},
                      {kRThigh, -0.07f, -0.07f, -0.42f, 0.07f, 0.07f, 0, 0},
                      {kRCalf, -0.06f, -0.06f, -0.42f, 0.06f, 0.06f, 0, 1},
                      {kRFoot, -0.05f, -0.16f, -0.06f, 0.05f, 0.05f, 0, 2}}});
    // Hair: a crown over the head, a fringe above the brows, the sides over the ears and
    // the back; hers falls to the shoulders and ends in a ponytail.
    std::vector<Block> hair = {{kHead, -0.112f, -0.122f, 0.185f, 0.112f, 0.112f, 0.275f},
                               {kHead, -0.1f, -0.128f, 0.17f, 0.1f, -0.11f, 0.2f},
                               {kHead, -0.112f, -0.08f, 0.1f, -0.098f, 0.1f, 0.2f},
                               {kHead, 0.098f, -0.08f, 0.1f, 0.112f, 0.1f, 0.2f}};
    if (gender == 0) {
        hair.push_back({kHead, -0.11f, 0.095f, 0.06f, 0.11f, 0.112f, 0.2f});
    } else {
        hair.push_back({kHead, -0.118f, 0.06f, -0.12f, 0.118f, 0.13f, 0.25f});
        hair.push_back({kHead, -0.118f, -0.09f, -0.06f, -0.1f, 0.08f, 0.12f});
        hair.push_back({kHead, 0.1f, -0.09f, -0.06f, 0.118f, 0.08f, 0.12f});
        hair.push_back({kPonytail, -0.04f, 0, -0.2f, 0.04f, 0.06f, 0});
    }
    parts.push_back({p + "hair", p + "hair.jpg", false, hair});
    if (gender == 0) {
        parts.push_back({p + "hat",
                         p + "hat.jpg",
                         false,
                         {{kHead, -0.15f, -0.15f, 0.26f, 0.15f, 0.15f, 0.29f}, // the brim
                          {kHead, -0.115f, -0.115f, 0.26f, 0.115f, 0.115f, 0.36f}}});
    }
    return parts;
}

void Mesh(Out& o, const Part& part, int texture)
{
    // Eight corners per block, six face normals per block, twelve triangles per
    // block wound counter-clockwise seen from outside.
    static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    static const float kNormals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    const int n = static_cast<int>(part.blocks.size());
    o.tag(5).i8(6).str(part.name).i8(texture).i16(8 * n);
    for (const Block& table : part.blocks) {
        const Block b = Turn(table);
        for (int c = 0; c < 8; ++c) {
            o.i8(b.bone)
                .f32(kUnit * (c & 4 ? b.x1 : b.x0))
                .f32(kUnit * (c & 2 ? b.y1 : b.y0))
                .f32(kUnit * (c & 1 ? b.z1 : b.z0));
        }
    }
    o.i16(6 * n);
    for (const Block& b : part.blocks) {
        for (const auto& nv : kNormals) o.i8(b.bone).f32(nv[0]).f32(nv[1]).f32(nv[2]); // a turned box has the same six
    }
    o.i16(12 * n);
    const float bands = static_cast<float>(PartBands(part.name));
    for (int k = 0; k < n; ++k) {
        const Block& b = part.blocks[static_cast<size_t>(k)];
        // The renderer's v runs up the picture from its last row.
        const float top = 1.0f - static_cast<float>(b.band) / bands,
                    bottom = 1.0f - static_cast<float>(b.band + 1) / bands;
        for (int f = 0; f < 6; ++f) {
            const int* q = kFaces[f];
            static const int kTris[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto& tri : kTris) {
                for (int c = 0; c < 3; ++c) {
                    // The picture is laid on each side face across it and down its
                    // band from the top edge; the front face (+x once turned) reads
                    // left to right as seen from in front. Top and bottom take the
                    // band's first and last rows; a plate's other faces the keyed
                    // corner.
                    const int corner = q[tri[c]];
                    const float across = f < 2 ? (corner & 2 ? 1.0f : 0.0f) : (corner & 4 ? 1.0f : 0.0f);
                    float u = f == 0 ? 1.0f - across : f == 3 ? 1.0f - across : across;
                    float v = corner & 1 ? top : bottom;
                    if (f == 4) v = bottom + 0.02f;
                    if (f == 5) v = top - 0.02f;
                    if (part.frontOnly && f != 1) u = v = 0.01f;
                    o.i16(8 * k + corner).i16(6 * k + f).f32(u).f32(v);
                }
            }
        }
    }
}

void BoneKey(Out& o, int bone, float rx, float ry, float rz, float dz = 0)
{
    const BoneDef& d = kBones[bone];
    const Turned t = Turn(d.x, d.y);
    o.f32(kUnit * t.x).f32(kUnit * t.y).f32(kUnit * (d.z + dz)).f32(-ry).f32(rx).f32(rz);
}

// How far the upper arms turn down from the model's arms-out build (radians).
constexpr float kArmsDown = 1.35f;

// The pose of every bone at a phase of 0..1 for one kind of motion.
using Pose = std::function<void(int bone, float phase, float& rx, float& ry, float& rz, float& dz)>;

Pose MotionFor(int slot)
{
    const float twoPi = 6.2831855f;
    auto swing = [twoPi](float amplitude, float phase, float shift) {
        return amplitude * std::sin(twoPi * (phase + shift));
    };
    switch (slot) {
    case ANI_WALK1_1:
    case ANI_WALK1_2:
    case ANI_RUN1_1:
    case ANI_RUN1_2: {
        const float a = slot >= ANI_RUN1_1 ? 0.9f : 0.5f;
        return [=](int bone, float ph, float& rx, float&, float&, float& dz) {
            if (bone == kLThigh || bone == kRUpper) rx = swing(a, ph, 0);
            if (bone == kRThigh || bone == kLUpper) rx = swing(a, ph, 0.5f);
            if (bone == kLCalf) rx = std::max(0.0f, swing(a, ph, 0.25f));
            if (bone == kRCalf) rx = std::max(0.0f, swing(a, ph, 0.75f));
            if (bone == kRoot) dz = 0.03f * std::fabs(swing(1, ph, 0));
        };
    }
    case ANI_SIT1_1:
    case ANI_SIT1_2:
        return [](int bone, float, float& rx, float&, float&, float& dz) {
            if (bone == kLThigh || bone == kRThigh) rx = -1.5f;
            if (bone == kLCalf || bone == kRCalf) rx = 1.5f;
            if (bone == kRoot) dz = -0.45f;
        };
    case ANI_JUMP1:
    case ANI_JUMP2:
        return [](int bone, float ph, float& rx, float& ry, float&, float& dz) {
            if (bone == kRoot) dz = 0.6f * std::sin(3.1415927f * ph);
            if (bone == kLUpper) ry = -2.0f * std::sin(3.1415927f * ph);
            if (bone == kRUpper) ry = 2.0f * std::sin(3.1415927f * ph);
            if (bone == kLCalf || bone == kRCalf) rx = 0.6f * std::sin(3.1415927f * ph);
        };
    case ANI_SLEEP1:
        // Lying on the back: the whole body turned flat, down near the floor.
        return [](int bone, float, float& rx, float&, float&, float& dz) {
            if (bone == kRoot) {
                rx = -1.5707964f;
                dz = -0.8f;
            }
        };
    case ANI_DANCE1_1:
    case ANI_DANCE1_2:
    case ANI_DANCE1_3:
    case 26:
    case 27:
    case 28:
    case 46:
    case 50:
        return [=](int bone, float ph, float&, float& ry, float& rz, float&) {
            if (bone == kLUpper) ry = -1.3f - kArmsDown + swing(0.4f, ph, 0);
            if (bone == kRUpper) ry = 1.3f + kArmsDown + swing(0.4f, ph, 0.5f);
            if (bone == kSpine) ry = swing(0.3f, ph, 0);
            if (bone == kSpine1) rz = swing(0.4f, ph, 0.25f);
        };
    case 13:
    case 33:
    case 47:
        // A wave: the right arm up, the forearm swinging.
        return [=](int bone, float ph, float&, float& ry, float& rz, float&) {
            if (bone == kRUpper) ry = 2.6f;
            if (bone == kRFore) rz = swing(0.6f, ph * 2, 0);
        };
    case 14:
    case 15:
    case 18:
    case 19:
        // Laughing and joy: both arms up, a bounce.
        return [=](int bone, float ph, float&, float& ry, float&, float& dz) {
            if (bone == kLUpper) ry = -2.2f - swing(0.5f, ph * 2, 0);
            if (bone == kRUpper) ry = 2.2f + swing(0.5f, ph * 2, 0);
            if (bone == kRoot) dz = 0.08f * std::fabs(swing(1, ph * 2, 0));
        };
    case 16:
    case 17:
        // Crying: the head down, the hands to the face.
        return [=](int bone, float ph, float& rx, float&, float&, float&) {
            if (bone == kHead) rx = 0.5f + swing(0.1f, ph * 3, 0);
            if (bone == kSpine1) rx = 0.2f + swing(0.35f, ph * 3, 0); // sobbing
            if (bone == kLUpper || bone == kRUpper) rx = -1.2f;
            if (bone == kLFore || bone == kRFore) rx = -1.4f;
        };
    case 20:
    case 21:
    case 24:
    case 25:
        // Anger and cold: a shake.
        return [=](int bone, float ph, float&, float& ry, float&, float&) {
            if (bone == kSpine) ry = swing(0.15f, ph * 6, 0);
            if (bone == kLUpper) ry = -0.5f - swing(0.4f, ph * 6, 0);
            if (bone == kRUpper) ry = 0.5f + swing(0.4f, ph * 6, 0);
        };
    case 22:
    case 23:
        // Thanks: a bow.
        return [=](int bone, float ph, float& rx, float&, float&, float&) {
            if (bone == kSpine) rx = 0.7f * std::sin(3.1415927f * ph);
        };
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
        // Fishing: both arms forward on the rod; the cast swings it over, the pull leans back.
        return [=](int bone, float ph, float& rx, float&, float&, float&) {
            // Getting ready lifts the rod, the cast swings it over, waiting bobs it, the
            // pull tugs it.
            const float cast = slot == 36   ? 1.2f * std::sin(3.1415927f * ph)
                               : slot >= 40 ? swing(0.5f, ph * 2, 0)
                               : slot <= 35 ? 0.6f * ph
                                            : swing(0.4f, ph, 0);
            if (bone == kLUpper || bone == kRUpper) rx = -1.1f - cast;
            if (bone == kSpine) rx = slot >= 40 ? -0.2f - 0.1f * std::fabs(swing(1, ph * 2, 0)) : 0.0f;
        };
    default: {
        // Idle and the variations: a breathing sway, each slot its own amount.
        const float a = 0.03f + 0.004f * static_cast<float>(slot % 11);
        return [=](int bone, float ph, float& rx, float& ry, float&, float&) {
            if (bone == kSpine) ry = swing(a, ph, 0);
            if (bone == kHead) rx = swing(a, ph, 0.3f);
            if (bone == kLUpper || bone == kRUpper) rx = swing(a, ph, 0.5f);
        };
    }
    }
}

int FramesFor(int slot)
{
    switch (slot) {
    case ANI_WALK1_1:
    case ANI_WALK1_2: return 20;
    case ANI_RUN1_1:
    case ANI_RUN1_2: return 12;
    case ANI_JUMP1:
    case ANI_JUMP2: return 10;
    case ANI_SIT1_1:
    case ANI_SIT1_2: return 6;
    default: return 30;
    }
}

void AnimationChunk(Out& o, int frames, const Pose& pose, int tag)
{
    // The model is built with its arms out; every motion starts from arms down at the
    // sides, the poses above turning the upper arms from there.
    constexpr float kRest[2] = {kArmsDown, -kArmsDown};
    o.tag(tag).i8(1).i8(frames).i8(kBoneCount);
    for (int f = 0; f < frames; ++f) {
        o.i8(f); // frame times 0..F-1: one key-time unit a frame
        const float phase = static_cast<float>(f) / static_cast<float>(frames);
        for (int b = 0; b < kBoneCount; ++b) {
            float rx = 0, ry = 0, rz = 0, dz = 0;
            pose(b, phase, rx, ry, rz, dz);
            if (b == kLUpper) ry += kRest[0];
            if (b == kRUpper) ry += kRest[1];
            BoneKey(o, b, rx, ry, rz, dz);
        }
    }
}

std::string MixedCase(const std::string& name)
{
    // "ANI_WALK1_1" -> "Ani_Walk1_1": the pack reader looks names up without case.
    std::string out = name;
    bool start = true;
    for (char& c : out) {
        c = start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                  : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        start = c == '_';
    }
    return out;
}

const char* CharacterName(int gender) { return gender == 0 ? "M1_CHARACTER" : "F1_CHARACTER"; }

} // namespace

int CharacterBoneCount() { return kBoneCount; }

std::vector<std::uint8_t> CharacterBoneFile(int gender)
{
    Out o;
    o.raw("bone 0520bin");
    o.tag(5).i8(0).i8(kBoneCount);
    for (const BoneDef& d : kBones) o.i8(d.parent).str(d.name);
    o.tag(9).i8(10); // an empty chunk
    o.tag(5).i8(1).i8(kBoneCount);
    for (const BoneDef& d : kBones) {
        const Turned t = Turn(d.x, d.y);
        o.f32(kUnit * t.x).f32(kUnit * t.y).f32(kUnit * d.z).f32(0).f32(0).f32(0);
    }
    const std::vector<Part> parts = Parts(gender);
    o.tag(5).i8(5).i32(static_cast<std::int32_t>(parts.size()));
    for (const Part& p : parts) o.str(p.texture);
    for (size_t i = 0; i < parts.size(); ++i) Mesh(o, parts[i], static_cast<int>(i));
    o.tag(5).i8(8);
    for (int i = 0; i < 6; ++i) o.f32(1.0f);
    // A box on every bone that carries a block, around its blocks of every dress part:
    // together they are the body's bounds, which its pick box, name tag and balloon
    // are measured from.
    std::vector<Block> boxes;
    for (int bone = 0; bone < kBoneCount; ++bone) {
        Block box{bone, 1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
        for (const Part& p : parts) {
            for (const Block& b : p.blocks) {
                if (b.bone != bone) continue;
                box = {bone,
                       std::min(box.x0, b.x0),
                       std::min(box.y0, b.y0),
                       std::min(box.z0, b.z0),
                       std::max(box.x1, b.x1),
                       std::max(box.y1, b.y1),
                       std::max(box.z1, b.z1)};
            }
        }
        if (box.x0 < box.x1) boxes.push_back(Turn(box));
    }
    o.tag(5).i8(7).i8(static_cast<int>(boxes.size()));
    for (const Block& b : boxes) {
        o.i16(b.bone);
        for (float v : {b.x0, b.y0, b.z0, b.x1, b.y1, b.z1}) o.f32(kUnit * v);
    }
    o.tag(0xFF);
    return o.b;
}

std::vector<std::uint8_t> CharacterAnimationPack(int gender)
{
    (void)gender; // both characters share the skeleton and so the motions
    std::vector<Out> entries(kAnimationSlotCount);
    for (int slot = 0; slot < kAnimationSlotCount; ++slot) {
        Out& e = entries[static_cast<size_t>(slot)];
        e.raw("smd 0520bin");
        if (slot == ANI_ETC) {
            // Two chunks: the second replaces the first.
            AnimationChunk(e, 2, MotionFor(ANI_JUMP1), 5);
            AnimationChunk(e, FramesFor(slot), MotionFor(slot), 9);
        } else {
            AnimationChunk(e, FramesFor(slot), MotionFor(slot), 5);
        }
        e.tag(0xFF);
    }
    Out pack;
    pack.raw("PACK").i16(kAnimationSlotCount);
    std::int32_t offset = 6 + 54 * kAnimationSlotCount;
    for (int slot = 0; slot < kAnimationSlotCount; ++slot) {
        char field[50] = {};
        std::snprintf(field, sizeof field, "%s.ani", MixedCase(kAnimationSlotNames[slot]).c_str());
        pack.b.insert(pack.b.end(), field, field + 50);
        pack.i32(offset);
        offset += static_cast<std::int32_t>(entries[static_cast<size_t>(slot)].b.size());
    }
    for (const Out& e : entries) pack.b.insert(pack.b.end(), e.b.begin(), e.b.end());
    return pack.b;
}

bool WriteCharacterSample(const std::filesystem::path& folder, std::string* error)
{
    for (int gender = 0; gender < 2; ++gender) {
        const std::string name = CharacterName(gender);
        const auto bone = CharacterBoneFile(gender);
        const auto pack = CharacterAnimationPack(gender);
        if (!WriteBytes(folder / name / (name + ".bone"), bone.data(), bone.size(), error) ||
            !WriteBytes(folder / name / (name + ".ani"), pack.data(), pack.size(), error)) {
            return false;
        }
        for (const Part& p : Parts(gender)) {
            if (!WriteTexture(folder, name + "/Texture/" + p.texture, CharacterTexture(p.texture), error)) return false;
        }
    }
    // An object model file: the magic and two empty chunks.
    Out y;
    y.raw("yfile 0001bin").tag(5).i8(11).tag(9).i8(11).tag(0xFF);
    return WriteBytes(folder / "CModels" / "sample_object.y", y.b.data(), y.b.size(), error);
}

} // namespace sampledata
