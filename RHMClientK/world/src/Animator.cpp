/*
 * Plays keyframe animations on a tree of nodes. An animation is a list of channels, each tying key
 * tracks to one node; Play or AddLayer enters the channels in a table indexed by bone number, and
 * Advance moves the time, handles the end and pulls each bone's kept pose towards its next key
 * before writing it to the node. Init comes first, then AddAnimation, then Play. The bone table
 * points into the animations' channel lists, so it must be bound again whenever those lists
 * change. Copies of an animator share the tracks but get their own nodes through Bind.
 */
#include "world/Animator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/PathResolver.h"

// ---- CYKeyTrack ----

void CYKeyTrack::InitRotation(int n)
{
    keyCount = n > 0 ? n : 0;
    keyTimes.assign(static_cast<size_t>(keyCount), 0);
    rotations.assign(static_cast<size_t>(keyCount), QuatWXYZ{});
    vectors.clear();
}

void CYKeyTrack::InitVector(int n)
{
    keyCount = n > 0 ? n : 0;
    keyTimes.assign(static_cast<size_t>(keyCount), 0);
    vectors.assign(static_cast<size_t>(keyCount), Vec3{});
    rotations.clear();
}

// Binary search for the keys on either side of time; the key times must ascend. The result wraps
// round: with keys 0, 5, 10, time 7 gives 1 and 2, time 12 gives 2 and 0. A time exactly on a key
// makes that key the later one, so time 0 gives 2 and 0. Without keys both are -1.
void CYKeyTrack::FindKeys(float time, int& before, int& after) const
{
    if (keyCount <= 0 || keyTimes.size() != static_cast<size_t>(keyCount)) {
        before = after = -1;
        return;
    }
    // Key times are unsigned; they are compared with the float time as such.
    int lo = 0;
    int hi = keyCount - 1;
    int mid = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        const float key = static_cast<float>(keyTimes[static_cast<size_t>(mid)]);
        if (time == key) break;
        if (time < key) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    if (time > static_cast<float>(keyTimes[static_cast<size_t>(mid)])) {
        before = mid;
        after = mid + 1;
    } else {
        before = mid - 1;
        after = mid;
    }
    if (before < 0) before = keyCount - 1;
    if (after >= keyCount) after = 0;
}

DWORD CYKeyTrack::GetKeyTime(int i) const { return i >= 0 && i < keyCount ? keyTimes[static_cast<size_t>(i)] : 0; }

// ---- CYAnimation ----

void CYAnimation::SetName(const char* text)
{
    std::memset(name, 0, sizeof name);
    if (text != nullptr) std::snprintf(name, kAnimationNameChars + 1, "%s", text);
}

void CYAnimation::SetKeys(int n, const CYAnimChannel* source)
{
    channels.clear();
    if (n > 0 && source != nullptr) channels.assign(source, source + n);
    channelCount = static_cast<LONG>(channels.size());
}

const CYAnimChannel* CYAnimation::GetChannel(int i) const
{
    return i >= 0 && i < channelCount ? &channels[static_cast<size_t>(i)] : nullptr;
}

// Hands out pointers into channels, valid only until the list is changed or released. When two
// channels name the same bone, the later one wins; slots this animation does not drive keep what
// they had, which is what lets AddLayer stack animations.
void CYAnimation::BindSlots(std::vector<CYAnimChannel*>& slotChannels)
{
    for (CYAnimChannel& channel : channels) {
        if (channel.node == nullptr) continue;
        const LONG bone = channel.node->boneIndex;
        // A channel whose bone lies outside the slots drives nothing.
        if (bone >= 0 && static_cast<size_t>(bone) < slotChannels.size())
            slotChannels[static_cast<size_t>(bone)] = &channel;
    }
}

void CYAnimation::CopyFrom(const CYAnimation& source, CYGraphicObject* tree)
{
    std::memcpy(name, source.name, sizeof name);
    length = source.length;
    pingPong = source.pingPong;
    channels = source.channels;
    channelCount = static_cast<LONG>(channels.size());
    // The copied channels still point at the source tree's nodes; the tag finds the counterpart in
    // this tree. The tracks themselves stay shared.
    for (CYAnimChannel& channel : channels) {
        if (channel.node != nullptr) channel.node = FindNodeByTag(tree, channel.node->tag);
    }
}

int CYAnimation::FindChannel(const char* nodeName) const
{
    for (size_t i = 0; i < channels.size(); ++i) {
        const CYNode* node = channels[i].node;
        if (node != nullptr && nodeName != nullptr && platform::EqualsNoCase(node->name, nodeName))
            return static_cast<int>(i);
    }
    return kNoChannel;
}

// Drops the channels but keeps name and length. An animator's slots bound to them must not be used
// again before Play or Bind resets them.
void CYAnimation::Release()
{
    channels.clear();
    channels.shrink_to_fit();
    channelCount = 0;
}

// ---- CYAnimator ----

CYAnimator::CYAnimator(const CYAnimator& source)
    : boundObject(source.boundObject), boundGraphic(source.boundGraphic), nodeTree(source.nodeTree),
      slotCount(source.slotCount), animationCount(source.animationCount), animationSlots(source.animationSlots),
      animations(source.animations), speed(source.speed)
{
    // The state is cleared as Init clears it; the slot arrays come with Bind.
}

void CYAnimator::Init(CYAnimatedObject* object, CYGraphicObject* const* graphic, CYGraphicObject* tree, int nodeCount,
                      int slots)
{
    // With no bound object and an empty list, Bind below makes fresh records for the requested
    // slots even when the same object is passed again.
    boundObject = nullptr;
    boundGraphic = nullptr;
    nodeTree = tree;
    slotCount = nodeCount > 0 ? nodeCount : 0;
    slotDisabled.assign(static_cast<size_t>(slotCount), 0);
    animationCount = 0;
    animationSlots = slots > 0 ? slots : 0;
    slotChannels.clear();
    slotStates.clear();
    animations.clear();
    blendRemaining = 0;
    length = 0;
    current = -1;
    time = 0;
    queued = 0;
    // Key-time units per unit of dt: a dt of 0.1 moves the time by 1.
    speed = 10.0f;
    loop = 0;
    direction = 0;
    Bind(object, graphic, tree, nodeCount);
}

void CYAnimator::Bind(CYAnimatedObject* object, CYGraphicObject* const* graphic, CYGraphicObject* tree, int nodeCount)
{
    // True for a copied animator meeting its new object, and after Init or Free. For the same
    // object the animations stay, and only the bone table and the poses below are reset, so Play
    // is needed before anything moves again.
    if (object != boundObject || animations.size() != static_cast<size_t>(animationSlots)) {
        boundObject = object;
        boundGraphic = graphic;
        slotCount = nodeCount > 0 ? nodeCount : 0;
        slotDisabled.assign(static_cast<size_t>(slotCount), 0);
        nodeTree = tree;
        // The template's list (when this is a copy) stays with the template: this
        // object gets its own records over the same tracks, its nodes looked up in
        // its own tree.
        std::vector<CYAnimation> own(static_cast<size_t>(animationSlots));
        for (size_t i = 0; i < own.size() && i < animations.size(); ++i) own[i].CopyFrom(animations[i], tree);
        animations = std::move(own);
    }
    slotChannels.assign(static_cast<size_t>(slotCount), nullptr);
    slotStates.assign(static_cast<size_t>(slotCount), NodeTransform{});
}

// Slot -1 takes the next free slot and counts it; a given slot is filled without counting. The
// result is 1 even when the entry could not be loaded. If the bound graphic is not a model node
// the channels get no nodes, and BindSlots then passes over them.
int CYAnimator::AddAnimation(const char* animationName, int slot, int pingPong)
{
    if (animationCount >= animationSlots || slot >= animationSlots || slot < -1) return -1;
    if (slot == -1) slot = animationCount++;
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s.ani", animationName != nullptr ? animationName : "");
    CYModelNode* model = nullptr;
    CYGraphicObject* graphic = boundObject != nullptr && boundGraphic != nullptr ? *boundGraphic : nullptr;
    if (graphic != nullptr && graphic->IsKindOf(kGraphicModelNode)) model = static_cast<CYModelNode*>(graphic);
    CYAnimation& animation = animations[static_cast<size_t>(slot)];
    animation.LoadFromPack(entry, model);
    animation.pingPong = pingPong;
    return 1;
}

const CYAnimation* CYAnimator::GetAnimation(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < animations.size() ? &animations[static_cast<size_t>(index)]
                                                                        : nullptr;
}

// The poses in slotStates are left alone, so the new animation blends in from wherever the bones
// are. Start and blend times are scaled by speed: a start of 0.5 at speed 10 is key time 5.
// Disabled slots are enabled again.
DWORD CYAnimator::Play(int index, float startTime, float blendTime)
{
    if (index < 0 || static_cast<size_t>(index) >= animations.size()) return 0;
    direction = 0;
    time = startTime * speed;
    blendRemaining = blendTime * speed;
    current = index;
    std::fill(slotDisabled.begin(), slotDisabled.end(), BYTE{0});
    std::fill(slotChannels.begin(), slotChannels.end(), nullptr);
    CYAnimation& animation = animations[static_cast<size_t>(index)];
    animation.BindSlots(slotChannels);
    length = static_cast<float>(animation.length);
    return animation.length;
}

// Bones driven by both animations follow the layer, the others stay with the one played before.
// The current index does not change, so ping-pong still follows the base animation, while the
// length becomes the longer: 20 and 30 give 30.
void CYAnimator::AddLayer(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= animations.size()) return;
    CYAnimation& animation = animations[static_cast<size_t>(index)];
    animation.BindSlots(slotChannels);
    length = std::max(length, static_cast<float>(animation.length));
}

bool CYAnimator::QueueNext(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= animations.size()) return false;
    queued = index;
    return true;
}

// Returns true when an end was reached; an animation standing at its end reports it again on each
// further step in that direction. A negative dt plays backwards.
bool CYAnimator::Advance(float dt)
{
    if (dt == 0 || current < 0 || static_cast<size_t>(current) >= animations.size()) return false;
    float step = speed * dt;
    if (direction == 1) step = -step;
    time += step;
    bool ended = false;
    const bool pingPong = animations[static_cast<size_t>(current)].pingPong != 0;
    // An empty animation (no frames) has nowhere to move: it stays at 0.
    if (length <= 0) {
        ended = time != 0;
        time = 0;
        if (ended && queued != current) SwitchToQueued();
    } else if (pingPong) {
        if (time >= 0) {
            if (time >= length) {
                // The queued animation takes over only at this far end, not on the way back at 0.
                // Otherwise the overshoot is mirrored: length 10 and time 12 give 8, now running
                // backwards.
                if (queued == current || !SwitchToQueued()) {
                    direction = 1;
                    time = 2 * length - time;
                    // A step longer than the animation folds back inside it.
                    if (time < 0) time = std::fmod(-time, length);
                }
                ended = true;
            }
        } else {
            direction = 0;
            time = -time;
            if (time >= length) time = std::fmod(time, length);
            ended = true;
        }
    } else if (time >= 0) {
        if (time >= length) {
            if (queued != current && SwitchToQueued()) {
                // the queued animation starts
            } else if (loop) {
                time = std::fmod(time, length);
            } else {
                time = length;
                // A zero step leaves the poses and the remaining blend untouched while the time
                // stands at the end.
                step = 0;
            }
            ended = true;
        }
    } else {
        if (loop) {
            time = std::fmod(time, length);
            if (time < 0) time += length;
            // Adding length to a tiny negative remainder can round up to length itself, which
            // counts as the start.
            if (time >= length) time = 0;
        } else {
            time = 0;
            step = 0;
        }
        ended = true;
    }

    const float h = std::fabs(step);
    if (h != 0) {
        for (size_t i = 0; i < slotChannels.size(); ++i) {
            CYAnimChannel* channel = slotChannels[i];
            if (channel != nullptr && slotDisabled[i] == 0) UpdateSlot(*channel, slotStates[i], h);
        }
    }
    blendRemaining = std::max(blendRemaining - h, 0.0f);
    return ended;
}

namespace {

// The share of the step in the time still needed to reach the next key: the value
// moves that far towards it.
float KeyWeight(const CYKeyTrack& track, float t, float h, float blend, float animLength, int& after)
{
    int before = 0;
    track.FindKeys(t, before, after);
    float d = static_cast<float>(track.keyTimes[static_cast<size_t>(after)]) - t;
    // The next key lies past the wrap. With length 10, time 9.5 and key 0 this gives -9.5 + 11 =
    // 1.5.
    if (d < 0) d += animLength + 1;
    // A track with a single key has no distance to cover, so only a remaining blend delays
    // reaching it.
    if (before == after) d = 0;
    // The time already includes the step, so h + d was the distance before it: h 1 and d 3 give a
    // weight of 1/4, and a remaining blend of 4 lowers it to 1/8.
    const float denominator = h + blend + d;
    // Keys behind the time by more than the animation (not written by the tools)
    // jump straight to the key instead of overshooting it.
    if (!(denominator > h)) return 1.0f;
    return h / denominator;
}

} // namespace

bool CYAnimator::SwitchToQueued()
{
    // A queued index outside the slots (written directly) is not played: the current
    // animation ends as if it were queued itself.
    if (queued < 0 || static_cast<size_t>(queued) >= animations.size()) return false;
    // The blend of 0.05 is half a key-time unit at speed 10. The queued index stays set and now
    // equals the current one, so at its next end the animation loops, turns or stops by itself.
    Play(queued, 0, 0.05f);
    current = queued;
    return true;
}

// Works on the pose kept in state, not on the node's own, so the motion carries on across
// animations. The HasKeys tests must come first, since an empty track has no key to index.
void CYAnimator::UpdateSlot(CYAnimChannel& channel, NodeTransform& state, float h)
{
    if (channel.node == nullptr) return;
    int after = 0;
    if (channel.rotationTrack && channel.rotationTrack->HasKeys(true)) {
        const CYKeyTrack& track = *channel.rotationTrack;
        const float w = KeyWeight(track, time, h, blendRemaining, length, after);
        const QuatWXYZ from = state.rotation;
        QuaternionInterpolate(state.rotation, from, track.rotations[static_cast<size_t>(after)], w);
        channel.node->SetRotation(state.rotation.w, state.rotation.x, state.rotation.y, state.rotation.z);
    }
    auto blendVector = [&](const std::shared_ptr<CYKeyTrack>& trackPtr, Vec3& value) {
        if (!trackPtr || !trackPtr->HasKeys(false)) return false;
        const CYKeyTrack& track = *trackPtr;
        const float w = KeyWeight(track, time, h, blendRemaining, length, after);
        const Vec3& key = track.vectors[static_cast<size_t>(after)];
        // Value 2, key 10 and weight 1/4 give 4.
        value = {key.x * w + value.x * (1 - w), key.y * w + value.y * (1 - w), key.z * w + value.z * (1 - w)};
        return true;
    };
    if (blendVector(channel.scaleTrack, state.scale))
        channel.node->SetScale(state.scale.x, state.scale.y, state.scale.z);
    if (blendVector(channel.positionTrack, state.position)) {
        channel.node->SetPosition(state.position.x, state.position.y, state.position.z);
    }
}

// A disabled slot keeps its last pose and moves on from there when enabled. Only bones bound at
// the moment are found, and Play clears the flags, so call this after Play.
void CYAnimator::SetSlotDisabledByName(const char* nodeName, bool disabled)
{
    for (size_t i = 0; i < slotChannels.size(); ++i) {
        const CYAnimChannel* channel = slotChannels[i];
        if (channel != nullptr && channel->node != nullptr && nodeName != nullptr &&
            platform::EqualsNoCase(channel->node->name, nodeName)) {
            slotDisabled[i] = disabled ? 1 : 0;
        }
    }
}

// With the list empty Advance does nothing, and the next Bind makes empty records again.
void CYAnimator::Free()
{
    animations.clear();
    slotChannels.clear();
    slotStates.clear();
    slotDisabled.clear();
}

// The slot records stay, so AddAnimation can fill them anew.
void CYAnimator::FreeAnimations()
{
    for (CYAnimation& animation : animations) animation.Release();
}

// The quotients are formed before the assignment, so out may be v itself.
void Vec3Divide(Vec3& out, const Vec3& v, float s) { out = {v.x / s, v.y / s, v.z / s}; }
