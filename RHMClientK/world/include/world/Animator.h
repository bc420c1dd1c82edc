// Keyframe animation of graphic-node trees. An animation holds one channel per bone
// node, each channel a rotation track and a position track (a scale track is
// possible) of keys at integer times. The animator of one animated object owns a set
// of animation slots, plays one animation at a time, eases into a newly started one,
// loops, plays back and forth, or switches to a queued animation at the end.
//
// Tracks belong to the animator that read them (the template of a kind of object);
// the animators of other objects of that kind hold their own animation and channel
// records pointing at the same tracks (shared ownership: the last user frees them).
#pragma once

#include <memory>
#include <vector>

#include "app/Maths.h"
#include "platform/Types.h"
#include "world/GraphicObject.h"

class CYModelNode;

// What an animator animates, as the animator knows it: an object to tell from another
// and to hand back to the states that drive it. The object library's base object is
// one; the animator reaches its graphic only through the address it is given.
class CYAnimatedObject {
protected:
    CYAnimatedObject() = default;
    CYAnimatedObject(const CYAnimatedObject&) = default;
    CYAnimatedObject& operator=(const CYAnimatedObject&) = default;
    ~CYAnimatedObject() = default;
};

class CYKeyTrack {
public:
    // keyCount = n with n key times and n quaternion (or vector) keys; n below 0 is 0.
    void InitRotation(int n);
    void InitVector(int n);
    // The keys around a time; the track wraps (before the first key the last one is
    // "before", past the last key the first one is "after"). A track without keys
    // answers (-1, -1).
    void FindKeys(float time, int& before, int& after) const;
    DWORD GetKeyTime(int i) const;
    LONG KeyCount() const { return keyCount; }
    // At least one key, with times and values for every key.
    bool HasKeys(bool rotation) const
    {
        const size_t n = static_cast<size_t>(keyCount);
        return keyCount > 0 && keyTimes.size() == n && (rotation ? rotations.size() : vectors.size()) == n;
    }

    LONG keyCount = 0;
    std::vector<DWORD> keyTimes;
    std::vector<QuatWXYZ> rotations; // rotation tracks
    std::vector<Vec3> vectors;       // position and scale tracks
};

struct CYAnimChannel {
    CYNode* node = nullptr; // none when the node was not found
    std::shared_ptr<CYKeyTrack> rotationTrack;
    std::shared_ptr<CYKeyTrack> scaleTrack;
    std::shared_ptr<CYKeyTrack> positionTrack;
};

inline constexpr int kAnimationNameChars = 29;
inline constexpr int kNoChannel = 33; // FindChannel's answer when no channel matches

class CYAnimation {
public:
    void SetName(const char* text);
    const char* GetName() const { return name; }
    DWORD GetLength() const { return length; }
    // Replaces the channels with a copy of n channels (the old ones are freed).
    void SetKeys(int n, const CYAnimChannel* source);
    // Reads the named entry of the pack open on the shared stream; the channels drive
    // the bones of model (none: the channels drive nothing).
    bool LoadFromPack(const char* entryName, CYModelNode* model);
    const CYAnimChannel* GetChannel(int i) const;
    // Entry boneIndex of slotChannels = each channel with a node whose bone index lies
    // inside the slots.
    void BindSlots(std::vector<CYAnimChannel*>& slotChannels);
    // Name, length, pingPong and channels of source; the tracks are shared and each
    // node is the node of tree cloned from the source's node.
    void CopyFrom(const CYAnimation& source, CYGraphicObject* tree);
    int FindChannel(const char* nodeName) const;
    // Frees the channels (and with them this animation's hold on the tracks).
    void Release();

    char name[kAnimationNameChars + 3] = {};
    DWORD length = 0;
    LONG channelCount = 0;
    std::vector<CYAnimChannel> channels;
    LONG pingPong = 0;
};

class CYAnimator {
public:
    CYAnimator() = default;
    // The animator's copy: the template's fields with the current state cleared as
    // Init clears it, its speed and its animation list kept, so that the following
    // Bind to the new object builds that object's own animations.
    CYAnimator(const CYAnimator& source);
    CYAnimator& operator=(const CYAnimator&) = delete;

    // The animations load their nodes from the object's graphic as it stands when
    // they load: the animator keeps the object and the address of its graphic.
    template <class Object>
    void Init(Object* object, CYGraphicObject* tree, int nodeCount, int slots)
    {
        Init(object, object ? &object->graphic : nullptr, tree, nodeCount, slots);
    }
    template <class Object>
    void Bind(Object* object, CYGraphicObject* tree, int nodeCount)
    {
        Bind(object, object ? &object->graphic : nullptr, tree, nodeCount);
    }
    void Init(CYAnimatedObject* object, CYGraphicObject* const* graphic, CYGraphicObject* tree, int nodeCount,
              int slots);
    void Bind(CYAnimatedObject* object, CYGraphicObject* const* graphic, CYGraphicObject* tree, int nodeCount);
    // 1 when loaded (or at least tried: the entry's faults are the pack reader's), -1
    // when no slot is free, the slot lies outside the list or below -1.
    int AddAnimation(const char* animationName, int slot, int pingPong);
    // The animation's length; 0 and nothing changed for an index outside the slots.
    DWORD Play(int index, float startTime, float blendTime);
    void AddLayer(int index);
    // True when the current animation ended, wrapped, bounced or switched in this step.
    bool Advance(float dt);
    // False and nothing changed for an index outside the slots.
    bool QueueNext(int index);
    void SetLoop() { loop = 1; }
    void ClearLoop() { loop = 0; }
    bool GetLoop() const { return loop != 0; }
    int GetCurrent() const { return current; }
    int GetQueued() const { return queued; }
    int GetAnimationCount() const { return animationCount; }
    const CYAnimation* GetAnimation(int index) const;
    void SetSlotDisabledByName(const char* nodeName, bool disabled);
    void Free();
    void FreeAnimations();

    CYAnimatedObject* boundObject = nullptr;
    CYGraphicObject* const* boundGraphic = nullptr; // the bound object's graphic
    CYGraphicObject* nodeTree = nullptr;
    LONG slotCount = 0;
    std::vector<BYTE> slotDisabled;
    LONG animationCount = 0;
    LONG animationSlots = 0;
    std::vector<CYAnimChannel*> slotChannels;
    std::vector<NodeTransform> slotStates;
    std::vector<CYAnimation> animations;
    float blendRemaining = 0;
    float length = 0;
    LONG current = -1;
    float time = 0;
    LONG queued = 0;
    float speed = 10.0f;
    BYTE loop = 0;
    LONG direction = 0;

private:
    bool SwitchToQueued();
    void UpdateSlot(CYAnimChannel& channel, NodeTransform& state, float h);
};

// Vector operations of the drawing code.
void Vec3Divide(Vec3& out, const Vec3& v, float s);
