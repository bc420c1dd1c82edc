// Sound furniture, food, skin cream, and the skin of an avatar.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/SoundFrontEnd.h"
#include "objects/ChatBalloon.h"
#include "objects/FurnitureObject.h"
#include "objects/PlaceScene.h"
#include "objects/SmallItemKinds.h"
#include "platform/CString.h"

namespace {

// Ids from 65536 up are music. The scene's stop and volume calls need this answer along with the
// handle.
bool IsMusic(LONG id) { return id > 0xFFFF; }

bool SmallKindKeyIs(const char* key, const char* name) { return key && CString(key).CompareNoCase(name) == 0; }

} // namespace

// ---- sound furniture ------------------------------------------------------------------

CYSoundItemObject::CYSoundItemObject(const CYSoundItemObject& source)
    : KindOf(source), extraValue(source.extraValue), soundId(source.soundId), soundMessage(source.soundMessage),
      range(source.range), volume(source.volume)
{
    // The source's playingHandle is not taken over, since two objects would then control and stop
    // the same sound.
    std::memcpy(soundName, source.soundName, sizeof soundName);
}

CYSoundItemObject::~CYSoundItemObject()
{
    if (playingHandle) PlaceScene().StopSound(playingHandle, IsMusic(soundId));
}

void CYSoundItemObject::SetSoundKey(const char* keyName)
{
    // A name that does not fit with its terminator is refused whole, and the old sound stays.
    if (!keyName || std::strlen(keyName) >= kNameBytes) return;
    CYFurnitureItemObject::SetSoundKey(keyName);
    std::snprintf(soundName, sizeof soundName, "%s", keyName);
    soundId = PlaceScene().SoundIdByName(keyName);
}

void CYSoundItemObject::SetSoundMessage(const char* text)
{
    if (text) soundMessage = text;
}

bool CYSoundItemObject::SetKeyValue(const char* key, const char* text)
{
    if (SmallKindKeyIs(key, "Range") || SmallKindKeyIs(key, "Volume")) {
        float& field = SmallKindKeyIs(key, "Range") ? range : volume;
        // Missing text sets the field to 0, and so does text that is not a number.
        field = text ? std::strtof(text, nullptr) : 0.0f;
        return true;
    }
    if (SmallKindKeyIs(key, "SoundName")) {
        // Here a long name is cut to 29 characters instead of refused, and the id is looked up
        // from the cut name.
        std::snprintf(soundName, sizeof soundName, "%.29s", text ? text : "");
        soundId = PlaceScene().SoundIdByName(soundName);
        return true;
    }
    return CYFurnitureItemObject::SetKeyValue(key, text);
}

bool CYSoundItemObject::GetKeyValue(const char* key, char* text)
{
    if (!text) return false;
    if (SmallKindKeyIs(key, "Range") || SmallKindKeyIs(key, "Volume")) {
        // The caller's buffer must hold 32 bytes for a number and kNameBytes for the sound name.
        std::snprintf(text, 32, "%.7g", static_cast<double>(SmallKindKeyIs(key, "Range") ? range : volume));
        return true;
    }
    if (SmallKindKeyIs(key, "SoundName")) {
        std::snprintf(text, kNameBytes, "%s", soundName);
        return true;
    }
    return CYFurnitureItemObject::GetKeyValue(key, text);
}

void CYSoundItemObject::StopPlaying()
{
    if (playingHandle) PlaceScene().StopSound(playingHandle, IsMusic(soundId));
    // Zero means nothing is playing: a second stop does nothing, and DrawSelf may start the sound
    // again.
    playingHandle = 0;
}

bool CYSoundItemObject::DrawSelf(IObjectView& view)
{
    const bool goOn = CYFurnitureItemObject::DrawSelf(view);
    IPlaceScene& scene = PlaceScene();
    // A negative id means there is no sound to play, and without a local character there is no
    // listener to measure from.
    if (soundId < 0 || !scene.HasLocalCharacter()) return goOn;
    const Vec3 p = scene.NodePosition(*this);
    const Vec3 l = scene.LocalPosition();
    // Heard as far as the range on the ground, fading with the square of the distance in space.
    const Vec3 d{p.x - l.x, p.y - l.y, p.z - l.z};
    // The cut-off ignores height but the fading does not. With range 10, a listener 6 away and 8
    // above passes this test, yet the volume falls to 0.
    if (Vec3LengthXY(d) > range) {
        StopPlaying();
        if (!soundMessage.empty() && messageBalloon) {
            messageBalloon->Detach();
            delete messageBalloon;
            messageBalloon = nullptr;
        }
        return goOn;
    }
    float v = volume;
    // At half the range the factor is 1 - 0.25, so 0.75 of the volume remains. A range of 0 skips
    // the fading and avoids dividing by zero.
    if (range > 0) v = v * (1.0f - Vec3LengthSquared(d) / (range * range));
    if (v > 0) {
        // The sound starts once, and later draws only adjust its volume as the distance changes.
        if (playingHandle) scene.SetSoundVolume(playingHandle, v, IsMusic(soundId));
        else playingHandle = scene.PlayLoopingSound(soundId, v);
        if (!soundMessage.empty() && !messageBalloon) messageBalloon = CreateChatBalloon(1, this, soundMessage.c_str());
    } else {
        StopPlaying();
    }
    return goOn;
}

// ---- food, skin cream and the skin ----------------------------------------------------

bool CYFoodItemObject::AttachTo(const ItemPlacement& placement)
{
    // Food is never hung on a player's avatar.
    if (placement.holder && placement.holder->IsPlayerObject()) return true;
    return CYItemObject::AttachTo(placement);
}

bool CYSkinCreamItemObject::AttachTo(const ItemPlacement& placement)
{
    CYBaseObject* holder = placement.holder;
    if (!holder || !holder->IsPlayerObject()) return CYItemObject::AttachTo(placement);
    const LONG sex = AttachInfo().gender;
    // Gender 2 suits every avatar; other values must equal the avatar's own.
    if (sex != 2 && sex != PlaceScene().AvatarSex(*holder)) return false;
    // Marks the cream as applied to an avatar's skin instead of attached as an item, which is how
    // Detach tells the two cases apart. The avatar must still exist when Detach uses it.
    wearer = holder;
    ShowAvatarSkin(skinType, *holder, false);
    return true;
}

bool CYSkinCreamItemObject::Detach()
{
    if (!wearer) return CYItemObject::Detach();
    // Taking the cream off returns to skin type 0, not to the type shown before it.
    ShowAvatarSkin(0, *wearer, false);
    wearer = nullptr;
    return true;
}

void ShowAvatarSkin(LONG type, CYBaseObject& avatar, bool slotSixRule)
{
    IPlaceScene& scene = PlaceScene();
    scene.SetAvatarSkin(avatar, type);
    bool keepSixEmpty = false;
    // All slots are scanned before any is shown, because an item in a later slot can also demand
    // that slot 6 stay empty.
    if (slotSixRule)
        for (int slot = 0; slot < kDressSlotCount; ++slot)
            if (scene.WornItemFlags(avatar, slot) & kFlagHidesSlotSix) keepSixEmpty = true;
    for (int slot = 0; slot < kDressSlotCount; ++slot) {
        // A worn item is shown even in slot 6; the rule only holds back that slot's default dress.
        if (scene.HasWornItem(avatar, slot)) scene.ShowWornItem(avatar, slot);
        else if (slot != 6 || !keepSixEmpty) scene.ShowDefaultDress(avatar, slot);
    }
}

void SetCharacterSkinType(LONG type, CYBaseObject* character)
{
    // Types 0, 1 and 2 are accepted and others leave the avatar unchanged. Unlike the skin cream,
    // this path applies the slot 6 rule.
    if (type < 0 || type >= 3 || !character) return;
    ShowAvatarSkin(type, *character, true);
}
