// The sample installation's studio models: a butterfly with its own 8-bit textures,
// two sequences and a turning controller that wraps; a moth whose textures and two
// skins live in its "T.mdl" companion, with a second body part of two models; a crab
// whose walk is kept in its sequence-group file "01.mdl"; a locust textured by an
// image file from CModels\Textures\; a windmill whose sails turn by a sequence of two
// blends.
#include <cmath>
#include <utility>

#include "SampleStudioModels.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

constexpr float kCreaturesPi = 3.14159265f;

// Builds a body-part model corner by corner; meshes are kept per skin reference.
struct ModelBuilder {
    // vertices and vertexBones grow together, as do normals and normalBones: entry i of one
    // belongs to entry i of the other.
    StudioSubModelSpec sm;
    struct Corner {
        int v, n, s, t;
    };
    // Returns the new vertex's index for use in a Corner. Coordinates are in the bone's own space,
    // so a wing's root sits at y = 0 although its bone is moved out to 0.6.
    int Vertex(int bone, float x, float y, float z)
    {
        sm.vertices.push_back({x, y, z});
        sm.vertexBones.push_back(static_cast<std::uint8_t>(bone));
        return static_cast<int>(sm.vertices.size()) - 1;
    }
    // Scales the vector to length 1, so callers may pass any direction, but not a zero vector,
    // which would divide by zero.
    int Normal(int bone, float x, float y, float z)
    {
        const float l = std::sqrt(x * x + y * y + z * z);
        sm.normals.push_back({x / l, y / l, z / l});
        sm.normalBones.push_back(static_cast<std::uint8_t>(bone));
        return static_cast<int>(sm.normals.size()) - 1;
    }
    // Finds the mesh of a skin reference or appends an empty one. The result points into the
    // vector, so a later call that adds a mesh can leave it dangling; use it before asking for
    // another reference.
    StudioMeshSpec& Mesh(int skinRef)
    {
        for (StudioMeshSpec& m : sm.meshes)
            if (m.skinRef == skinRef) return m;
        sm.meshes.push_back(StudioMeshSpec{skinRef, {}});
        return sm.meshes.back();
    }
    // n > 0 strip, n < 0 fan.
    void Run(int skinRef, bool fan, std::initializer_list<Corner> corners)
    {
        StudioMeshSpec& m = Mesh(skinRef);
        const int n = static_cast<int>(corners.size());
        // The signed corner count comes first, then four numbers per corner: a fan of four corners
        // gives -4 and 16 values.
        m.commands.push_back(static_cast<std::int16_t>(fan ? -n : n));
        for (const Corner& c : corners) {
            for (int v : {c.v, c.n, c.s, c.t}) m.commands.push_back(static_cast<std::int16_t>(v));
        }
    }
    // A flat four-cornered panel seen from both sides: a, b, c, d go round it.
    void Panel(int skinRef, int bone, const std::array<std::array<float, 3>, 4>& p,
               const std::array<std::array<int, 2>, 4>& st)
    {
        int v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = Vertex(bone, p[std::size_t(i)][0], p[std::size_t(i)][1], p[std::size_t(i)][2]);
        // Both faces share the four vertices and differ in normal and direction. The first face
        // agrees with the upward normal when the corners run clockwise seen from +z, as the wings'
        // corners do.
        const int up = Normal(bone, 0, 0, 1), down = Normal(bone, 0, 0, -1);
        const auto c = [&](int i, int n) { return Corner{v[i], n, st[std::size_t(i)][0], st[std::size_t(i)][1]}; };
        Run(skinRef, true, {c(0, up), c(1, up), c(2, up), c(3, up)});
        Run(skinRef, true, {c(0, down), c(3, down), c(2, down), c(1, down)});
    }
    // A spindle along x from -length to +length, radius r, centred at (0, 0, z).
    void Spindle(int skinRef, int bone, float length, float r, float z, int tw, int th)
    {
        // Six vertices make the shape: two tips and a ring of four around the middle. Each tip
        // gets a fan of four triangles, whose last corner repeats ring[0] to close it. The two
        // fans go round the ring in opposite directions because they are seen from opposite ends.
        const int front = Vertex(bone, length, 0, z), back = Vertex(bone, -length, 0, z);
        const int ring[4] = {Vertex(bone, 0, r, z), Vertex(bone, 0, 0, z + r), Vertex(bone, 0, -r, z),
                             Vertex(bone, 0, 0, z - r)};
        const int nf = Normal(bone, 1, 0, 0), nb = Normal(bone, -1, 0, 0);
        const int nr[4] = {Normal(bone, 0, 1, 0), Normal(bone, 0, 0, 1), Normal(bone, 0, -1, 0),
                           Normal(bone, 0, 0, -1)};
        // The texture runs lengthwise from the back tip at s = 0 to the front tip at s = tw, with
        // the ring halfway.
        const int sMid = tw / 2, tm = th / 2;
        // Fans turn so that their triangles face outwards.
        Run(skinRef, true,
            {{front, nf, tw, tm},
             {ring[0], nr[0], sMid, 0},
             {ring[3], nr[3], sMid, tm},
             {ring[2], nr[2], sMid, th},
             {ring[1], nr[1], sMid, tm},
             {ring[0], nr[0], sMid, 0}});
        Run(skinRef, true,
            {{back, nb, 0, tm},
             {ring[0], nr[0], sMid, 0},
             {ring[1], nr[1], sMid, tm},
             {ring[2], nr[2], sMid, th},
             {ring[3], nr[3], sMid, tm},
             {ring[0], nr[0], sMid, 0}});
    }
};

// Turns one value per frame into a single run of whole steps. With a scale of 0.01, 0.3 radians is
// stored as 30. The scale must be the one Bone gives that channel, and the quotient must fit in 16
// bits.
StudioChannelSpec Frames(const std::vector<float>& values, float scale)
{
    StudioRunSpec run;
    for (float v : values) run.values.push_back(static_cast<std::int16_t>(std::lround(v / scale)));
    run.total = static_cast<int>(values.size());
    return {run};
}

std::vector<float> Wave(int frames, float amplitude, float offset = 0)
{
    std::vector<float> v;
    for (int f = 0; f < frames; ++f)
        v.push_back(offset +
                    amplitude * std::sin(2 * kCreaturesPi * static_cast<float>(f) / static_cast<float>(frames - 1)));
    return v;
}

constexpr float kAngleScale = 0.01f; // radians per stored step
constexpr float kMoveScale = 0.05f;

StudioBoneSpec Bone(const char* name, int parent, float x, float y, float z)
{
    StudioBoneSpec b;
    b.name = name;
    b.parent = parent;
    // Slots 0 to 2 are the position and 3 to 5 the rotations about x, y and z. The sequences'
    // channels and the controller slots use the same order.
    b.value = {x, y, z, 0, 0, 0};
    // These scales turn stored steps back into units and radians. Changing one here without
    // changing it in the Frames calls would change the size of the movements.
    b.scale = {kMoveScale, kMoveScale, kMoveScale, kAngleScale, kAngleScale, kAngleScale};
    return b;
}

// Paints a texture by calling pattern for each pixel, row by row. What pattern returns is an index
// into colours, so the list needs an entry for each index the pattern can give.
StudioTextureSpec Texture8(const char* name, int w, int h, const std::vector<std::uint32_t>& colours,
                           std::uint8_t (*pattern)(int x, int y, int w, int h))
{
    StudioTextureSpec t;
    t.name = name;
    t.width = w;
    t.height = h;
    // 256 entries of three bytes; those beyond the given colours stay black. More than 256 colours
    // would write past the end.
    t.palette.assign(768, 0);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Colours are written 0xRRGGBB: 0xF08820 is stored as F0, 88, 20.
        t.palette[3 * i] = static_cast<std::uint8_t>(colours[i] >> 16);
        t.palette[3 * i + 1] = static_cast<std::uint8_t>(colours[i] >> 8);
        t.palette[3 * i + 2] = static_cast<std::uint8_t>(colours[i]);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.pixels.push_back(pattern(x, y, w, h));
    return t;
}

// Wing colours: a dark border, the wing's colour and two pale spots.
std::uint8_t WingPattern(int x, int y, int w, int h)
{
    // The border is tested first, so a spot never breaks it on a small texture.
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0;
    // One spot of radius 2 per texture, two thirds along: at 24 by 12 its centre is (16, 6). Both
    // wings use the same texture, so each shows one.
    const int dx = x - w * 2 / 3, dy = y - h / 2;
    if (dx * dx + dy * dy <= 4) return 2;
    return 1;
}
// Bands two rows high: in a 4 by 4 texture rows 0 and 1 take colour 0, rows 2 and 3 colour 1.
std::uint8_t StripePattern(int, int y, int, int) { return static_cast<std::uint8_t>(y % 4 < 2 ? 0 : 1); }
// A checkerboard of squares two pixels wide.
std::uint8_t ShellPattern(int x, int y, int, int) { return static_cast<std::uint8_t>((x / 2 + y / 2) % 2); }

// Butterfly-shaped bones: a body and two wings on its sides; the body turns on
// controller 0 (wrapping), the wings flap about the body's long axis.
std::vector<StudioBoneSpec> WingedBones()
{
    // The order matters: the wings name bone 0 as their parent, and the models and sequences
    // address the left wing as bone 1 and the right as bone 2.
    std::vector<StudioBoneSpec> bones{Bone("body", -1, 0, 0, 0), Bone("wing_l", 0, 0, 0.6f, 0.6f),
                                      Bone("wing_r", 0, 0, -0.6f, 0.6f)};
    // Slot 5 is the rotation about z, the upright axis, which is the motion TurnController
    // describes.
    bones[0].controller[5] = 0;
    return bones;
}

// Needs the bones of WingedBones. wingRef and bodyRef are columns of the skin table, not texture
// numbers, and tw and th must be the wing texture's size in pixels; the body always assumes a
// texture of 4 by 4.
void WingedModel(ModelBuilder& m, int wingRef, int bodyRef, int tw, int th)
{
    m.Spindle(bodyRef, 0, 4.0f, 0.7f, 0.6f, 4, 4);
    m.Panel(wingRef, 1, {{{3, 0, 0}, {-3, 0, 0}, {-5, 7, 0}, {6, 8, 0}}}, {{{tw, 0}, {0, 0}, {0, th}, {tw, th}}});
    // Mirroring the wing in y would reverse its winding, so the corners are listed the other way
    // round and the texture corners are reordered with them.
    m.Panel(wingRef, 2, {{{3, 0, 0}, {6, -8, 0}, {-5, -7, 0}, {-3, 0, 0}}}, {{{tw, 0}, {tw, th}, {0, th}, {0, 0}}});
}

// Builds a looping wingbeat in which the body bobs along z while the wings turn about x. lift is
// the middle angle and amplitude the swing to either side. frames must be at least 2, as Wave
// requires.
StudioSequenceSpec Flap(const char* name, int frames, float fps, float amplitude, float lift)
{
    StudioSequenceSpec s;
    s.name = name;
    s.fps = fps;
    s.flags = 1;
    s.activity = 1;
    s.activityWeight = 1;
    s.frames = frames;
    s.boxMin = {-7, -10, -2};
    s.boxMax = {7, 10, 9};
    // One entry per bone, indexed by bone and then channel. Channels left empty keep the bone's
    // own value.
    StudioBlendSpec blend(3);
    blend[0][2] = Frames(Wave(frames, 0.6f), kMoveScale);
    blend[1][3] = Frames(Wave(frames, amplitude, lift), kAngleScale);
    // The right wing needs the opposite angle to rise with the left one, so both amplitude and
    // lift change sign.
    std::vector<float> right = Wave(frames, -amplitude, -lift);
    blend[2][3] = Frames(right, kAngleScale);
    s.blends = {blend};
    return s;
}

// Wings held up together: one valid value repeated over both frames.
StudioSequenceSpec Rest()
{
    StudioSequenceSpec s;
    s.name = "rest";
    s.fps = 2;
    s.frames = 2;
    s.activity = 2;
    s.activityWeight = 1;
    s.boxMin = {-7, -6, -2};
    s.boxMax = {7, 6, 10};
    StudioBlendSpec blend(3);
    // Stored steps written directly, without Frames: 130 * 0.01 is 1.3 radians, about 74 degrees.
    // They must be adjusted if kAngleScale changes.
    blend[1][3] = {StudioRunSpec{{130}, 2}};
    blend[2][3] = {StudioRunSpec{{-130}, 2}};
    s.blends = {blend};
    return s;
}

// Bone 0 turns about z through 0 to 360 degrees; 0x8000 is the flag that makes it wrap.
StudioControllerSpec TurnController() { return StudioControllerSpec{0, 32 | 0x8000, 0, 360, 0, 0}; }

// A flying insect of the flocks: the winged bones, the turn controller, its flap and
// the rest, its wing and body pictures (skin 0, 1) and the one body part it is built of.
StudioModelSpec FlyingInsect(const char* name, StudioSequenceSpec flap, StudioTextureSpec wing, StudioTextureSpec body,
                             const ModelBuilder& shape)
{
    StudioModelSpec m;
    m.name = name;
    m.eye = {0, 0, 1};
    m.bones = WingedBones();
    m.controllers = {TurnController()};
    // The flap is sequence 0 and the rest sequence 1.
    m.sequences = {std::move(flap), Rest()};
    m.textures = {std::move(wing), std::move(body)};
    // Skin reference 0 leads to the wing texture and 1 to the body texture, so the shape's meshes
    // must use these references and the textures must keep this order.
    m.skins = {{0, 1}};
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {shape.sm}}};
    return m;
}

} // namespace

StudioModelSpec SampleButterflyModel()
{
    ModelBuilder b;
    b.sm.name = "butterfly";
    // 24 and 12 repeat the size of the wing texture below; the two must change together.
    WingedModel(b, 0, 1, 24, 12);
    return FlyingInsect("butterfly", Flap("fly", 9, 16, 0.9f, 0.2f),
                        Texture8("wing.bmp", 24, 12, {0x201008, 0xF08820, 0xFFF0C0}, WingPattern),
                        Texture8("body.bmp", 4, 4, {0x302010, 0x806040}, StripePattern), b);
}

StudioModelSpec SampleFireflyModel()
{
    // A point of light at night: a small glowing body on smaller dark wings, all of it
    // inside the bright core of the glow drawn over it.
    ModelBuilder b;
    b.sm.name = "firefly";
    // Too small for WingedModel, but built for the same three bones, with wing reference 0 and
    // body reference 1, so that FlyingInsect can still put it together.
    b.Spindle(1, 0, 0.8f, 0.35f, 0.3f, 4, 4);
    b.Panel(0, 1, {{{0.4f, 0, 0}, {-0.4f, 0, 0}, {-0.6f, 0.6f, 0}, {0.6f, 0.6f, 0}}},
            {{{8, 0}, {0, 0}, {0, 4}, {8, 4}}});
    b.Panel(0, 2, {{{0.4f, 0, 0}, {0.6f, -0.6f, 0}, {-0.6f, -0.6f, 0}, {-0.4f, 0, 0}}},
            {{{8, 0}, {8, 4}, {0, 4}, {0, 0}}});
    return FlyingInsect("firefly", Flap("fly", 9, 20, 0.6f, 0.1f),
                        Texture8("firefly_wing.bmp", 8, 4, {0x080808, 0x181810, 0x202018}, WingPattern),
                        Texture8("firefly_glow.bmp", 4, 4, {0xF8FF90, 0xFFFFE0}, StripePattern), b);
}

StudioModelSpec SampleMothModel()
{
    StudioModelSpec m;
    m.name = "moth";
    m.bones = WingedBones();
    m.controllers = {TurnController()};
    m.sequences = {Flap("fly", 7, 12, 0.7f, 0.1f)};
    m.textures = {Texture8("moth_wing.bmp", 16, 8, {0x403020, 0xB0A080, 0xE0D8C8}, WingPattern),
                  Texture8("moth_body.bmp", 4, 4, {0x303030, 0x706050}, StripePattern),
                  Texture8("moth_wing_dark.bmp", 16, 8, {0x101010, 0x504030, 0x908070}, WingPattern)};
    // The second skin replaces only the wing texture, 0 by 2. The meshes stay the same, since they
    // name the column and not the texture.
    m.skins = {{0, 1}, {2, 1}};
    ModelBuilder body;
    body.sm.name = "moth";
    WingedModel(body, 0, 1, 16, 8);
    // The empty model is a real choice of the second body part: model 0 shows no antennae, model 1
    // shows them.
    ModelBuilder bare, antennae;
    bare.sm.name = "no_antennae";
    antennae.sm.name = "antennae";
    // Drawn on the body bone with the body's texture, whose 4 by 4 size the corners follow.
    antennae.Panel(1, 0, {{{3.5f, 0.2f, 1.0f}, {3.5f, -0.2f, 1.0f}, {6, -1.5f, 2.5f}, {6, 1.5f, 2.5f}}},
                   {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {body.sm}}, StudioBodyPartSpec{"antennae", 1, {bare.sm, antennae.sm}}};
    return m;
}

StudioModelSpec SampleCrabModel()
{
    StudioModelSpec m;
    m.name = "crab";
    m.bones = {Bone("body", -1, 0, 0, 0), Bone("claw_l", 0, 4, 3, 1), Bone("claw_r", 0, 4, -3, 1)};
    // Group 0 stays in the main file; group 1 holds the walk and is written to a file of its own.
    m.groupCount = 2;
    StudioSequenceSpec idle;
    idle.name = "idle";
    idle.fps = 4;
    idle.flags = 1;
    idle.frames = 3;
    idle.boxMin = {-6, -8, 0};
    idle.boxMax = {10, 8, 4};
    StudioBlendSpec still(3);
    // The claws turn about z by opposite angles, so they open and close together. The last frame
    // repeats the first to close the loop.
    still[1][5] = Frames({0.3f, 0.4f, 0.3f}, kAngleScale);
    still[2][5] = Frames({-0.3f, -0.4f, -0.3f}, kAngleScale);
    idle.blends = {still};
    // The walk starts as a copy and keeps the idle's loop flag and bounding box. A change to idle
    // below this line no longer reaches it.
    StudioSequenceSpec walk = idle;
    walk.name = "walk";
    walk.fps = 12;
    walk.frames = 9;
    walk.group = 1;
    walk.motionType = 2; // the walk's sideways movement is the owner's, not the pose's
    walk.motionBone = 0;
    walk.movement = {0, 24, 0};
    StudioBlendSpec steps(3);
    steps[0][1] = Frames(Wave(9, 1.0f), kMoveScale);
    // With the offset equal to the amplitude the height runs from 0 to 0.8, so the body never
    // sinks below its resting place.
    steps[0][2] = Frames(Wave(9, 0.4f, 0.4f), kMoveScale);
    steps[1][5] = Frames(Wave(9, 0.5f, 0.3f), kAngleScale);
    steps[2][5] = Frames(Wave(9, -0.5f, -0.3f), kAngleScale);
    walk.blends = {steps};
    m.sequences = {idle, walk};
    m.textures = {Texture8("shell.bmp", 8, 8, {0xC03018, 0xE86838}, ShellPattern)};
    m.skins = {{0}};
    ModelBuilder b;
    b.sm.name = "crab";
    // A low shell: a fan round its top and one round its underside.
    const float rx = 6, ry = 5;
    const int top = b.Vertex(0, 0, 0, 3), under = b.Vertex(0, 0, 0, 0.5f);
    const int nt = b.Normal(0, 0, 0, 1), nu = b.Normal(0, 0, 0, -1);
    int rim[8], nrim[8];
    // Eight points on an ellipse 6 by 5, at height 1.2: i = 2 is a quarter turn and gives (0, 5,
    // 1.2). The normals lean upwards so that the shell is shaded as a dome.
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kCreaturesPi * static_cast<float>(i) / 8;
        rim[i] = b.Vertex(0, rx * std::cos(a), ry * std::sin(a), 1.2f);
        nrim[i] = b.Normal(0, std::cos(a), std::sin(a), 0.6f);
    }
    // Whole-number division keeps s between 4 and 7 while t equals i: point 3 gets (5, 3).
    const auto st = [](int i) { return std::array<int, 2>{4 + (i * 4) / 8, (i * 8) / 8}; };
    StudioMeshSpec& shell = b.Mesh(0);
    (void)shell;
    {
        // Run takes a fixed list of corners, so these fans, filled in a loop, are written out by
        // hand in the same layout: the negative count, then four numbers per corner.
        std::vector<ModelBuilder::Corner> fan{{top, nt, 4, 4}};
        // Counts down so that the fan faces up, while the underside counts up to face down. Nine
        // steps over eight points return to rim[0] and close it, which makes 10 corners with the
        // centre.
        for (int i = 8; i >= 0; --i) fan.push_back({rim[i % 8], nrim[i % 8], st(i % 8)[0], st(i % 8)[1]});
        StudioMeshSpec& mesh = b.Mesh(0);
        mesh.commands.push_back(static_cast<std::int16_t>(-static_cast<int>(fan.size())));
        for (const auto& c : fan)
            for (int v : {c.v, c.n, c.s, c.t}) mesh.commands.push_back(static_cast<std::int16_t>(v));
        std::vector<ModelBuilder::Corner> bottom{{under, nu, 4, 4}};
        // Every corner shares the one downward normal, so the underside is shaded flat.
        for (int i = 0; i <= 8; ++i) bottom.push_back({rim[i % 8], nu, st(i % 8)[0], st(i % 8)[1]});
        mesh.commands.push_back(static_cast<std::int16_t>(-static_cast<int>(bottom.size())));
        for (const auto& c : bottom)
            for (int v : {c.v, c.n, c.s, c.t}) mesh.commands.push_back(static_cast<std::int16_t>(v));
    }
    b.Panel(0, 1, {{{0, 0, 0}, {0, 1.5f, 0}, {5, 1.0f, 0}, {5, -0.5f, 0}}}, {{{0, 0}, {0, 8}, {8, 8}, {8, 0}}});
    // The left claw mirrored in y, with its corners in reverse order to keep the winding.
    b.Panel(0, 2, {{{0, 0, 0}, {5, 0.5f, 0}, {5, -1.0f, 0}, {0, -1.5f, 0}}}, {{{0, 0}, {8, 0}, {8, 8}, {0, 8}}});
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {b.sm}}};
    return m;
}

StudioModelSpec SampleLocustModel()
{
    StudioModelSpec m;
    m.name = "locust";
    m.bones = WingedBones();
    m.controllers = {TurnController()};
    m.sequences = {Flap("hop", 5, 10, 0.4f, 0.0f)};
    // Only a name and a size, no pixels or palette: the picture is a separate file. The size must
    // match the image that WriteStudioModelSample writes.
    StudioTextureSpec image;
    image.name = "locust.jpg";
    image.width = 16;
    image.height = 16;
    m.textures = {image};
    // Wings and body both use the one image, so both skin references lead to texture 0.
    m.skins = {{0, 0}};
    ModelBuilder b;
    b.sm.name = "locust";
    WingedModel(b, 0, 1, 16, 16);
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {b.sm}}};
    return m;
}

StudioModelSpec SampleWindmillModel()
{
    StudioModelSpec m;
    m.name = "windmill";
    // The sails' bone is the hub, 20 up the tower and 2 in front of it; both sail panels start
    // there and reach 11 outwards.
    m.bones = {Bone("tower", -1, 0, 0, 0), Bone("sails", 0, 2, 0, 20)};
    StudioSequenceSpec turn;
    turn.name = "turn";
    turn.fps = 1;
    turn.frames = 1;
    turn.flags = 1;
    turn.boxMin = {-4, -12, 0};
    turn.boxMax = {4, 12, 32};
    // The sequence has a single frame, so the turning comes from mixing the two blends. 8 is the
    // rotation about x, running from 0 degrees in the first blend to 90 in the second.
    turn.blendType = {8, 0};
    turn.blendStart = {0, 0};
    turn.blendEnd = {90, 0};
    StudioBlendSpec first(2), second(2);
    // The first blend stays empty, which is 0 degrees. This one holds a quarter turn, pi / 2,
    // stored as 157 steps.
    second[1][3] = Frames({kCreaturesPi / 2}, kAngleScale);
    turn.blends = {first, second};
    m.sequences = {turn};
    m.textures = {Texture8("mill.bmp", 8, 8, {0xE0D0B0, 0x806040}, StripePattern)};
    m.skins = {{0}};
    ModelBuilder b;
    b.sm.name = "windmill";
    b.Panel(0, 0, {{{0, -3, 0}, {0, 3, 0}, {0, 2, 22}, {0, -2, 22}}}, {{{0, 0}, {8, 0}, {8, 8}, {0, 8}}});
    b.Panel(0, 1, {{{0, -1, 0}, {0, 1, 0}, {0, 1, 11}, {0, -1, 11}}}, {{{0, 0}, {8, 0}, {8, 8}, {0, 8}}});
    b.Panel(0, 1, {{{0, -1, 0}, {0, -1, -11}, {0, 1, -11}, {0, 1, 0}}}, {{{0, 0}, {0, 8}, {8, 8}, {8, 0}}});
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {b.sm}}};
    return m;
}

bool WriteStudioModelSample(const std::filesystem::path& folder, std::string* error)
{
    const std::filesystem::path dir = folder / "CModels";
    StudioModelSpec moth = SampleMothModel();
    StudioModelSpec mothModel = moth;
    // The model file is written without textures and skins, while the untouched moth supplies them
    // to the companion file. Both come from one spec, so the skin references agree.
    mothModel.textures.clear();
    mothModel.skins.clear();
    const StudioModelSpec crab = SampleCrabModel();
    // The locust's picture, 16 pixels in size as its model states.
    RgbImage locust = Gradient(16, 0x60A030, 0x305818);
    // Writing stops at the first failure and returns false; files already written stay in place.
    return WriteBytes(dir / "butterfly.mdl", WriteStudioModel(SampleButterflyModel()), error) &&
           WriteBytes(dir / "firefly.mdl", WriteStudioModel(SampleFireflyModel()), error) &&
           WriteBytes(dir / "moth.mdl", WriteStudioModel(mothModel), error) &&
           WriteBytes(dir / "mothT.mdl", WriteStudioTextureFile(moth), error) &&
           WriteBytes(dir / "crab.mdl", WriteStudioModel(crab), error) &&
           WriteBytes(dir / "crab01.mdl", WriteStudioGroupFile(crab, 1), error) &&
           WriteBytes(dir / "locust.mdl", WriteStudioModel(SampleLocustModel()), error) &&
           WriteTexture(folder, "CModels/Textures/locust.jpg", locust, error) &&
           WriteBytes(dir / "windmill.mdl", WriteStudioModel(SampleWindmillModel()), error);
}

} // namespace sampledata
