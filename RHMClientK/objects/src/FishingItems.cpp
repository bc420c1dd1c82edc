/*
 * Holds the fishing gear and draws it: the rod with its float, line and ripples, and the fish that
 * swims, hangs on the hook or lies in an interface slot. The rod draws the float and line first,
 * then its own mesh, then takes the new tip position and draws the hooked fish, which reads the
 * tip, the stage and the line length from the rod. Rod and fish each have two exchangeable
 * graphics, of which one is in use while the other is kept aside and freed by the destructor. The
 * rod's stage selects bobbing and hanging, and its ripple state the ripples.
 */
#include "objects/FishingItems.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <tarvofox/FXIcon.h>

#include "app/GameContext.h"
#include "objects/ObjectReplicas.h"
#include "world/GraphicObject.h"
#include "world/InterfaceIcons.h"
#include "world/ZMeshObject.h"

// How long a swim picture stays before the next change. StepSwim walks the table with timingIndex
// modulo 20, so length and modulus must agree.
const float CYFishItemObject::kSwimFrameTimes[20] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,  0.1f,  0.1f,  0.2f,
                                                     0.2f, 0.3f, 0.1f, 0.2f, 0.2f, 0.1f, 0.05f, 0.05f, 0.05f, 0.08f};
// Length of one half of a bob; BobOffset stays on an entry for twice its time and wraps after ten.
const float CYFishRodItemObject::kBobTimes[10] = {1.2f, 1.0f, 0.4f, 1.1f, 0.5f, 2.0f, 1.3f, 0.7f, 2.0f, 1.4f};

namespace {

float FrameStep()
{
    const CYGameContext* ctx = GetGameContext();
    return ctx->drawTime - ctx->prevDrawTime;
}

// Searches depth first: a node, then everything below it, then its next sibling.
CY2DImage* FirstImage(CYGraphicObject* g)
{
    for (; g; g = g->next) {
        if (g->IsKindOf(kGraphic2DImage)) return static_cast<CY2DImage*>(g);
        if (CY2DImage* below = FirstImage(g->child)) return below;
    }
    return nullptr;
}

// Moves the graphic and the entity together, so that PositionOf gives the same answer whichever of
// them it finds.
void PlaceObject(CYBaseObject& o, const Vec3& p)
{
    if (CYNode* n = AsNode(o.graphic)) n->SetPosition(p.x, p.y, p.z);
    if (o.entity) o.entity->origin = p;
}

Vec3 PositionOf(const CYBaseObject& o)
{
    if (const CYNode* n = AsNode(o.graphic)) return n->transform.position;
    return o.entity ? o.entity->origin : Vec3{};
}

LONG IconTexture(const FXIcon* icon) { return icon ? icon->getTexture() : -1; }

} // namespace

// ---- the float -------------------------------------------------------------------------

CYFishFloatItemObject::CYFishFloatItemObject(const char* objectName, LONG texture) : KindOf(objectName)
{
    char text[32];
    std::snprintf(text, sizeof text, "%dImage", static_cast<int>(texture));
    // The image hangs under a node because PlaceObject moves nodes.
    auto* node = new CYNode("2D Object");
    auto* image = new CY2DImage(text, texture);
    image->alphaMode = 1;
    node->AddChild(image);
    SetGraphic(node);
}

CY2DImage* CYFishFloatItemObject::Picture() const { return FirstImage(graphic); }
bool CYFishFloatItemObject::Shown() const { return graphic && graphic->visible; }
void CYFishFloatItemObject::Show(bool on)
{
    if (graphic) graphic->visible = on ? 1 : 0;
}

bool CYFishFloatItemObject::DrawSelf(IObjectView& view)
{
    // A rod renders its float and line itself, in its own order, so drawing them here as well
    // would double them.
    if (parent && parent->IsKindOf(CLASS_FISHROD)) return true;
    return CYItemObject::DrawSelf(view);
}

// ---- the fish --------------------------------------------------------------------------

CYFishItemObject::CYFishItemObject(const char* objectName, LONG frames, const ItemAttachRecord* attachRecord, LONG mesh)
    : KindOf(objectName, attachRecord), frameCount(frames < 0 ? 0 : frames), modelSlot(mesh)
{
    auto* pictures = new CYNode("2D Object");
    const auto& icons = AttachInfo().icons;
    // Icon 0 is not a swim picture: five icons give four pictures.
    for (size_t i = 1; i < icons.size(); ++i) {
        const LONG texture = IconTexture(icons[i]);
        char text[32];
        std::snprintf(text, sizeof text, "%dImage", static_cast<int>(texture));
        pictures->AddChild(new CY2DImage(text, texture));
    }
    swimPictures = pictures;
    // SetTilt walks swimPictures, so the pictures have to be in place by now.
    SetTilt(kTemplateTilt);
    if (mesh != -1) {
        char text[32];
        std::snprintf(text, sizeof text, "%dZMesh", static_cast<int>(mesh));
        auto* node = new CYNode("Z Mesh Object");
        node->AddChild(new CYASEGraphicObject(text, static_cast<int>(mesh)));
        fishMesh = node;
    }
    graphic = swimPictures;
}

CYFishItemObject::CYFishItemObject(const CYFishItemObject& source)
    : KindOf(source), fishNumber(source.fishNumber), frameCount(source.frameCount), fishPower(source.fishPower),
      fishTable(source.fishTable), fishSize(source.fishSize), modelSlot(source.modelSlot), fishValue(source.fishValue)
{
    // The base copy cloned whichever graphic the template showed; the other is cloned here.
    delete graphic;
    graphic = nullptr;
    swimPictures = source.swimPictures ? source.swimPictures->Clone() : nullptr;
    fishMesh = source.fishMesh ? source.fishMesh->Clone() : nullptr;
    // A copy leans according to its own power, while the template uses a fixed tilt.
    SetTilt(TiltFor(fishPower));
    graphic = swimPictures;
    showsMesh = 0;
}

CYFishItemObject::~CYFishItemObject()
{
    // The base deletes the shown graphic; the other one is ours.
    if (graphic != swimPictures) delete swimPictures;
    if (graphic != fishMesh) delete fishMesh;
}

// Steps by power: 1 or less gives no tilt, 2 to 5 the smaller one, and 6 or more the larger.
float CYFishItemObject::TiltFor(LONG power)
{
    if (power <= 1) return 0.0f;
    return power <= 5 ? 0.13089970f : 0.19634955f;
}

int CYFishItemObject::PictureCount() const
{
    int n = 0;
    for (CYGraphicObject* g = swimPictures ? swimPictures->child : nullptr; g; g = g->next)
        n += g->IsKindOf(kGraphic2DImage) ? 1 : 0;
    return n;
}

// Counts only images among the children and gives null past the last one, which is what ends the
// loops in SetTilt and DrawSelf.
CY2DImage* CYFishItemObject::PictureAt(int index) const
{
    int i = 0;
    for (CYGraphicObject* g = swimPictures ? swimPictures->child : nullptr; g; g = g->next)
        if (g->IsKindOf(kGraphic2DImage) && i++ == index) return static_cast<CY2DImage*>(g);
    return nullptr;
}

void CYFishItemObject::SetTilt(float tilt)
{
    // Neighbouring pictures lean opposite ways, so the fish wags as they alternate.
    for (int i = 0; CY2DImage* p = PictureAt(i); ++i) p->angle = (i % 2) ? tilt : -tilt;
}

// Only switches which graphic is in use. Both stay owned by the fish, and the destructor relies on
// the shown one being one of these two.
void CYFishItemObject::ShowGraphic(bool mesh)
{
    CYGraphicObject* wanted = mesh ? fishMesh : swimPictures;
    graphic = wanted;
    showsMesh = mesh ? 1 : 0;
}

bool CYFishItemObject::AttachTo(const ItemPlacement& placement)
{
    if (!placement.holder) return false;
    // The mesh is shown on any holder but a rod, provided there is one; on a rod, or without a
    // mesh, the swim pictures serve.
    ShowGraphic(!(placement.holder->IsKindOf(CLASS_FISHROD) || !fishMesh));
    // The bounds are recomputed for the graphic just chosen. The comma expression yields true, so
    // the result is that of the base attach.
    return CYItemObject::AttachTo(placement) && (graphic ? (UpdateBounds(nullptr), true) : true);
}

void CYFishItemObject::SetDurability(float units)
{
    // Rounds by half a unit and divides by 144: 143 units give 143.5 / 144, just under 1, and set
    // the expiring flag, while 144 units give slightly more than 1 and clear it.
    durability = (units + 0.5f) * 0.0069444445f;
    if (durability <= 1.0f) flags |= kItemFlagExpiring;
    else flags &= ~kItemFlagExpiring;
}

// Price times size in thousandths, cut to a whole number, then taken as a percentage. Price 2000
// and size 1500 make 3000, and ratio 50 turns that into 1500. A missing or zero ratio leaves 3000;
// a ratio outside 1 to 100 makes the fish worth 0.
LONG CYFishItemObject::SaleValue(LONG price, float size, bool found, LONG ratio)
{
    const LONG whole = static_cast<LONG>(static_cast<double>(price) * size * 0.001);
    if (!found || ratio == 0) return whole;
    if (ratio < 1 || ratio > 100) return 0;
    return static_cast<LONG>(whole * ratio * 0.01);
}

LONG CYFishItemObject::GetTemplateValue() const
{
    LONG ratio = 0;
    const bool found = FindReplicatedFishRatio(eoInstanceId, ratio);
    return SaleValue(price, fishSize, found, ratio);
}

void CYFishItemObject::StepSwim()
{
    if (showsMesh) return;
    const int pictures = PictureCount();
    // A fish without pictures has nothing to animate.
    if (frameCount <= 0 || pictures == 0) return;
    // The index moves on with each call, but the picture changes only when frameTimer passes the
    // current swim time, and then takes whatever index has been reached.
    frameIndex = (frameIndex + 1) % frameCount;
    if (frameTimer > kSwimFrameTimes[timingIndex]) {
        // The modulo covers a frameCount larger than the number of pictures: index 5 of four
        // pictures shows picture 1.
        for (int i = 0; i < pictures; ++i) PictureAt(i)->visible = i == frameIndex % pictures ? 1 : 0;
        frameTimer = 0;
        timingIndex = (timingIndex + 1) % 20;
    }
}

bool CYFishItemObject::DrawSelf(IObjectView& view)
{
    // Timers advance only in the primary pass, so further passes of the same frame do not speed
    // the fish up.
    if (!graphic || !graphic->visible || !view.IsDrawingPrimary()) return true;
    const float dt = FrameStep();
    frameTimer += dt;
    StepSwim();
    if (parent && parent->IsKindOf(CLASS_FISHROD)) {
        auto* rod = static_cast<CYFishRodItemObject*>(parent);
        const Vec3 tip = rod->tipPosition;
        BYTE alpha = 0;
        if (rod->rodStage == kRodPulling) {
            const float previous = rod->lineLength;
            // The line shortens towards 130 by a share of what is left: at 230 and a step of 0.1
            // it loses 12.5 and becomes 217.5.
            rod->lineLength -= dt * (rod->lineLength - 130.0f) * 1.25f;
            const Vec3 own = PositionOf(*this);
            // The fish drifts under the tip at the same rate, while its height uses the line
            // length from before this step.
            PlaceObject(*this,
                        {own.x + dt * (tip.x - own.x) * 1.25f, own.y + dt * (tip.y - own.y) * 1.25f, tip.z - previous});
            flutterTimer += dt;
            // The pictures use alpha mode 1 for the first half second of the pull and 0
            // afterwards.
            alpha = flutterTimer <= 0.5f ? 1 : 0;
        } else if (rod->rodStage == kRodReady) {
            // A catch still on the hook hangs 130 below the tip, the length the pull was heading
            // for. Resetting the flutter timer readies it for the next pull.
            PlaceObject(*this, {tip.x, tip.y, tip.z - 130.0f});
            flutterTimer = 0;
        }
        for (int i = 0; CY2DImage* p = PictureAt(i); ++i) p->alphaMode = alpha;
        return CYItemObject::DrawSelf(view);
    }
    if (parent && parent->IsKindOf(CLASS_INTERFACEOBJECT)) {
        // In an interface slot the graphic is rendered directly, without the steps of the base
        // draw.
        view.RenderGraphic(*graphic);
        return true;
    }
    return CYItemObject::DrawSelf(view);
}

// ---- the rod ---------------------------------------------------------------------------

CYFishRodItemObject::CYFishRodItemObject(const char* objectName, LONG straightSlot, LONG castSlot,
                                         const ItemAttachRecord* attachRecord)
    : KindOf(objectName, attachRecord), straightMeshSlot(straightSlot), castMeshSlot(castSlot)
{
    LoadZMesh(straightSlot);
    // The node has to exist even when no mesh was loaded, because SetRodModel swaps its first
    // child.
    if (!graphic) graphic = new CYNode("Z Mesh Object");
    straightMesh = graphic->child;
    if (graphic->child) UpdateBounds(nullptr);
    char text[32];
    std::snprintf(text, sizeof text, "%dZMesh", static_cast<int>(castSlot));
    castMesh = new CYASEGraphicObject(text, static_cast<int>(castSlot));
    MakeFloats(AttachInfo());
    ResetFishing();
    ClearCatch();
    for (int i = 0; i < 5; ++i) {
        // Icons 0 to 4 are the small ripple and 5 to 9 the big one; DrawSelf picks them with the
        // same offset of 5.
        char iconName[32];
        std::snprintf(iconName, sizeof iconName, "sripple_ani%d", i);
        rippleIcons[static_cast<size_t>(i)] = LoadInterfaceIcon(iconName, true);
        std::snprintf(iconName, sizeof iconName, "bripple_ani%d", i);
        rippleIcons[static_cast<size_t>(5 + i)] = LoadInterfaceIcon(iconName, true);
    }
    showStraight = 1;
}

CYFishRodItemObject::CYFishRodItemObject(const CYFishRodItemObject& source)
    : KindOf(source), rodParams(source.rodParams), minCastCells(source.minCastCells), maxCastCells(source.maxCastCells),
      baitList(source.baitList), baitCount(source.baitCount), rippleIcons(source.rippleIcons),
      straightMeshSlot(source.straightMeshSlot), castMeshSlot(source.castMeshSlot)
{
    if (!graphic) graphic = new CYNode("Z Mesh Object");
    // The template's graphic was cloned in its current form; the other form too.
    const CYGraphicObject* otherForm = source.showStraight ? source.castMesh : source.straightMesh;
    CYGraphicObject* shown = graphic->child;
    CYGraphicObject* other = otherForm ? otherForm->Clone() : nullptr;
    // The cloned child is whichever form the source was showing, so the two pointers are assigned
    // by the source's state, not the copy's.
    straightMesh = source.showStraight ? shown : other;
    castMesh = source.showStraight ? other : shown;
    // A copy starts out straight, whatever form the source was in.
    if (!source.showStraight) SetRodModel(1);
    CopyFloats(source);
    ResetFishing();
    ClearCatch();
    showStraight = 1;
}

// The mesh in the graphic tree goes with the graphic; only the form kept aside is freed here.
CYFishRodItemObject::~CYFishRodItemObject()
{
    CYGraphicObject* shown = graphic ? graphic->child : nullptr;
    if (castMesh != shown) delete castMesh;
    if (straightMesh != shown) delete straightMesh;
}

// Icon 1 is the float, icons 2 and 3 the two lines, and a missing icon gives texture -1. All three
// become children of the rod, and lineObject merely points at one of the two lines.
void CYFishRodItemObject::MakeFloats(const ItemAttachRecord& a)
{
    const auto texture = [&a](size_t i) { return i < a.icons.size() ? IconTexture(a.icons[i]) : -1; };
    floatObject = new CYFishFloatItemObject("Float", texture(1));
    lineChoices[0] = new CYFishFloatItemObject("Line", texture(2));
    lineChoices[1] = new CYFishFloatItemObject("Line", texture(3));
    lineObject = lineChoices[0];
    for (CYFishFloatItemObject* f : {floatObject, lineChoices[0], lineChoices[1]}) {
        AttachChild(f);
        f->Show(false);
    }
}

// Builds new floats from the source's textures. The copy starts with the first line, whichever one
// the source had chosen.
void CYFishRodItemObject::CopyFloats(const CYFishRodItemObject& source)
{
    const auto texture = [](const CYFishFloatItemObject* f) {
        const CY2DImage* p = f ? f->Picture() : nullptr;
        return p ? p->texture : -1;
    };
    floatObject = new CYFishFloatItemObject("Float", texture(source.floatObject));
    lineChoices[0] = new CYFishFloatItemObject("Line", texture(source.lineChoices[0]));
    lineChoices[1] = new CYFishFloatItemObject("Line", texture(source.lineChoices[1]));
    lineObject = lineChoices[0];
    for (CYFishFloatItemObject* f : {floatObject, lineChoices[0], lineChoices[1]}) {
        AttachChild(f);
        f->Show(false);
    }
}

// Leaves hookedFish and continueFlag alone. Prepare2Fish depends on this: it resets the rod and
// afterwards still asks whether a fish is on the hook.
void CYFishRodItemObject::ResetFishing()
{
    baitIndex = 0;
    chargeTime = castTime = biteTimer = 0;
    biteFlag = 0;
    castKind = 0;
    catchLength = 0;
    catchStrength = fishId = 0;
    castPoint = {};
    castValid = 0;
    previousCastTime = 0;
    rippleState = kRippleNone;
    rodStage = kRodIdle;
    bobTimer = rippleTimer = 0;
    bobIndex = 0;
    smallRippleFrame = bigRippleFrame = 0;
}

// Only forgets the fish; it is neither detached nor deleted here.
void CYFishRodItemObject::ClearCatch()
{
    hookedFish = nullptr;
    continueFlag = 0;
}

void CYFishRodItemObject::ShowFloat(bool on)
{
    if (floatObject) floatObject->Show(on);
}

void CYFishRodItemObject::ShowLine(bool on)
{
    if (lineObject) lineObject->Show(on);
}

bool CYFishRodItemObject::FloatShown() const { return floatObject && floatObject->Shown(); }
bool CYFishRodItemObject::LineShown() const { return lineObject && lineObject->Shown(); }

// Kind 18 uses the second line and other kinds the first. The visibility is carried over, so
// changing the line in mid cast neither hides nor reveals it.
void CYFishRodItemObject::ChooseLine(LONG kind)
{
    const bool shown = LineShown();
    ShowLine(false);
    lineObject = lineChoices[kind == 18 ? 1 : 0];
    ShowLine(shown);
}

void CYFishRodItemObject::SetRodModel(int straight)
{
    showStraight = straight ? 1 : 0;
    CYGraphicObject* wanted = showStraight ? straightMesh : castMesh;
    if (graphic && wanted && graphic->child != wanted) {
        CYGraphicObject* old = graphic->child;
        // The new mesh takes over the old one's place in the sibling list, and the old one is
        // unlinked so that it no longer leads into the tree. It remains reachable through
        // straightMesh or castMesh.
        wanted->next = old ? old->next : nullptr;
        if (old) old->next = nullptr;
        graphic->child = wanted;
    }
    if (wanted) wanted->visible = 1;
    handOffset = 0;
}

LONG CYFishRodItemObject::ShownMeshSlot() const
{
    const CYGraphicObject* shown = graphic ? graphic->child : nullptr;
    return shown && shown->IsKindOf(kGraphicZMesh) ? static_cast<const CYASEGraphicObject*>(shown)->slot : -1;
}

// Takes the far corners of the local box as tip and butt. The world matrix must be this frame's,
// which is why DrawSelf calls this after the base draw.
void CYFishRodItemObject::UpdateTipPositions()
{
    const CYNode* node = AsNode(graphic);
    const Matrix4x4 m = node ? node->worldMatrix : Matrix4x4::Identity();
    TransformPoint(tipPosition, localBox.max, m);
    TransformPoint(buttPosition, localBox.min, m);
}

LONG CYFishRodItemObject::BaitCode(LONG index) const
{
    // A rod without baits is never read past its list.
    if (index < 0 || static_cast<size_t>(index) >= baitList.size()) return 0;
    // Only the low 16 bits are the bait code: 0x00120034 gives 0x0034.
    return baitList[static_cast<size_t>(index)] & 0xFFFF;
}

// Also advances the bob, so call it once per draw. With an entry of 1.2 a waiting float sits at
// -10 until 1.2 and at -8 until 2.4; then the timer restarts with the next entry in its first
// half.
float CYFishRodItemObject::BobOffset()
{
    float t = kBobTimes[bobIndex];
    bool first = bobTimer > 0 && bobTimer <= t;
    if (bobTimer > 2 * t) {
        bobTimer = 0;
        bobIndex = (bobIndex + 1) % 10;
        first = true;
    } else if (bobTimer <= 0) {
        return 0;
    }
    if (first) {
        // The division is a whole-number one, so the random part is 0 to 3 and the offset -17 to
        // -14; the second half gives -10 to -7.
        if (rodStage == kRodFighting) return static_cast<float>((std::rand() % 16) / 4 - 17);
        return rodStage == kRodWaiting ? -10.0f : 0.0f;
    }
    if (rodStage == kRodFighting) return static_cast<float>((std::rand() % 16) / 4 - 10);
    return rodStage == kRodWaiting ? -8.0f : 0.0f;
}

bool CYFishRodItemObject::DrawSelf(IObjectView& view)
{
    if (!graphic || !graphic->visible || !view.IsDrawingPrimary()) return true;
    const float dt = FrameStep();
    bobTimer += dt;
    bool floatHidden = false, lineHidden = false;
    if (FloatShown()) {
        rippleTimer += dt;
        const bool advance = rippleTimer > 0.15f;
        if (advance) rippleTimer = 0;
        if (rippleState == kRippleSmall || rippleState == kRippleBig) {
            const bool big = rippleState == kRippleBig;
            // The other ripple goes back to its first picture, so it starts from there when the
            // state changes.
            if (big) smallRippleFrame = 0;
            else bigRippleFrame = 0;
            const float h = big ? 24.0f : 16.0f;
            // The ripple lies slightly above the water so that the surface does not cover it.
            const float z = castPoint.z + 2;
            const Vec3 corners[4] = {{castPoint.x - h, castPoint.y - h, z},
                                     {castPoint.x + h, castPoint.y - h, z},
                                     {castPoint.x + h, castPoint.y + h, z},
                                     {castPoint.x - h, castPoint.y + h, z}};
            const BYTE frame = big ? bigRippleFrame : smallRippleFrame;
            view.DrawTexturedQuad(corners, IconTexture(rippleIcons[static_cast<size_t>((big ? 5 : 0) + frame)]), 1.0f,
                                  2);
            if (advance) {
                if (big) bigRippleFrame = static_cast<BYTE>((bigRippleFrame + 1) % 5);
                else smallRippleFrame = static_cast<BYTE>((smallRippleFrame + 1) % 5);
            }
        } else {
            smallRippleFrame = bigRippleFrame = 0;
        }
        const float dz = BobOffset();
        PlaceObject(*floatObject, {castPoint.x, castPoint.y, castPoint.z + dz});
        // Float and line are rendered here and hidden during the base draw, then shown again
        // below. Without the second step FloatShown would be false in the next frame and the float
        // would vanish.
        view.RenderGraphic(*floatObject->graphic);
        floatObject->Show(false);
        floatHidden = true;
        if (LineShown()) {
            CY2DImage* line = lineObject->Picture();
            const CY2DImage* bob = floatObject->Picture();
            if (line && bob) {
                // The anchor is read from the float's view position after the float has been
                // rendered, so the line meets it where it is in this frame.
                line->SetAnchor(bob->viewPosition.x, bob->viewPosition.y + 25.0f, bob->viewPosition.z);
                line->inViewSpace = 1;
            }
            view.RenderGraphic(*lineObject->graphic);
            lineObject->Show(false);
            lineHidden = true;
        }
    }
    const bool goOn = CYItemObject::DrawSelf(view);
    // The mesh was just placed in the hand: the line and a hooked fish hang from its tip.
    UpdateTipPositions();
    if (floatHidden) floatObject->Show(true);
    if (lineHidden) lineObject->Show(true);
    // An item draws only itself and its holder draws only the item, so the rod draws the
    // fish on its hook (the angler's own catch, or one replayed for another player);
    // the floats among its children are drawn above.
    if (!goOn)
        for (CYBaseObject* child = firstChild; child; child = child->nextSibling)
            if (child->IsKindOf(CLASS_FISH)) child->DrawSelf(view);
    return goOn;
}
