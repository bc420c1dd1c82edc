/*
 * Runs a game character: which action it plays, how it moves, how it is drawn with its dress, held
 * item, label and shadow, and how it answers traces and bumps. A requested action waits in
 * nextAction until the current state may be left, either in the request itself or later in Update.
 * Update advances the real position, while DrawSelf only predicts ahead of it for the picture. The
 * character owns its dress items, held item and balloons, but merely points to its seat. The
 * character scene must be installed before characters are updated, drawn or destroyed.
 */
#include "objects/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "app/Maths.h"
#include "objects/ActionTable.h"
#include "objects/CharacterScene.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "platform/ByteText.h"
#include "platform/Seam.h"
#include "world/AnimationPack.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

ICharacterScene* g_scene = nullptr;

constexpr DWORD kLabelFlags = kCharShowLabel | kCharLabelBlue | kCharLabelOutlined | kCharLabelPink | kCharLabelOrange;

int BoneCount(const CYGraphicObject* g)
{
    return g && g->IsKindOf(kGraphicModelNode) ? static_cast<int>(static_cast<const CYModelNode*>(g)->boneCount) : 0;
}

CYNode* Root(CYGraphicObject* g) { return AsNode(g); }

} // namespace

ICharacterScene& CharacterScene()
{
    return platform::InstalledSeam(g_scene, "the character scene (SetCharacterScene)");
}
void SetCharacterScene(ICharacterScene* scene) { g_scene = scene; }

// ---- animated objects ----

CYAnimatedBaseObject::CYAnimatedBaseObject(const CYAnimatedBaseObject& source, bool keepName)
    : CYObject(source, keepName)
{
    if (!source.animator) return;
    animator = std::make_unique<CYAnimator>(*source.animator);
    // The copied animator is tied to this object and its own graphic, with the bone count taken
    // from that graphic, and then starts on animation 0.
    animator->Bind(this, graphic, BoneCount(graphic));
    animator->Play(0, 0, 0);
}

CYAnimatedBaseObject::~CYAnimatedBaseObject()
{
    if (animator) animator->Free();
}

void CYAnimatedBaseObject::ReleaseGraphics()
{
    CYObject::ReleaseGraphics();
    if (animator) {
        // The animator outlives the graphics, so its pointer into the node tree is cleared with
        // them.
        animator->nodeTree = nullptr;
    }
}

// ---- construction ----

CYCharacter::CYCharacter(LONG bodyIndex, const char* characterName) : KindOf(characterName), body(bodyIndex)
{
    azimuth = kPi / 2;
    ResetNodeFlags();
    SetHandBone(true);
}

CYCharacter::CYCharacter(const CYCharacter& base, bool keepName) : KindOf(base, keepName)
{
    body = base.body;
    jumpFromGround = base.jumpFromGround;
    jumpStartHeight = base.jumpStartHeight;
    flags = base.flags;
    azimuth = kPi / 2;
    if (animator) animator->Advance(0.1f);
    position = previousPosition = Vec3{100, 0, 0};
    collisionBox = localBox;
    SetHandBone(true);
    // The default dresses go on first, then each body expression template whose gender equals this
    // body is cloned and attached.
    for (LONG slot = 0; slot < kDressSlotCount; ++slot) ShowDefaultDress(slot);
    for (LONG i = 0; g_itemTemplates.templates && i < g_itemTemplates.templateCount; ++i) {
        CYItemObject* t = g_itemTemplates.templates[i];
        if (!t || !t->IsKindOf(CLASS_BODYEXPRESSION) || t->AttachInfo().gender != body) continue;
        CYItemObject* face = CloneItemObject(*t);
        // A clone that could not attach has no parent to delete it, so it is freed here.
        if (!face->AttachTo({this, {}})) delete face;
    }
}

CYCharacter::~CYCharacter()
{
    CharacterScene().ForgetCharacter(*this);
    DropBalloons();
    delete heldItem;
    heldItem = nullptr;
    for (CYItemObject*& item : dress) {
        delete item;
        item = nullptr;
    }
}

void CYCharacter::ReleaseGraphics()
{
    // The balloons hang below the character but are its own: they go the way the
    // destructor takes them, not with the other children.
    DropBalloons();
    // The hand bone is a node inside the graphic, so the pointer must not survive it.
    handBone = nullptr;
    CYAnimatedBaseObject::ReleaseGraphics();
}

void CYCharacter::DropBalloons()
{
    // Each balloon leaves the tree before it is deleted, and its pointer is nulled. The destructor
    // can therefore run this again after ReleaseGraphics and find nothing to do.
    for (CYItemObject** balloon : {&chatBalloon, &otherBalloon}) {
        if (*balloon) (*balloon)->Detach();
        delete *balloon;
        *balloon = nullptr;
    }
}

bool CYCharacter::LoadBaseModel(const char* folder, CRenderView& rv)
{
    const std::string prefix = std::string(folder) + "\\";
    {
        // The texture prefix applies only while the model loads; the scope ends before the
        // animations are read.
        TexturePrefixScope scope(prefix.c_str());
        if (!LoadBoneFile(folder, rv) || !graphic) return false;
    }
    animator = std::make_unique<CYAnimator>();
    // The animator can only be set up now, as it needs the loaded graphic and its bone count.
    animator->Init(this, graphic, BoneCount(graphic), kAnimationSlotCount);
    LoadCharacterAnimations(*animator, folder);
    ResetNodeFlags();
    // Looked up again because the constructor's search ran before this graphic was there.
    SetHandBone(true);
    return true;
}

void CYCharacter::SetLabelName(const char* text) { platform::CopyText(labelText + 50, 50, text); }

// ---- actions ----

CYActionState* CYCharacter::CurrentState() const
{
    // Both indexes are checked before the table is read. Callers must also expect null for a valid
    // pair whose table entry is empty.
    if (body < 0 || body >= kActionBodies || currentAction < 0 || currentAction >= kActionCount) return nullptr;
    return g_actionTable[body][currentAction];
}

// Redirects a requested action according to water, action flags, condition and posture. The rules
// run in order and each sees the result of the one before, so moving one changes the outcome. On
// land with 0x10000 and 0x100000 set, a request for 1 first becomes 66 and then 69.
LONG CYCharacter::MapAction(LONG w) const
{
    const bool water = (flags & kCharInWater) != 0;
    const DWORD f = actionFlags;
    auto in = [&w](std::initializer_list<LONG> set) { return std::find(set.begin(), set.end(), w) != set.end(); };
    if (water && in({1, 3})) w = 13;
    if ((f & 0x1) && w == 1) w = 6;
    if ((f & 0x1000) && w == 0) w = 63;
    if ((f & 0x10000) && in({1, 3})) w = 66;
    if ((f & 0x80000) && !water && in({0, 1, 2, 3, 66})) w = 67;
    if ((f & 0x100000) && !water) {
        if (in({0, 1})) w = 68;
        if (in({2, 3, 66})) w = 69;
    }
    if ((f & 0x200000) && in({0, 1, 2, 3, 13, 66})) w = 71;
    if (f & 0x400000) {
        if (in({0, 1})) w = 73;
        if (in({2, 3, 13, 66})) w = 74;
    }
    if (f & 0x20000) {
        if (in({0, 1})) w = 76;
        if (in({2, 3, 13, 66})) w = 77;
    }
    // Below an average of 50, actions 0 to 4 become 5 to 9, and 30 to 51 are refused by answering
    // with the current action.
    if (conditionAverage < 50) {
        if (w < 5) w += 5;
        else if (w >= 30 && w <= 51) w = currentAction;
    }
    // Posture decides the rest of this range. Lying turns 19 into 21 and the others into 11,
    // sitting turns all into 4, and any other posture uses the pairs, such as 15 to 16. No second
    // number in a pair is also a first, so the loop changes an action at most once.
    if (w >= 15 && w <= 51) {
        if (posture == kPostureLying) {
            w = w == 19 ? 21 : 11;
        } else if (posture == kPostureSitting) {
            w = 4;
        } else {
            static constexpr LONG kPairs[][2] = {{15, 16}, {17, 18}, {22, 23}, {24, 25}, {26, 27}, {28, 29}, {30, 31},
                                                 {32, 33}, {34, 35}, {36, 37}, {38, 39}, {40, 41}, {42, 43}};
            for (const auto& pair : kPairs)
                if (w == pair[0]) w = pair[1];
        }
    }
    // Below 20 even action 10 is refused, again by keeping the current action.
    if (conditionAverage < 20 && w == 10) w = currentAction;
    return w;
}

// Only books the mapped action; entering it is left to ChangeAction or Update. A lying character
// that is to get up is also sent through GetUp here.
LONG CYCharacter::SetNextAction(LONG action)
{
    nextAction = MapAction(action);
    if (posture == kPostureLying && nextAction == kGetUpAction) CYItemActionState::GetUp(*this, 2);
    return nextAction;
}

// Both numbers of a pair from MapAction give the same status. The default 0 matters to Update,
// which replaces it with a low-condition code when one applies.
void CYCharacter::SetActionStatus(LONG action)
{
    switch (action) {
    case 5: statusCode = 1; break;
    case 6: statusCode = 2; break;
    case 8: statusCode = 3; break;
    case 15:
    case 16: statusCode = 9; break;
    case 30:
    case 31: statusCode = 5; break;
    case 32:
    case 33: statusCode = 6; break;
    case 34:
    case 35: statusCode = 7; break;
    case 36:
    case 37: statusCode = 10; break;
    case 40:
    case 41: statusCode = 8; break;
    default: statusCode = 0; break;
    }
}

void CYCharacter::EnterNextAction()
{
    actionStartTime = GetGameContext()->drawTime;
    // The action number changes even when it has no state, so currentAction and the pose on show
    // can differ.
    currentAction = nextAction;
    // An action without a state keeps the pose it had.
    if (CYActionState* state = CurrentState(); state && animator) state->Enter(*animator);
    SetActionStatus(currentAction);
}

// Actions not listed leave posture and furniture flag as they were. MapAction reads the posture
// for the next request, so this has to follow every change of currentAction.
void CYCharacter::PostureFromAction()
{
    switch (currentAction) {
    case kStandAction:
    case kTiredStandAction:
        posture = kPostureStanding;
        flags &= ~static_cast<DWORD>(kCharOnFurniture);
        break;
    case kSitAction:
    case kTiredSitAction:
        posture = kPostureSitting;
        flags |= kCharOnFurniture;
        break;
    case kLieAction:
        posture = kPostureLying;
        flags |= kCharOnFurniture;
        break;
    default: break;
    }
}

namespace {

// A missing state counts as finished: nothing is playing that must end first.
bool StateFinished(const CYActionState* s) { return !s || s->finished != 0; }

} // namespace

// An action out of range changes nothing. A valid one ends any walk or run to a target, even if it
// must wait because the current state has not finished; Update then enters it later. The return
// value is the action now current, which may not be the one requested.
LONG CYCharacter::ChangeAction(LONG action, bool immediate)
{
    if (action < 0 || action >= kActionCount) return currentAction;
    flags &= ~static_cast<DWORD>(kCharWalkToTarget | kCharRunToTarget);
    SetNextAction(action);
    if (nextAction != currentAction && (StateFinished(CurrentState()) || immediate)) EnterNextAction();
    if (immediate && animator) animator->Advance(0.2f);
    PostureFromAction();
    return currentAction;
}

// Works like ChangeAction but skips MapAction, so flags, condition and posture do not redirect the
// number.
LONG CYCharacter::ApplyAction(LONG action, bool immediate)
{
    if (action < 0 || action >= kActionCount) return currentAction;
    flags &= ~static_cast<DWORD>(kCharWalkToTarget | kCharRunToTarget);
    nextAction = action;
    const bool mayLeave = StateFinished(CurrentState()) || immediate;
    if (nextAction != currentAction && mayLeave) EnterNextAction();
    else if (action == kJumpAction && currentAction == kJumpAction && mayLeave) EnterNextAction(); // a jump again
    if (immediate && animator) animator->Advance(0.2f);
    PostureFromAction();
    return currentAction;
}

void CYCharacter::RestartAction()
{
    if (posture != kPostureStanding) CYItemActionState::GetUp(*this, 2);
}

void CYCharacter::ResetIdleTimer()
{
    const float now = GetGameContext()->drawTime;
    // A drawTime of 0 counts as not set yet, and GameSeconds supplies the start instead.
    idleDeadline = (now != 0 ? now : GameSeconds()) + kIdleSeconds;
}

// ---- the tick ----

void CYCharacter::Update()
{
    const CYGameContext& ctx = *GetGameContext();
    // A tick never moves more than 0.13 seconds' worth: after a stall of 2 seconds the character
    // advances 0.13, and a clock running backwards gives 0.
    const float dt = std::clamp(ctx.gameTime - ctx.prevGameTime, 0.0f, 0.13f);
    // Walking along the heading and sliding add up. The heading used is the one from before this
    // tick's turn.
    position.x += dt * (std::cos(azimuth) * speed + slideVelocity.x);
    position.y += dt * (std::sin(azimuth) * speed + slideVelocity.y);
    position.z += dt * (slideVelocity.z + verticalSpeed);
    azimuth += dt * turnRate;
    conditionAverage = static_cast<float>(condition[0] + condition[1] + condition[2]) / 3.0f;
    tired = conditionAverage < 50 ? 1 : 0;
    // In worlds numbered below 9999 the character is held inside a square whose y axis runs
    // negative, 80 units in from zero on both axes.
    if (CharacterScene().WorldNumber() < 9999) {
        position.x = std::clamp(position.x, 80.0f, 8100.0f);
        position.y = std::clamp(position.y, -8100.0f, -80.0f);
    }
    const CYActionState* state = CurrentState();
    // A waiting action is entered here only if the current one has no state or is a one-shot that
    // has finished. Leaving a state that repeats takes a new request.
    if (nextAction != currentAction && (!state || (state->IsOneShot() && state->finished))) {
        EnterNextAction();
        PostureFromAction();
    }
    // Low-condition codes appear only when the action has no status of its own, and the first low
    // value wins: conditions 40, 30 and 80 give 11.
    if (statusCode == 0) {
        if (condition[0] < 50) statusCode = 11;
        else if (condition[1] < 50) statusCode = 12;
        else if (condition[2] < 50) statusCode = 13;
    }
}

// ---- drawing ----

Vec3 CYCharacter::PredictPosition(float e) const
{
    // The same motion as in Update, carried e seconds past the last tick, raised by half a unit
    // and never below the floor.
    Vec3 p{position.x + e * (std::cos(azimuth) * speed + slideVelocity.x),
           position.y + e * (std::sin(azimuth) * speed + slideVelocity.y),
           position.z + e * (verticalSpeed + slideVelocity.z) + 0.5f};
    p.z = std::max(p.z, floorHeight);
    return p;
}

namespace {

bool IsRideItem(const CYDressItemObject* item)
{
    if (!item) return false;
    const auto& ids = item->AttachInfo().secondIds;
    return ids && !ids->empty() && ids->front() == -4;
}

} // namespace

bool CYCharacter::DrawSelf(IObjectView& view)
{
    // Reset on each call, before the visibility check; showing a ride item below changes it to 0.
    handAttachMode = 2;
    CYNode* root = Root(graphic);
    if (!graphic || !graphic->visible) return false;
    const CYGameContext& ctx = *GetGameContext();
    // The time since the last tick, under the same 0.13 limit that Update uses.
    const float e = std::min(ctx.drawTime - ctx.gameTime, 0.13f);
    Vec3 p = PredictPosition(e);

    CYDressItemObject* slot10 = DressAt(10);
    const bool ride = IsRideItem(slot10);
    const bool riding = IsInMountedAction();
    const bool rod = IsHoldingFishRod();
    ICharacterScene& scene = CharacterScene();
    // The 90 units of sinking are offset by larger mount heights in this branch. With 0x200000 the
    // sum is -90 + 115 = 25, and with 0x400000 it is -90 + 160 = 70, the same lifts the land
    // branch adds. A change to one branch usually needs its match in the other.
    if (SinksInWater(scene.IsWater(p.x, p.y) && scene.GroundHeight(p.x, p.y) + 10 > p.z)) {
        p.z -= 90;
        if ((actionFlags & 0x40000) && currentAction == kSwimAction) p.z -= 70;
        if (slot10 && !riding) slot10->ShowOnCharacter(*this);
        if (riding && ride) {
            handAttachMode = 0;
            slot10->ShowOnCharacter(*this);
            if (actionFlags & 0x200000) p.z += 115;
            if (actionFlags & 0x400000) p.z += 160;
            if (actionFlags & 0x20000) p.z += 160;
        }
    } else {
        if (ride && currentAction != kJumpAction && !rod) {
            handAttachMode = 0;
            slot10->ShowOnCharacter(*this);
            if (riding) {
                if (actionFlags & 0x80000) p.z += 25;
                if (actionFlags & 0x100000) p.z += 10;
                if (actionFlags & 0x200000) p.z += 25;
                if (actionFlags & 0x400000) p.z += 70;
                if (actionFlags & 0x20000) p.z += 70;
            }
        }
        if (slot10 && (rod || !riding)) slot10->ShowOnCharacter(*this);
    }
    drawPosition = p;

    const float drawAzimuth = azimuth + e * turnRate;
    if (ctx.debugLevel != 0 && e != 0) DrawMotionLines(320, 0xFFFFFFFFu);
    if (root) {
        // Graphic and entity get the predicted placement, while position keeps the tick's value,
        // so frames do not add up errors in the movement.
        root->SetPosition(p.x, p.y, p.z);
        root->SetRotationZ(drawAzimuth);
    }
    entity->origin = p;
    entity->angles.y = drawAzimuth * 57.32484f;

    // The heading (azimuth) stays the tick's: the predicted one is only drawn.
    if (CYActionState* state = CurrentState(); state && animator) state->Animate(*animator);
    const bool goOn = CYBaseObject::DrawSelf(view);

    // The held item is placed from the hand bone's world matrix once the body has been drawn. Its
    // box is measured with that same matrix, so both use one placement.
    if (heldItem && handBone && heldItem->graphic) {
        handMatrix = AsNode(handBone) ? AsNode(handBone)->worldMatrix : Matrix4x4::Identity();
        // A fishing rod sits higher in the hand by its own offset.
        if (heldItem->IsKindOf(CLASS_FISHROD))
            handMatrix.at(2, 3) += static_cast<CYFishRodItemObject*>(heldItem)->handOffset;
        if (CYNode* held = Root(heldItem->graphic)) held->SetFromMatrix(handMatrix, false);
        heldItem->UpdateBounds(&handMatrix);
        heldItem->Draw(view);
        handMatrix = Matrix4x4::Identity();
    }
    if (castsShadow && posture == kPostureStanding) {
        const Matrix4x4 m = view.GraphicRootMatrix(*graphic);
        // During a jump the shadow stays at the take-off height instead of rising with the body.
        view.DrawGroundShadow(localBox, m, currentAction == kJumpAction ? jumpStartHeight : p.z);
    }
    // Cleared on each draw and set again by PlaceOverlayLabel, so the flag tells whether the last
    // draw got as far as the overlay.
    flags &= ~static_cast<DWORD>(kCharOverlayDrawn);
    if (flags & kLabelFlags) DrawOverlay(view);
    return goOn;
}

// Returns false when the box is hidden from view, and then neither label nor icons are drawn.
// Otherwise x and y receive the label's place: 25 above the box for a standing character, 10 below
// its top for a lying one, and level with the top for other postures.
bool CYCharacter::PlaceOverlayLabel(IObjectView& view, int& x, int& y)
{
    flags |= kCharOverlayDrawn;
    OrientedBox box;
    GetWorldBoundingBox(view, box);
    if (view.IsBoxOccludedFront(box)) return false;
    LONG rect[4];
    GetScreenRect(view, rect);
    const int top = rect[1];
    x = rect[0];
    y = posture == kPostureLying ? top + 10 : (posture == kPostureStanding ? top - 25 : top);
    DrawStatusIcons(x, y);
    return true;
}

void CYCharacter::DrawOverlay(IObjectView& view)
{
    int left = 0, y = 0;
    if (!PlaceOverlayLabel(view, left, y)) return;
    DWORD colour = 0xFFFFFFFFu, outline = 0;
    int style = 900;
    // The first match wins, so an outlined label stays outlined even with a colour flag set. The
    // flagged styles use 916, while selection, cyan and the plain label keep 900.
    if (flags & kCharLabelOutlined) {
        outline = 0xFF000000u;
        colour = 0xFFCCF000u;
        style = 916;
    } else if (flags & kCharLabelPink) {
        colour = 0xFFFF50FFu;
        style = 916;
    } else if (flags & kCharLabelOrange) {
        colour = 0xFFFFAA00u;
        style = 916;
    } else if (flags & kCharLabelBlue) {
        colour = 0xFF0000FFu;
        style = 916;
    } else if (CharacterScene().IsSelected(*this)) {
        colour = 0xFF00FF78u;
    } else if (flags & kCharLabelCyan) {
        colour = 0xFF00FFFFu;
    } else if (flags & kCharShowLabel) {
        colour = 0xFF00FF78u;
    }
    CharacterScene().DrawLabel(LabelName(), left, y, colour, outline, style);
    if (GetGameContext()->debugLevel != 0 && CharacterScene().IsSelected(*this)) {
        DrawMotionLines(400, 0xFF0000FFu);
        char line[160];
        std::snprintf(line, sizeof line, "Az: %.4f IAz: %.4f SAz: %.4f IX : %d AX:%d ", azimuth, idealAzimuth, turnRate,
                      static_cast<int>(nextAction), static_cast<int>(currentAction));
        CharacterScene().DrawDebugText(10, 460, line, 0xFF0000FFu);
    }
}

void CYCharacter::DrawMotionLines(int y, DWORD colour) const
{
    char line[200];
    std::snprintf(line, sizeof line, "pos : %.4f %.4f %.4f Ideal: %.4f %.4f %.4f", position.x, position.y, position.z,
                  idealPosition.x, idealPosition.y, idealPosition.z);
    CharacterScene().DrawDebugText(10, y, line, colour);
    const Vec3& v = slideVelocity;
    std::snprintf(line, sizeof line, "m_Sli : %.4f %.4f %.4f Magni:%.4f  Spe: %.4f", v.x, v.y, v.z, Vec3Length(v),
                  speed);
    CharacterScene().DrawDebugText(10, y + (y == 320 ? 20 : 40), line, colour);
}

void CYCharacter::DrawStatusIcons(int x, int y)
{
    if (!(flags & kCharShowLabel)) return;
    // Counts the icons drawn, not the bits passed, so they stand side by side without gaps: bits 0
    // and 5 land at x and x + 17.
    int drawn = 0;
    for (int i = 0; i < 15; ++i)
        if (statusIcons & (1u << i)) CharacterScene().DrawStatusIcon(i, x + 17 * drawn++, y - 20);
}

void CYCharacter::TraceTest(TraceQuery& trace, IObjectView& view)
{
    // A character is hit by its box, not its mesh, whatever its solid kind.
    if (graphic && this != trace.ignoreObject && view.IsSphereVisible(worldBox)) {
        // Kept to tell afterwards whether this character brought the nearest hit closer; only then
        // does it become the hit object.
        const float before = trace.nearest;
        if (trace.queryType == TraceQuery::segment || trace.queryType == TraceQuery::segmentAlt) {
            OrientedBox box;
            GetWorldBoundingBox(view, box);
            // The axis-aligned box is tested first as a cheap rejection before the exact test
            // against the turned box.
            if (SegmentBoxOverlap(trace.start, trace.end, worldBox) &&
                SegmentOrientedBoxOverlap(trace.start, trace.end, box)) {
                const float f = SegmentBoxEntryFraction(trace.start, trace.end, box);
                if (f < trace.nearest) trace.nearest = f;
            }
        } else if ((trace.queryType == TraceQuery::boxOverlap || trace.queryType == TraceQuery::sweptBox) &&
                   BoxOverlap(trace.bounds, worldBox)) {
            view.PickGraphic(*graphic, trace);
        }
        if (trace.nearest < before) trace.hitObject = this;
    }
    // Children and siblings are traced even when this character is ignored or not visible, since
    // the recursion is what carries the trace through the tree.
    if (firstChild) firstChild->TraceTest(trace, view);
    if (nextSibling) nextSibling->TraceTest(trace, view);
}

// Handles a bump first, then notifies the bumped object, and last checks whether the walk has come
// close enough to its target. A bump ends the walk and drops the target whether or not the
// interaction took place.
void CYCharacter::HandleCollisionEvents()
{
    auto interact = [this] {
        if (interactTarget) interactTarget->Interact(0, 0, 0, 0);
        StopSliding();
    };
    if (flags & kCharBumped) {
        flags &= ~static_cast<DWORD>(kCharWalkToTarget | kCharRunToTarget);
        bool near = false;
        if (bumpedObject && interactTarget && bumpedObject->IsKindOf(CLASS_CHAIR) &&
            interactTarget->IsKindOf(CLASS_CHAIR)) {
            // The low 16 bits of the id choose the chairs numbered 89 to 94. For these, bumping
            // one chair within 100 units of the target chair counts as reaching the target.
            const LONG number = static_cast<const CYItemObject*>(bumpedObject.get())->id & 0xFFFF;
            const CYNode* a = Root(bumpedObject->graphic);
            const CYNode* b = Root(interactTarget->graphic);
            if (number >= 89 && number <= 94 && a && b) {
                near = Vec3Distance(a->transform.position, b->transform.position) < 100;
            }
        }
        if ((flags & kCharWalkToUse) && interactTarget && (bumpedObject == interactTarget || near)) interact();
        interactTarget = nullptr;
        flags &= ~static_cast<DWORD>(kCharWalkToUse);
    }
    if (bumpedObject) {
        bumpedObject->Notify(0);
        bumpedObject = nullptr;
    }
    if ((flags & kCharWalkToUse) && interactTarget) {
        const CYNode* t = Root(interactTarget->graphic);
        if (t) {
            // Without a bump, coming within 50 units is enough. The walk flags are cleared before
            // the interaction, so flags it sets are kept.
            if (Vec3Distance(t->transform.position, position) < 50) {
                flags &= ~static_cast<DWORD>(kCharWalkToUse | kCharWalkToTarget | kCharRunToTarget);
                interact();
                interactTarget = nullptr;
            }
        }
    }
}

// ---- body ----

void CYCharacter::ResetNodeFlags()
{
    // Hides every mesh node in the graphic and leaves other kinds of node as they are. The walk
    // uses its own stack, like FindGraphicNode.
    if (!graphic) return;
    std::vector<CYGraphicObject*> pending{graphic};
    while (!pending.empty()) {
        CYGraphicObject* g = pending.back();
        pending.pop_back();
        if (g->IsKindOf(kGraphicSMDMesh)) g->visible = 0;
        if (g->GetNext()) pending.push_back(g->GetNext());
        if (g->GetChild()) pending.push_back(g->GetChild());
    }
}

// Size 3 is the neutral build and each step changes width and depth by 0.015, so size 5 adds 0.03.
// Height ignores the size. Without full, all three axes lose 0.02. The size is stored even if
// there is no graphic to scale.
void CYCharacter::SetBodySize(LONG size, bool full)
{
    bodySize = size;
    CYNode* root = Root(graphic);
    if (!root) return;
    const float less = full ? 0 : 0.02f;
    const float side = kBodyBaseScale + static_cast<float>(size - 3) * 0.015f - less;
    root->SetScale(side, side, kBodyBaseScale - less);
}

// The result is null when the graphic lacks the bone, and DrawSelf then leaves out the held item.
void CYCharacter::SetHandBone(bool finger) { handBone = FindGraphicNode(finger ? "Bip01_R_Finger0" : "Bip01_Head"); }

bool CYCharacter::IsHoldingFishRod() const { return heldItem && heldItem->IsKindOf(CLASS_FISHROD); }

// ---- seats ----

void CYCharacter::OccupyFurniture(CYFurnitureItemObject* furniture)
{
    // The old seat is always given up first, so passing null simply leaves the furniture.
    LeaveFurniture();
    seat = furniture;
    if (!seat) return;
    seat->flags |= 0x2;
    // Movement left over from walking would otherwise carry the character off the seat in the next
    // Update.
    speed = verticalSpeed = turnRate = 0;
    if (seat->IsKindOf(CLASS_CHAIR) || seat->IsKindOf(CLASS_BED)) castsShadow = 0;
}

void CYCharacter::LeaveFurniture()
{
    if (!seat) return;
    seat->flags &= ~static_cast<DWORD>(0x2);
    if (seat->IsKindOf(CLASS_CHAIR) || seat->IsKindOf(CLASS_BED)) castsShadow = 1;
    // The bed is released while seat still points to it; the pointer is cleared last.
    if (seat->IsKindOf(CLASS_BED)) ReleaseBed(*seat);
    seat = nullptr;
}

void CYCharacter::ReleaseBed(CYFurnitureItemObject& bed)
{
    if (bed.IsKindOf(CLASS_BED)) static_cast<CYBedFurnitureItemObject&>(bed).LeaveBed(*this);
}

// ---- dress slots ----

CYDressItemObject* CYCharacter::DressAt(LONG slot) const
{
    // Null stands for a slot out of range, an empty slot and an item that is not a dress, so
    // callers need a single check.
    if (slot < 0 || slot >= kDressSlotCount) return nullptr;
    CYItemObject* item = dress[static_cast<size_t>(slot)];
    return item && item->IsKindOf(CLASS_DRESS) ? static_cast<CYDressItemObject*>(item) : nullptr;
}

namespace {

CYDressItemObject* DefaultDress(LONG body, LONG slot)
{
    const LONG id = FindDefaultDressId(body, slot);
    CYItemObject* t = id > 0 ? FindItemTemplate(id) : nullptr;
    return t && t->IsKindOf(CLASS_DRESS) ? static_cast<CYDressItemObject*>(t) : nullptr;
}

} // namespace

// Gives -1 when body and slot have no default dress, 1 when it was shown and 0 when showing it
// failed. The template itself is shown, not a clone, so the slot stays empty.
LONG CYCharacter::ShowDefaultDress(LONG slot)
{
    CYDressItemObject* d = DefaultDress(body, slot);
    if (!d) return -1;
    return d->ShowOnCharacter(*this) ? 1 : 0;
}

// A worn item is taken off but not deleted: takenOff owns it until ReleaseTakenOff hands it over.
// An empty slot has its default dress hidden instead.
void CYCharacter::ClearDressSlot(LONG slot)
{
    if (slot < 0 || slot >= kDressSlotCount) return;
    CYItemObject*& item = dress[static_cast<size_t>(slot)];
    if (item) {
        // The name item refers to the slot itself, so the pointer is copied before the slot is
        // nulled.
        CYItemObject* off = item;
        off->Detach();
        item = nullptr;
        takenOff.emplace_back(off);
    } else if (CYDressItemObject* d = DefaultDress(body, slot)) {
        d->HideOnCharacter(*this);
    }
}

void CYCharacter::ReleaseTakenOff(const CYItemObject* item)
{
    for (auto it = takenOff.begin(); it != takenOff.end(); ++it)
        if (it->get() == item) {
            // Ownership passes to the caller here. Erasing without the release would delete the
            // item the caller is about to use.
            static_cast<void>(it->release());
            takenOff.erase(it);
            return;
        }
}

// Unlike ClearDressSlot, this deletes the worn item. It then puts on a clone of itemId, or falls
// back to the default dress when the id is 0, unknown or cannot be attached.
void CYCharacter::RemoveDress(LONG slot, LONG itemId)
{
    if (slot < 0 || slot >= kDressSlotCount) return;
    CYItemObject*& item = dress[static_cast<size_t>(slot)];
    if (item) {
        CYItemObject* gone = item;
        gone->Detach();
        item = nullptr;
        delete gone;
    }
    if (itemId != 0) {
        const CYItemObject* t = FindItemTemplate(itemId);
        CYItemObject* clone = t ? CloneItemObject(*t) : nullptr;
        if (!clone || !clone->AttachTo({this, {}})) {
            delete clone;
            ShowDefaultDress(slot);
            return;
        }
        // A dress item fills its slot as it attaches; anything else joins the tree.
        if (clone->IsKindOf(CLASS_DRESS))
            actionFlags |= static_cast<DWORD>(static_cast<CYDressItemObject*>(clone)->dressFlags);
        return;
    }
    // The default dress of slot 6 stays off while any worn dress carries kCoversSlot6.
    if (slot == 6) {
        for (LONG s = 0; s < kDressSlotCount; ++s)
            if (const CYDressItemObject* d = DressAt(s); d && (d->dressFlags & CYDressItemObject::kCoversSlot6)) return;
    }
    ShowDefaultDress(slot);
}
