/*
 * Turns the entries of a character's animation pack into key tracks. LoadCharacterAnimations opens
 * the pack on g_sharedStream and has the animator load slot after slot; a load seeks its entry,
 * checks the magic and reads chunks until the end tag. A chunk becomes one channel per bone, tied
 * to the model's bone of the same number. The stream is shared state, so the pack must stay open
 * until the last slot is loaded.
 */
#include "world/AnimationPack.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/ErrorBox.h"
#include "app/Maths.h"
#include "app/YStream.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"

bool ReadAnimationChunk(CYStream& s, LONG limit, CYAnimation& animation, CYModelNode* model, LONG& frameCount)
{
    const int frames = s.ReadChar();
    const int bones = s.ReadChar();
    if (s.IsOverrun() || bones < 0 || bones > kMaxAnimationChannels) return false;
    const int f = frames > 0 ? frames : 0;
    // Checked before the tracks are allocated: a frame is one time byte plus six floats per bone,
    // so 10 frames of 20 bones need 10 x 481 = 4810 bytes before the entry's end.
    if (static_cast<long long>(f) * (1 + 24LL * bones) > static_cast<long long>(limit) - s.Position()) return false;

    std::vector<CYAnimChannel> channels(static_cast<size_t>(bones));
    for (int b = 0; b < bones; ++b) {
        CYAnimChannel& c = channels[static_cast<size_t>(b)];
        // Channels past the model's bones drive nothing.
        if (model != nullptr && b < model->boneCount && static_cast<size_t>(b) < model->bones.size()) {
            c.node = model->bones[static_cast<size_t>(b)];
        }
        // Only rotation and position tracks are made; without a scale track UpdateSlot leaves the
        // node's scale alone.
        c.rotationTrack = std::make_shared<CYKeyTrack>();
        c.rotationTrack->InitRotation(f);
        c.positionTrack = std::make_shared<CYKeyTrack>();
        c.positionTrack->InitVector(f);
    }
    for (int i = 0; i < f; ++i) {
        // The frame time is a signed byte widened to 32 bits.
        const DWORD keyTime = static_cast<DWORD>(static_cast<LONG>(s.ReadChar()));
        for (CYAnimChannel& c : channels) {
            const size_t k = static_cast<size_t>(i);
            c.rotationTrack->keyTimes[k] = keyTime;
            c.positionTrack->keyTimes[k] = keyTime;
            Vec3& p = c.positionTrack->vectors[k];
            p.x = s.ReadFloat();
            p.y = s.ReadFloat();
            p.z = s.ReadFloat();
            const float rx = s.ReadFloat();
            const float ry = s.ReadFloat();
            const float rz = s.ReadFloat();
            RotationXYZToQuaternion(rx, ry, rz, c.rotationTrack->rotations[k]);
        }
    }
    if (s.IsOverrun()) return false;
    // Handed over only once the whole chunk was read. SetKeys replaces the keys of an earlier
    // chunk, so the last good chunk is the one that plays.
    animation.SetKeys(bones, channels.data());
    frameCount = f;
    return true;
}

bool CYAnimation::LoadFromPack(const char* entryName, CYModelNode* model)
{
    CYStream& s = g_sharedStream;
    length = 0;
    SetName(entryName);
    if (entryName == nullptr || !s.SeekPack(entryName)) return false;
    const LONG limit = s.PackEntryEnd();
    char magic[11];
    s.ReadBytes(magic, 11);
    if (s.IsOverrun() || s.Position() > limit || std::memcmp(magic, kAnimationEntryMagic, 11) != 0) {
        ShowErrorBox("Invalid SMD File");
        return false;
    }
    bool ok = true;
    LONG lastFrames = 0;
    for (;;) {
        // The entry must end with its tag before the next one begins.
        if (s.Position() >= limit && limit < s.Length()) {
            ok = false;
            break;
        }
        if (s.NextToken() == kTokenEnd) break;
        const int type = s.ReadChar();
        if (s.IsOverrun() || s.Position() > limit || type != kAnimationChunk ||
            !ReadAnimationChunk(s, limit, *this, model, lastFrames)) {
            ok = false;
            break;
        }
    }
    s.EndPackEntry();
    if (!ok) ShowErrorBox("File Error SMD!!");
    // When a later chunk fails, the keys and the frame count of the last good one stay, though the
    // result is false.
    length = static_cast<DWORD>(lastFrames);
    return ok;
}

void LoadCharacterAnimations(CYAnimator& animator, const char* characterName)
{
    const char* name = characterName != nullptr ? characterName : "";
    char path[260];
    std::snprintf(path, sizeof path, ".\\%s\\%s.ani", name, name);
    // A missing pack leaves every slot empty: SeekPack finds nothing, no message.
    g_sharedStream.OpenPack(path);
    // AddAnimation appends ".ani" to the slot's name and refuses slots beyond those the animator
    // was initialised with.
    for (int slot = 0; slot < kAnimationSlotCount; ++slot) animator.AddAnimation(kAnimationSlotNames[slot], slot, 0);
    g_sharedStream.ClosePack();
}
