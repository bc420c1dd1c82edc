/*
 * Drives a CRenderView over the headless renderer and checks its texture and light slots,
 * projection, visibility and depth answers and bone matrices. The fixture creates a new view for
 * each test, with an 800 by 600 viewport, a 45-degree perspective and an empty warning list, so
 * slot numbers and warning counts do not carry over. Refused arguments are counted through
 * Warnings(), while an image that fails to load is reported through the recorded notices. Tests
 * that project, cull or compare depth set the view matrix (kind 1) first, because the answers
 * follow from it.
 */
#include <cmath>
#include <cstring>

#include "RenderFixture.h"
#include "app/Collision.h"

using wtest::RenderTest;
using wtest::Warnings;

namespace {

// The offset goes into column 3 of rows 0 to 2, so a point p is moved to p + (x, y, z).
Matrix4x4 Translation(float x, float y, float z)
{
    Matrix4x4 m = Matrix4x4::Identity();
    m.at(0, 3) = x, m.at(1, 3) = y, m.at(2, 3) = z;
    return m;
}

// A camera at eye looking at a point, world z up.
Matrix4x4 LookAt(Vec3 eye, Vec3 at)
{
    Matrix4x4 m;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a matrix cannot do.
    EXPECT_EQ(MatrixLookAt(m, eye, at, Vec3{0, 0, 1}), 0);
    return m;
}

} // namespace

TEST_F(RenderTest, ResetGivesTheStartValues)
{
    // Fields are moved off their start values first, so the checks below see what Reset writes and
    // not what creation left there.
    rv->lightLevel = 0.3f;
    rv->textures[5].rendererId = 5;
    rv->lights[3].kind = kLightPoint;
    rv->viewportWidth = 1;
    rv->Reset();
    LONG dirty[4];
    rv->GetDirtyRect(dirty);
    // The first pair (9999 << 16 is 655294464) lies far above the second pair of zeros, so taken
    // as minimum and maximum corners they enclose nothing.
    EXPECT_EQ(dirty[0], 9999 << 16);
    EXPECT_EQ(dirty[1], 9999 << 16);
    EXPECT_EQ(dirty[2], 0);
    EXPECT_EQ(dirty[3], 0);
    EXPECT_EQ(rv->shadowTexture, -1);
    EXPECT_EQ(rv->shadowEnabled, 0);
    for (float c : rv->shadowColour) EXPECT_FLOAT_EQ(c, 0.05882353f);
    EXPECT_FLOAT_EQ(rv->shadowLightPos[2], 2000);
    // The direction is close to unit length: 0.2425 squared plus 0.97 squared is 0.9997.
    EXPECT_FLOAT_EQ(rv->lightDir[0], 0.2425f);
    EXPECT_FLOAT_EQ(rv->lightDir[1], 0);
    EXPECT_FLOAT_EQ(rv->lightDir[2], 0.97f);
    EXPECT_FLOAT_EQ(rv->lightLevel, 1.0f);
    EXPECT_FLOAT_EQ(rv->shadeLevel, 0.3529412f);
    EXPECT_EQ(rv->snowLevel, 0);
    EXPECT_EQ(rv->unlit, 0);
    EXPECT_EQ(rv->lampsLit, 0);
    EXPECT_EQ(rv->textureCount, 0);
    EXPECT_EQ(rv->viewportWidth, 800);
    EXPECT_EQ(rv->viewportHeight, 600);
    for (const TextureSlot& t : rv->textures) {
        // ASSERT ends the test at the first bad slot, where EXPECT would print a failure for each
        // one.
        ASSERT_EQ(t.rendererId, -1);
        ASSERT_EQ(t.name[0], '\0');
    }
    for (const LightSlot& l : rv->lights) ASSERT_EQ(l.kind, kLightFree);
    // Reset leaves these matrices without the ones of an identity matrix, so a test that projects
    // or culls sets its own first.
    EXPECT_EQ(rv->worldMatrix.m[0], 0);
    EXPECT_EQ(rv->viewMatrix.m[15], 0);
    Matrix4x4 out = Translation(1, 2, 3);
    EXPECT_EQ(rv->GetMatrix(3, out), 0);
    EXPECT_EQ(out.at(0, 3), 1); // an unknown kind copies nothing
}

TEST_F(RenderTest, TexturesLoadIntoTheirSlotAndAreFoundByNameIgnoringCase)
{
    WriteChecker("Data/Wall.jpg");
    WriteTexture("Data/leaf.gif", sampledata::Disc(16, 0x20C020));
    // Automatic slots are handed out in order, 0 and then 1, and textureCount ends as the number
    // given out. The name is stored in lower case while the path keeps its spelling.
    EXPECT_EQ(rv->AddTextureAuto("Wall.JPG", "Data\\Wall.jpg", 0x0000FF, 0), 0);
    // The file on disk is leaf.gif under a forward slash, so this load also depends on the path
    // being matched without regard to case or slash direction.
    EXPECT_EQ(rv->AddTextureAuto("leaf.gif", "Data\\leaf.GIF", 0, 1), 1);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(rv->textureCount, 2);
    EXPECT_EQ(rv->FindTexture("wall.jpg"), 0);
    EXPECT_EQ(rv->FindTexture("WALL.jpg"), 0);
    EXPECT_EQ(rv->FindTexture("LEAF.GIF"), 1);
    EXPECT_EQ(rv->FindTexture("other"), -1);
    EXPECT_STREQ(rv->textures[0].name, "wall.jpg");
    EXPECT_STREQ(rv->textures[0].path, "Data\\Wall.jpg");
    EXPECT_EQ(rv->textures[0].rendererId, 0);
    EXPECT_EQ(rv->textures[1].rendererId, 1);
    EXPECT_EQ(rv->textureKinds[0], 0);
    EXPECT_EQ(rv->textureKinds[1], 1);
    // The colour 0x0000FF fills channel 0 and leaves channel 2 empty, so the low byte is the first
    // channel.
    EXPECT_FLOAT_EQ(rv->textures[0].colour[0], 1.0f);
    EXPECT_FLOAT_EQ(rv->textures[0].colour[2], 0.0f);
    EXPECT_EQ(rv->textures[1].fullBright, 1);
    EXPECT_EQ(rv->TexWidth(0), 8);
    EXPECT_EQ(rv->TexHeight(1), 16);
    EXPECT_EQ(rv->FindTextureByPath("data\\WALL.JPG"), 0);
    char path[kTextureNameBytes];
    // The returned length counts the terminator: 13 characters and the zero give 14.
    EXPECT_EQ(rv->GetTexturePath(1, path), static_cast<int>(std::strlen("Data\\leaf.GIF") + 1));
    EXPECT_STREQ(path, "Data\\leaf.GIF");
    LONG kind = -1;
    EXPECT_STREQ(GetTextureName(1, kind), "leaf.gif");
    EXPECT_EQ(kind, 1);
}

TEST_F(RenderTest, TheTexturePrefixLeadsThePath)
{
    WriteChecker("Interface/button.jpg");
    {
        // The prefix holds only while scope lives, and leaving the block puts the empty one back.
        // It is joined to the file name as it stands, so it has to bring its own backslash.
        TexturePrefixScope scope("Interface\\");
        EXPECT_STREQ(GetGameContext()->texturePrefix, "Interface\\");
        EXPECT_EQ(rv->AddTexture(7, "button", "button.jpg", 0, 0), 7);
    }
    EXPECT_STREQ(GetGameContext()->texturePrefix, "");
    EXPECT_STREQ(rv->textures[7].path, "Interface\\button.jpg");
    EXPECT_EQ(rv->textures[7].rendererId, 7);
}

// Whatever goes wrong with the image, the slot keeps its name (so it is found), the
// error box shows the full path, and the renderer id stays -1.
TEST_F(RenderTest, AnImageThatDoesNotLoadShowsTheBoxAndKeepsTheName)
{
    install.Write("Data/broken.css", std::string(40, '\x55'));
    WriteChecker("Data/picture.jpg");
    // A picture.jpg exists, but a request for picture.bmp does not fall back to it. The other
    // cases are a missing file, 40 bytes that are no image, and a name without an extension.
    struct Case {
        const char* file;
    } cases[] = {{"Data\\picture.bmp"}, {"Data\\missing.jpg"}, {"Data\\broken.jpg"}, {"Data\\noextension"}};
    GetGameContext()->texturePrefix[0] = '\0';
    // A slot of its own for each case keeps the earlier names from hiding a wrong FindTexture
    // answer.
    int slot = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        notices.notices.clear();
        EXPECT_EQ(rv->AddTexture(slot, c.file, c.file, 0, 0), slot);
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].text, std::string(c.file) + "\r\n");
        EXPECT_EQ(rv->textures[slot].rendererId, -1);
        EXPECT_EQ(rv->FindTexture(c.file), slot);
        EXPECT_STREQ(rv->textures[slot].path, c.file);
        ++slot;
    }
    // The extension is compared without regard to case and needs its dot: "gif" alone gives 2, the
    // same as the unlisted .jpeg.
    EXPECT_EQ(CRenderView::GetImageKind("a.GiF"), 1);
    EXPECT_EQ(CRenderView::GetImageKind("a.jpg"), 0);
    EXPECT_EQ(CRenderView::GetImageKind("a.jpeg"), 2);
    EXPECT_EQ(CRenderView::GetImageKind("gif"), 2);
}

TEST_F(RenderTest, ReleasingASlotFreesTheImageButKeepsTheIndexEntry)
{
    WriteChecker("Data/rock.jpg");
    ASSERT_EQ(rv->AddTexture(12, "rock", "Data\\rock.jpg", 0, 0), 12);
    ASSERT_EQ(rv->textures[12].rendererId, 12);
    rv->ReleaseTexture(12);
    EXPECT_EQ(rv->textures[12].rendererId, -1);
    EXPECT_STREQ(rv->textures[12].name, "");
    EXPECT_STREQ(rv->textures[12].path, "");
    // The index still leads to slot 12 although the slot is empty, so a found slot is no proof of
    // a loaded image; rendererId tells that.
    EXPECT_EQ(rv->FindTexture("rock"), 12);
    EXPECT_FALSE(flReleaseTexture(12)); // the renderer holds no image any more
    // A name given a new slot moves its index entry.
    EXPECT_EQ(rv->AddTexture(13, "ROCK", nullptr, 0, 0), 13);
    EXPECT_EQ(rv->FindTexture("rock"), 13);
}

TEST_F(RenderTest, OutOfRangeSlotsNamesAndPathsAreRefusedWithAWarning)
{
    const std::string longName(100, 'n');
    const std::string file99 = std::string(95, 'f').append(".jpg"); // 99 characters
    struct Case {
        int slot;
        std::string name, file, prefix;
    } cases[] = {
        {-1, "a", "a.jpg", ""},
        {kTextureSlotCount, "a", "a.jpg", ""},
        {5, longName, "a.jpg", ""},
        {5, "a", file99, "x"}, // prefix + file is 100 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Warnings().clear();
        std::snprintf(GetGameContext()->texturePrefix, 260, "%s", c.prefix.c_str());
        // A refused call returns -1, warns once and leaves no index entry, so a later lookup
        // cannot find a half-registered name.
        EXPECT_EQ(rv->AddTexture(c.slot, c.name.c_str(), c.file.c_str(), 0, 0), -1);
        EXPECT_EQ(Warnings().size(), 1u);
        EXPECT_EQ(rv->FindTexture(c.name.c_str()), -1);
    }
    GetGameContext()->texturePrefix[0] = '\0';
    // No error box appeared, so these calls were turned away before a failed load could be
    // reported.
    EXPECT_TRUE(notices.notices.empty());
    // A path of exactly 99 characters still fits (and fails only because it is missing).
    EXPECT_EQ(rv->AddTexture(5, "ok", file99.c_str(), 0, 0), 5);
    EXPECT_STREQ(rv->textures[5].path, file99.c_str());

    // Getters with a negative slot.
    Warnings().clear();
    char path[kTextureNameBytes] = "unchanged";
    // A refused getter returns 0 and leaves the caller's buffer untouched. This call and the three
    // below that take a bad slot each add one warning, which makes the 4.
    EXPECT_EQ(rv->GetTexturePath(-3, path), 0);
    EXPECT_STREQ(path, "unchanged");
    rv->ReleaseTexture(-1);
    rv->SetTextureFlag(kTextureSlotCount, 1);
    EXPECT_EQ(rv->SlotWidth(-1), 0);
    EXPECT_EQ(Warnings().size(), 4u);
}

TEST_F(RenderTest, AutomaticSlotsStopBeforeTheFixedSlots)
{
    // Setting the counter directly leaves one automatic slot free without adding all the textures
    // before it. The first call takes that slot; the second is refused, and the counter stays at
    // the limit.
    rv->textureCount = kAutoTextureLimit - 1;
    EXPECT_EQ(rv->AddTextureAuto("last", nullptr, 0, 0), kAutoTextureLimit - 1);
    EXPECT_EQ(rv->AddTextureAuto("snow", nullptr, 0, 0), -1);
    EXPECT_EQ(rv->textureCount, kAutoTextureLimit);
    EXPECT_EQ(rv->FindTexture("snow"), -1);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(RenderTest, LightsFillTheFirstFreeSlotUpTo200)
{
    LightSlot lamp;
    lamp.kind = kLightPoint;
    lamp.range = 120;
    for (int i = 0; i < kLightSlotCount; ++i) ASSERT_EQ(rv->AddLight(lamp), i);
    // When no slot is free, AddLight returns 200 and not a negative number, so a caller cannot
    // detect a full table by testing for less than zero.
    EXPECT_EQ(rv->AddLight(lamp), 200);
    rv->RemoveLight(37);
    // Slot 37 is the only gap, and it is used again under the same handle.
    EXPECT_EQ(rv->AddLight(lamp), 37);
    // Handle 200 names no slot: switching or removing it is refused.
    Warnings().clear();
    rv->SetLightEnabled(200, true);
    rv->RemoveLight(200);
    rv->SetLightEnabled(-1, true);
    LightSlot out;
    EXPECT_FALSE(rv->GetLight(200, out));
    // The three refused calls above and the failed GetLight make four warnings.
    EXPECT_EQ(Warnings().size(), 4u);
    EXPECT_TRUE(rv->GetLight(37, out));
    EXPECT_EQ(out.kind, kLightPoint);
}

TEST_F(RenderTest, LightAtSumsTheTableAndStopsOnceAboveOne)
{
    LightSlot lamp; // as a lamp item adds it
    lamp.kind = kLightPoint;
    lamp.colour[0] = lamp.colour[1] = lamp.colour[2] = 1;
    lamp.position[0] = 100, lamp.position[1] = 0, lamp.position[2] = 0;
    lamp.range = 120;
    lamp.attenConst = 0, lamp.attenLinear = 0.1f, lamp.attenQuad = 5.0f;
    lamp.enabled = 1;
    const int handle = rv->AddLight(lamp);
    // With t = distance / range, the light is 1 / (1 + 0.1 t + 5 t²). At (40, 0, 0) the distance
    // is 60 of 120, so t is 0.5 and the result 1 / 2.3, about 0.435. At a distance of 130 it is 0.
    struct Case {
        Vec3 p;
        float expected;
    } cases[] = {
        {{100, 0, 0}, 1.0f},                      // at the lamp: t = 0
        {{40, 0, 0}, 1.0f / (1 + 0.05f + 1.25f)}, // t = 0.5
        {{100, 0, -119}, 0},                      // just within the range (t = 119 / 120)
        {{-30, 0, 0}, 0},                         // beyond the range
    };
    // Filled in here because the term is long: t is about 0.9917 and the light about 0.166, so it
    // does not fade to zero before the range ends but drops there.
    cases[2].expected = 1.0f / (1 + 0.1f * (119.0f / 120) + 5.0f * (119.0f / 120) * (119.0f / 120));
    for (const Case& c : cases) {
        EXPECT_NEAR(rv->LightAt(c.p), c.expected, 1e-5f) << c.p.x << " " << c.p.z;
    }
    rv->SetLightEnabled(handle, false);
    EXPECT_EQ(rv->LightAt(Vec3{100, 0, 0}), 0);

    // Three ambient lights of 0.6: the sum passes 1 after the second and the third is
    // never added.
    LightSlot ambient;
    ambient.kind = kLightAmbient;
    ambient.colour[0] = ambient.colour[1] = ambient.colour[2] = 0.6f;
    ambient.enabled = 1;
    rv->AddLight(ambient);
    // The lamp switched off above still holds its slot and is only 100 away, within its range of
    // 120, so exactly 0.6 also shows that disabled lights are passed over.
    EXPECT_FLOAT_EQ(rv->LightAt(Vec3{}), 0.6f);
    rv->AddLight(ambient);
    rv->AddLight(ambient);
    // The sum of 0.6 + 0.6 = 1.2 is returned as exactly 1.
    EXPECT_EQ(rv->LightAt(Vec3{}), 1.0f);
}

TEST_F(RenderTest, ProjectGivesScreenPositionsAndMinusOneWhereTheRendererRefuses)
{
    rv->SetMatrix(1, Matrix4x4::Identity());
    int x = 0, y = 0;
    // With an identity view the eye is at the origin looking along -z, so a point on the axis
    // lands in the middle of 800 by 600.
    EXPECT_TRUE(rv->Project(Vec3{0, 0, -100}, x, y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_TRUE(rv->Project(Vec3{10, 10, -100}, x, y));
    EXPECT_GT(x, 400);
    EXPECT_LT(y, 300); // view-space y is up, screen y is down
    // In order: behind the eye, at the eye, nearer than the near plane at 20, and twice far beyond
    // the far plane at 3000.
    const Vec3 refused[] = {{0, 0, 100}, {0, 0, 0}, {0, 0, -5}, {0, 0, -1e6f}, {0, 0, -3e10f}};
    for (const Vec3& p : refused) {
        // The 7 is a marker: reading -1 afterwards proves that a refusal writes both outputs and
        // does not leave them alone.
        x = y = 7;
        EXPECT_FALSE(rv->Project(p, x, y)) << p.z;
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
    }
}

TEST_F(RenderTest, UnprojectRayRunsFromTheEyeThroughThePixel)
{
    const Matrix4x4 view = LookAt(Vec3{0, -500, 100}, Vec3{0, 0, 100});
    rv->SetMatrix(1, view);
    Vec3 nearPoint, farPoint;
    // The centre pixel looks straight along +y. The near point is the eye itself, not a point on
    // the near plane, and the far point lies at y = -500 + 600 = 100.
    rv->UnprojectRay(400, 300, nearPoint, farPoint);
    EXPECT_NEAR(nearPoint.x, 0, 1e-3);
    EXPECT_NEAR(nearPoint.y, -500, 1e-3);
    EXPECT_NEAR(nearPoint.z, 100, 1e-3);
    EXPECT_NEAR(farPoint.x, 0, 1e-2);
    EXPECT_NEAR(farPoint.y, 100, 1e-2); // 600 ahead of the eye
    EXPECT_NEAR(farPoint.z, 100, 1e-2);
}

// The frustum of the client's perspective (45 degrees, 4:3, near 20, far 3000) for a
// camera at (0, -500, 100) looking along +y.
TEST_F(RenderTest, FrustumTestsFollowTheView)
{
    rv->SetMatrix(1, LookAt(Vec3{0, -500, 100}, Vec3{0, 0, 100}));
    EXPECT_EQ(rv->frustum.planeCount, 6);
    // Distances ahead of the eye are y + 500: -490 is 10 and fails the near plane at 20, -470 is
    // 30 and passes, 2400 is 2900 and 2600 is 3100, on either side of 3000. For height, z = 290 is
    // 190 above the eye and inside the 207, while 350 is 250 above and outside.
    struct PointCase {
        Vec3 p;
        bool visible;
    } points[] = {
        {{0, 0, 100}, true},     // straight ahead
        {{0, -490, 100}, false}, // before the near plane
        {{0, -470, 100}, true},  // just past it
        {{0, 2400, 100}, true},  // before the far plane
        {{0, 2600, 100}, false}, // past it
        {{0, -600, 100}, false}, // behind the eye
        {{400, 0, 100}, false},  // right of the view (half width at 500 is 276)
        {{250, 0, 100}, true},   {{-250, 0, 100}, true}, {{0, 0, 350}, false}, // above (half height at 500 is 207)
        {{0, 0, 290}, true},
    };
    for (const PointCase& c : points) {
        EXPECT_EQ(rv->IsPointVisible(c.p), c.visible) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    // Each box is its minimum corner followed by its maximum corner. At its far side, y = 10, the
    // view is about 282 wide to the right, so a box starting at x = 250 reaches in and one
    // starting at 300 does not.
    struct BoxCase {
        float box[6];
        bool visible;
    } boxes[] = {
        {{-10, -10, 90, 10, 10, 110}, true},
        {{-10, -700, 90, 10, -600, 110}, false}, // behind
        {{250, 0, 0, 600, 10, 10}, true},        // reaches into the view from the right
        {{300, 0, 0, 600, 10, 10}, false},
    };
    for (const BoxCase& c : boxes) {
        EXPECT_EQ(rv->IsSphereVisible(c.box), c.visible) << c.box[0] << " " << c.box[1];
        // The same box as IsBoxVisible takes it: one corner, then three edge vectors. The first
        // case becomes corner (-10, -10, 90) with edges of length 20 along x, y and z.
        const float oriented[12] = {c.box[0], c.box[1], c.box[2], c.box[3] - c.box[0], 0, 0, 0, c.box[4] - c.box[1],
                                    0,        0,        0,        c.box[5] - c.box[2]};
        EXPECT_EQ(rv->IsBoxVisible(oriented), c.visible) << c.box[0] << " " << c.box[1];
    }
    // Bounds around the eight corners: the eye side starts at the near plane.
    EXPECT_NEAR(rv->frustum.boundsMin.y, -480, 0.01);
    // The far side lies at -500 + 3000 = 2500, as the near side lies at -500 + 20 = -480.
    EXPECT_NEAR(rv->frustum.boundsMax.y, 2500, 0.5);
}

// The depth checks answer true where something nearer is drawn: "every corner passes"
// means the box is hidden behind what is drawn.
TEST_F(RenderTest, DepthTestsAnswerTrueForBoxesBehindDrawnContent)
{
    rv->SetMatrix(1, Matrix4x4::Identity());
    rv->SelectPrimary();
    flDisable(GL_TEXTURE_2D);
    flColor(1, 1, 1);
    // The fixture leaves face culling on, and these corners run counter-clockwise as seen from the
    // eye.
    flBegin(GL_QUADS); // a wall at z = -100 filling the view's middle
    flVertex3f(-60, -40, -100);
    flVertex3f(60, -40, -100);
    flVertex3f(60, 40, -100);
    flVertex3f(-60, 40, -100);
    flEnd();
    const float behind[12] = {-5, -5, -300, 10, 0, 0, 0, 10, 0, 0, 0, 10};
    const float inFront[12] = {-5, -5, -60, 10, 0, 0, 0, 10, 0, 0, 0, 10};
    // One corner plus edges again: this box runs from z = -150 to -50, so its near corners stand
    // before the wall at -100 and not every corner can be hidden.
    const float straddling[12] = {-5, -5, -150, 10, 0, 0, 0, 10, 0, 0, 0, 100};
    EXPECT_TRUE(rv->IsBoxUnoccludedFront(behind));
    EXPECT_FALSE(rv->IsBoxUnoccludedFront(inFront));
    EXPECT_FALSE(rv->IsBoxUnoccludedFront(straddling));
    EXPECT_TRUE(rv->IsPointUnoccludedFront(Vec3{0, 0, -300}));
    EXPECT_FALSE(rv->IsPointUnoccludedFront(Vec3{0, 0, -60}));
    // Nothing is drawn in the background buffer.
    EXPECT_FALSE(rv->IsBoxUnoccludedBack(behind));
    EXPECT_FALSE(rv->IsPointUnoccludedBack(Vec3{0, 0, -300}));
    EXPECT_TRUE(rv->IsDrawingPrimary());
    rv->SelectBack();
    EXPECT_FALSE(rv->IsDrawingPrimary());
    rv->SelectPrimary();
}

TEST_F(RenderTest, BoneMatricesAreViewTimesNodeWithTheirScaleDividedOut)
{
    // The stored matrix is view times node: the node's x offset of 5 and the view's z offset of
    // -100 both survive, and the scale of 2 stays. In the normal matrix the scale is divided out,
    // 2 / 2 = 1, so normals keep their length.
    rv->SetMatrix(1, Translation(0, 0, -100));
    Matrix4x4 node = Matrix4x4::Identity();
    node.at(0, 0) = node.at(1, 1) = node.at(2, 2) = 2;
    node.at(0, 3) = 5;
    rv->SetBoneMatrix(3, node);
    EXPECT_FLOAT_EQ(rv->boneMatrices[3].at(0, 0), 2);
    EXPECT_FLOAT_EQ(rv->boneMatrices[3].at(0, 3), 5);
    EXPECT_FLOAT_EQ(rv->boneMatrices[3].at(2, 3), -100);
    EXPECT_FLOAT_EQ(rv->boneNormalMatrices[3].at(0, 0), 1);
    Warnings().clear();
    rv->SetBoneMatrix(-1, node); // silently nothing
    rv->SetBoneMatrix(kBoneSlotCount, node);
    // The single warning comes from the slot one past the end.
    EXPECT_EQ(Warnings().size(), 1u);
}
