/*
 * Shows the other players from their replicated casts and publishes the local player's own.
 * CreatePlayerCharacter builds a character once its cast is placed and in view, ApplyPlayerLooks
 * dresses and labels it, and ApplyPlayerState moves it: it stores the reported values, steers
 * towards them, turns, then replays the action. Fishing needs extra state, so it travels in the
 * havings list, written by EncodeFishingState on one side and read by DecodeFishingState on the
 * other; the two must keep the same layout.
 */
#include "objects/OtherPlayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "app/GameWindow.h"
#include "app/Maths.h"
#include "app/UiFormat.h"
#include "objects/Camera.h"
#include "objects/CharacterScene.h"
#include "objects/ChatBalloon.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/PlaceScene.h"
#include "objects/SmallItemKinds.h"
#include "platform/ByteText.h"
#include "replica/Players.h"
#include "world/GraphicObject.h"

using in_stage_client::PlayerCast;

namespace {

// Turn limits in radians per second, about 136 and 130 degrees; body 1 uses the second.
constexpr float kOtherMaxTurn[2] = {2.3726f, 2.268f};
// An item id holds the kind in its high half and the index in its low half, so index 5 of this
// kind is 0x2c0005.
constexpr LONG kRodKind = 0x2c0000;
constexpr LONG kFishKind = 0x2b0000;
// A sign with exactly this text counts as no sign.
constexpr const char* kNoSign = "No PublicInfo";
bool g_firstAnnouncement = true;

Vec3 Scaled(const Vec3& v, float k) { return {v.x * k, v.y * k, v.z * k}; }
Vec3 CutTo(const Vec3& v, float limit)
{
    // Keeps the direction and shortens only the length: (3, 4, 0) cut to 2.5 becomes (1.5, 2, 0).
    const float l = Vec3Length(v);
    return l > limit && l > 0 ? Scaled(v, limit / l) : v;
}
Vec3 ToVec(const C3DVector& v) { return {v.x, v.y, v.z}; }

// The name predicates of the main window answer false in this client.
bool MarkA(const char*) { return false; }
bool HiddenByName(const char*) { return false; }
bool MarkC(const char*) { return false; }

bool OtherOutdoors() { return CharacterScene().WorldNumber() < 9999; }

void SetRootScale(CYCharacter& c)
{
    if (CYNode* root = AsNode(c.graphic)) root->SetScale(g_avatarScale[0], g_avatarScale[1], g_avatarScale[2]);
}

// Copies the bits instead of converting the value, so 1.0f travels as 0x3F800000 and fractions
// survive the trip through a list of LONGs.
float LongAsFloat(LONG v)
{
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}
LONG FloatAsLong(float f)
{
    LONG v;
    std::memcpy(&v, &f, sizeof v);
    return v;
}

// A clone of the template kind | index; none (and a warning) for an index outside
// the id's low half or without a template.
CYItemObject* CloneByIndex(LONG kind, LONG index)
{
    if (index < 0 || index > 0xFFFF) {
        PlaceScene().Trace("fishing state: item index out of range\n");
        return nullptr;
    }
    const CYItemObject* t = FindItemTemplate(kind | index);
    if (!t) {
        PlaceScene().Trace("fishing state: no item template\n");
        return nullptr;
    }
    return CloneItemObject(*t);
}

} // namespace

// Cuts text to fit without splitting a double-byte character, and terminates it. With capacity 4,
// one single-byte and two double-byte characters give 1 + 2 = 3 bytes; the last character would
// need 5 and is dropped whole. Null text copies as empty, and capacity 0 writes nothing.
void CopyWholeText(char* dest, size_t capacity, const char* text)
{
    if (capacity == 0) return;
    const char* t = text ? text : "";
    size_t n = 0;
    while (t[n]) {
        const size_t step = (static_cast<unsigned char>(t[n]) >= 0x80 && t[n + 1]) ? 2 : 1;
        if (n + step > capacity - 1) break;
        n += step;
    }
    if (n) std::memcpy(dest, t, n);
    dest[n] = '\0';
}

FishingStateRecord DecodeFishingState(const std::vector<LONG>& h)
{
    FishingStateRecord r;
    // The length check also turns away the one-element list that stands for no fishing. Nothing is
    // read from a list of any other shape.
    if (h.size() != FishingStateRecord::kLength || h[0] != 0) return r;
    r.valid = true;
    r.rodIndex = h[1];
    r.fishIndex = h[2];
    r.castPoint = {LongAsFloat(h[3]), LongAsFloat(h[7]), LongAsFloat(h[11])};
    r.state1 = static_cast<BYTE>(h[15] & 0xFF);
    r.state2 = static_cast<BYTE>(h[16] & 0xFF);
    return r;
}

std::vector<LONG> EncodeFishingState(const FishingStateRecord& r)
{
    // A lone -1 tells the readers that this player holds no rod.
    if (!r.valid) return {-1};
    // Slots not filled below stay 0, including h[0], which the decoder requires to be 0.
    std::vector<LONG> h(FishingStateRecord::kLength, 0);
    h[1] = r.rodIndex;
    h[2] = r.fishIndex;
    h[3] = FloatAsLong(r.castPoint.x);
    h[7] = FloatAsLong(r.castPoint.y);
    h[11] = FloatAsLong(r.castPoint.z);
    h[15] = r.state1;
    h[16] = r.state2;
    return h;
}

DWORD StaffFlagsByName(const char* name)
{
    if (!name) return 0;
    if (platform::EqualsNoCase(name, "qvmaster")) return 0x2000000;
    for (const char* helper :
         {"helper1", "helper2", "helper5", "helper20", "helper21", "helper27", "helper30", "helper34"})
        if (platform::EqualsNoCase(name, helper)) return 0x800000;
    return 0;
}

CYRemoteCharacter* CreatePlayerCharacter(const PlayerCast& cast, DWORD ownerMachine)
{
    const C3DVector c = cast.Position().GetPosition();
    const Vec3 p{c.x, c.y, c.z};
    // All the checks that return null come before the character is allocated or registered, so a
    // refused cast leaves nothing behind.
    if (p.x == 0 && p.y == 0 && p.z == 0) return nullptr; // not placed yet
    const IPlaceScene& scene = PlaceScene();
    int sx = 0, sy = 0;
    // The second try is 80 units higher, which lets in a player whose ground point does not
    // project while the upper part does.
    if (!scene.ProjectToScreen(p, sx, sy) && !scene.ProjectToScreen({p.x, p.y, p.z + 80}, sx, sy)) return nullptr;
    if (sy < 30) return nullptr;
    const CString name = cast.GetName();
    if (HiddenByName(name.c_str())) return nullptr;
    CYCharacter* base = g_baseAvatarModels[cast.GetAvatarSex() == 2 ? 1 : 0];
    if (!base) return nullptr;
    // The arrival notice is shown only in worlds numbered 9999 or above.
    if (!OtherOutdoors()) PlaceScene().ShowArrivalNotice(FormatUiString(324, {cast.GetNickName().c_str()}).c_str());

    auto* ch = new CYRemoteCharacter(*base, true);
    SetRootScale(*ch);
    ch->ownerMachine = ownerMachine;
    // Registered under the owner's machine number, the key by which this character can be found
    // again.
    g_playerCharacters[ownerMachine] = ch;
    ch->castsShadow = 1;
    ch->SetBodySize(g_localCharacter ? g_localCharacter->bodySize : 3, OtherOutdoors());
    if (MarkA(name.c_str())) ch->flags |= kCharLabelBlue;
    if (MarkC(name.c_str())) ch->flags |= kCharLabelCyan;
    const float az = NormalizeRadians(cast.GetAz());
    // Actual, wanted and reported values start out equal, so the first steering step sees no gap
    // to close.
    ch->azimuth = ch->idealAzimuth = ch->reportedAzimuth = az;
    ch->position = ch->idealPosition = ch->previousPosition = p;
    return ch;
}

void ApplyNameMarks(CYRemoteCharacter& ch)
{
    // This flag follows the status on every call, while the label marks below are worked out only
    // when they are pending.
    if (ch.avatarStatusFlags & 1) ch.flags |= kCharStatusMark;
    else ch.flags &= ~kCharStatusMark;
    // Returning before marksPending is cleared keeps the marks waiting until there is a graphic to
    // show or hide.
    if (!ch.graphic) return;
    if (!ch.marksPending) {
        ch.graphic->visible = 1;
        return;
    }
    const char* name = ch.labelText;
    ch.flags &= ~static_cast<DWORD>(kCharLabelBlue | kCharLabelCyan);
    if (MarkA(name)) ch.flags |= kCharLabelBlue;
    if (MarkC(name)) ch.flags |= kCharLabelCyan;
    ch.graphic->visible = HiddenByName(name) ? 0 : 1;
    ch.marksPending = false;
}

namespace {

void ShowPublicSign(CYRemoteCharacter& ch, const CString& sign)
{
    CYChatBalloonItemObject* balloon = ChatBalloonOf(&ch);
    if (sign.IsEmpty() || sign.str() == kNoSign) {
        // Only the sign's balloon goes; a chat balloon stays.
        if (balloon && balloon->kind == 0) {
            balloon->Detach();
            delete balloon;
        }
        return;
    }
    const std::string text = PlaceScene().FilterSwearWords(sign.str());
    // sourceText holds the filtered text, so the comparison uses the filtered text too. An
    // unchanged sign keeps its balloon instead of being rebuilt with every state update.
    if (balloon && balloon->kind == 0 && platform::EqualsNoCase(balloon->sourceText.c_str(), text.c_str())) return;
    if (CYChatBalloonItemObject* made = CreateChatBalloon(0, &ch, text.c_str())) made->sourceText = text;
}

// Chooses the slide velocity and wanted heading that bring the shown character to its reported
// place. The size of the gap decides how: under 10 units it snaps, up to 30 it closes in at a set
// speed, up to 500 it changes velocity gradually, and beyond that it jumps.
void Steer(CYRemoteCharacter& ch, float dt)
{
    const Vec3 gap{ch.idealPosition.x - ch.position.x, ch.idealPosition.y - ch.position.y,
                   ch.idealPosition.z - ch.position.z};
    const float d = Vec3Length(gap);
    auto snap = [&ch] {
        ch.position = ch.idealPosition;
        ch.slideVelocity = ch.reportedVelocity;
        ch.idealAzimuth = ch.reportedAzimuth;
    };
    if (d < 10 || !g_gameWindow.gameActive) {
        snap();
        return;
    }
    // The velocity that would close the gap within this one step, on top of the reported motion. A
    // gap of 20 with dt 0.05 asks for 400 units a second, which is why the result is limited
    // below.
    const Vec3 need{gap.x / dt + ch.reportedVelocity.x, gap.y / dt + ch.reportedVelocity.y,
                    gap.z / dt + ch.reportedVelocity.z};
    const Vec3 old = ch.slideVelocity;
    Vec3 delta{need.x - old.x, need.y - old.y, need.z - old.z};
    if (d > 500) {
        snap();
    } else if (d > 30) {
        // The velocity may change by at most 40 per step, or 100 when the player is reported to
        // move at 90 or faster.
        delta = CutTo(delta, Vec3Length(ch.reportedVelocity) >= 90 ? 100.0f : 40.0f);
        ch.slideVelocity = {old.x + delta.x, old.y + delta.y, old.z + delta.z};
        const float ln = Vec3Length(need), lo = Vec3Length(old);
        const float cosine = ln > 0 && lo > 0 ? (need.x * old.x + need.y * old.y + need.z * old.z) / (ln * lo) : -2.0f;
        // A cosine under 0.2 means the needed direction is far from the old one, so the speed is
        // held to 100 through the turn. The value -2 marks a zero vector and also falls in this
        // case.
        if (cosine < 0.2f && Vec3Length(ch.slideVelocity) > 100) ch.slideVelocity = CutTo(ch.slideVelocity, 100);
    } else if (d > 10) {
        const float ln = Vec3Length(need);
        ch.slideVelocity = ln > 0 ? Scaled(need, 100 / ln) : Vec3{};
    } else {
        ch.slideVelocity = need;
    }
    const float ln = Vec3Length(need), lo = Vec3Length(old);
    // When less speed is needed than before, the result shrinks in the same proportion: need 50
    // after 100 halves it.
    if (ln < lo && lo > 0) ch.slideVelocity = Scaled(ch.slideVelocity, ln / lo);
    ch.slideVelocity = CutTo(ch.slideVelocity, 200);
    const float along = std::atan2(ch.slideVelocity.y, ch.slideVelocity.x);
    ch.idealAzimuth = along;
    // Of the direction of travel and the reported heading, take the one needing the smaller turn.
    // Facing 0 with travel at 1.0 and a report of 0.4, the character turns to 0.4.
    if (std::fabs(NormalizeRadians(ch.reportedAzimuth - ch.azimuth)) < std::fabs(NormalizeRadians(along - ch.azimuth)))
        ch.idealAzimuth = ch.reportedAzimuth;
    ch.idealAzimuth = NormalizeRadians(ch.idealAzimuth);
}

void Turn(CYRemoteCharacter& ch, float dt)
{
    const float limit = kOtherMaxTurn[ch.body == 1 ? 1 : 0];
    // The rate that would finish the turn in this step, held to the body's limit. One radian at dt
    // 0.05 asks for 20 radians a second and is cut to the limit.
    float turn = std::clamp(NormalizeRadians(ch.idealAzimuth - ch.azimuth) / dt, -limit, limit);
    // Within 0.2 rad the heading is taken over directly, which stops small corrections from going
    // on for ever.
    if (std::fabs(ch.azimuth - ch.idealAzimuth) < 0.2f) {
        ch.azimuth = ch.idealAzimuth;
        turn = 0;
    }
    ch.turnRate = turn;
    if (ch.graphic) ch.graphic->visible = 1;
}

// Brings the shown action in line with the cast. Plain actions are applied directly. A fishing
// action rebuilds the rod, and only when fishResync says that the shown state differs from the
// reported one.
void ReplayAction(CYRemoteCharacter& ch, const PlayerCast& cast)
{
    const LONG wanted = cast.GetActionIndex();
    const LONG mapped = ch.MapAction(wanted);
    const FishingStateRecord record = DecodeFishingState(cast.GetHavings());
    if (ch.currentAction == mapped) {
        ch.fishResync = false;
        // The angler no longer has a fish while the shown rod still carries one.
        if (mapped == kFishReadyAction && record.valid && record.fishIndex == -1 && ch.fishOnHook) ch.fishResync = true;
        if (mapped == kFishWaitAction && record.state1 != ch.rodState) ch.fishResync = true;
    } else {
        ch.fishResync = true;
    }
    // An outdated rod goes before either branch below, so a player who stopped fishing does not
    // keep it in hand.
    if (ch.fishResync && ch.heldItem && ch.heldItem->IsKindOf(CLASS_FISHROD)) {
        delete ch.heldItem;
        ch.heldItem = nullptr;
    }
    if (wanted < kFishReadyAction || wanted > kFishPullAction) {
        LONG action = wanted;
        // The reported action can still be standing while the character slides to catch up; above
        // 40 units a second it walks instead.
        if ((wanted == kStandAction || wanted == kSitAction) && Vec3Length(ch.slideVelocity) > 40)
            action = kWalkAction; // moving
        ch.ApplyAction(action, wanted == kPlayInstrumentAction);
        return;
    }
    if (!ch.fishResync) return;
    ch.fishOnHook = false;
    if (!record.valid) return;
    CYItemObject* clone = CloneByIndex(kRodKind, record.rodIndex);
    if (!clone) return;
    // The old item is deleted only once its replacement exists. The character owns heldItem from
    // here on.
    delete ch.heldItem;
    ch.heldItem = clone;
    CYFishRodItemObject* rod = ch.HeldRod();
    // The angler's own steps replayed: the character's action, the rod's form, the
    // float and the splash as the angler's client shows them.
    switch (wanted) {
    case kFishReadyAction:
        if (record.fishIndex != -1)
            if (CYItemObject* fish = CloneByIndex(kFishKind, record.fishIndex)) {
                // A fish that cannot be attached at the cast point becomes a plain child of the
                // rod, so the rod owns it either way.
                if (!fish->AttachTo({clone, record.castPoint})) clone->AttachChild(fish);
                if (fish->graphic) fish->graphic->visible = 1;
                ch.fishOnHook = true;
            }
        ch.Prepare2Fish(rod);
        break;
    case kFishCastAction: ch.ThrowFishRod(); break;
    case kFishWaitAction:
        ch.WaitForfish(record.castPoint);
        if (rod) rod->SetStage(record.state1, record.state2);
        ch.rodState = record.state1;
        break;
    case kFishFightAction:
        if (rod) rod->castPoint = record.castPoint;
        ch.PullNPush();
        break;
    default:
        if (rod) rod->castPoint = record.castPoint;
        ch.PullFishRod(record.fishIndex, 0);
        break;
    }
    // A fresh rod joins the replay at this step: it takes the form and the cast point
    // the angler's rod has there (straight while getting ready, bent once cast).
    if (rod) {
        rod->SetRodModel(wanted == kFishReadyAction ? 1 : 0);
        rod->castPoint = record.castPoint;
    }
}

} // namespace

void ApplyPlayerState(CYRemoteCharacter& ch, PlayerCast& cast)
{
    const CYGameContext& ctx = *GetGameContext();
    float dt = ctx.drawTime - ctx.prevGameTime;
    if (dt >= 0.13f) dt = 0.13f;
    // Steer and Turn divide by dt, so it must stay above zero; written as a negation, the test
    // catches a NaN as well. The upper limit of 0.13 keeps a long pause from counting as one big
    // step.
    if (!(dt > 0.0001f)) dt = 0.0001f;
    ShowPublicSign(ch, cast.GetPubInform());
    const C3DVector p = cast.Position().GetPosition();
    ch.idealPosition = ToVec(p);
    ch.floorHeight = CharacterScene().GroundHeight(p.x, p.y);
    ch.reportedVelocity = ToVec(cast.Position().GetVelocity());
    ch.reportedAzimuth = NormalizeRadians(cast.GetAz());
    ch.azimuth = NormalizeRadians(ch.azimuth);
    // The order matters: Steer reads the reported values stored above and sets idealAzimuth for
    // Turn, and ReplayAction uses the slide velocity to tell standing from walking.
    Steer(ch, dt);
    Turn(ch, dt);
    ReplayAction(ch, cast);
}

void ApplyPlayerLooks(CYRemoteCharacter& ch, const PlayerCast& cast)
{
    ch.ResetNodeFlags();
    const LONG skin = cast.GetSkinType();
    // A skin outside 0 to 2 falls back to 0.
    ch.skinType = skin >= 0 && skin < 3 ? skin : 0;
    ch.actionFlags = 0;
    const std::vector<LONG> worn = cast.GetWearingItemTypes();
    // Every dress slot is visited, and slots beyond the end of the replicated list get type 0.
    for (LONG slot = 0; slot < kDressSlotCount; ++slot)
        ch.RemoveDress(slot, static_cast<size_t>(slot) < worn.size() ? worn[static_cast<size_t>(slot)] : 0);
    LONG setId = 0;
    if (CheckCompleteDressSet(setId, ch))
        if (CYItemObject* t = FindItemTemplate(setId); t && t->IsKindOf(CLASS_SETDRESS))
            ch.actionFlags |= static_cast<CYSetDressItemObject*>(t)->ActionFlags();
    SetCharacterSkinType(ch.skinType, &ch);
    // labelText holds two fields of 50 bytes, the name first and the nickname at offset 50, each
    // with at most 49 bytes of text.
    CopyWholeText(ch.labelText, 50, cast.GetName().c_str());
    CopyWholeText(ch.labelText + 50, 50, cast.GetNickName().c_str());
    ch.avatarStatusFlags = cast.GetAvatarStatusFlags();
    // Comes last because it reads the name and the status flags set just above.
    ApplyNameMarks(ch);
}

void AnnounceOwnCast(PlayerCast& cast, const CYLocalCharacter& local)
{
    CDRVector& pos = cast.Position();
    pos.SetPosition({local.position.x, local.position.y, local.position.z});
    // Speed runs along the heading, and the slide is added to it. Facing 0 at speed 90 with a
    // slide of (0, 10, 0) gives (90, 10) on the ground.
    pos.SetVelocity({std::cos(local.azimuth) * local.speed + local.slideVelocity.x,
                     std::sin(local.azimuth) * local.speed + local.slideVelocity.y,
                     local.verticalSpeed + local.slideVelocity.z});
    cast.SetActionIndex(local.currentAction);
    constexpr float kStep = kPi / 180 * 5;
    const float az = NormalizeRadians(local.azimuth);
    // A heading change of up to 5 degrees is held back, so small movements do not rewrite the
    // cast. The first announcement sends any difference.
    if (az != cast.GetAz() && (std::fabs(az - cast.GetAz()) > kStep || g_firstAnnouncement)) cast.SetAz(az);
    if (local.turnRate != cast.GetVaz() && (std::fabs(local.turnRate - cast.GetVaz()) > kStep || g_firstAnnouncement))
        cast.SetVaz(local.turnRate);
    g_firstAnnouncement = false;
    FishingStateRecord record;
    if (local.IsHoldingFishRod()) {
        record.valid = true;
        record.rodIndex = local.heldItem->id & 0xFFFF;
        // -1 means no fish on the rod. If several children are fish, the last one in the chain is
        // reported.
        record.fishIndex = -1;
        for (CYBaseObject* o = local.heldItem->firstChild; o; o = o->nextSibling)
            if (o->IsKindOf(CLASS_FISH)) record.fishIndex = static_cast<CYItemObject*>(o)->id & 0xFFFF;
        const auto* rod = static_cast<const CYFishRodItemObject*>(local.heldItem);
        record.castPoint = rod->castPoint;
        record.state1 = static_cast<BYTE>(rod->rodStage);
        record.state2 = static_cast<BYTE>(rod->rippleState);
    }
    // Without a rod the record is still invalid here, which clears the fishing state the others
    // see.
    cast.SetHavings(EncodeFishingState(record));
    if (const CYCamera* camera = g_camera) {
        cast.SetCameraFrom({camera->eye.x, camera->eye.y, camera->eye.z});
        cast.SetCameraTo({camera->target.x, camera->target.y, camera->target.z});
    }
}

// Lets the next announcement send even a small difference in heading or turn rate.
void ResetFirstAnnouncement() { g_firstAnnouncement = true; }
