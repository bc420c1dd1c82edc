// Character animation packs: every body animation of a base character in one pack
// beside its bone file (M1_CHARACTER\M1_CHARACTER.ani), one skeletal animation per
// entry, filled into the character's animator slot by slot.
#pragma once

#include "platform/Types.h"

class CYStream;
class CYAnimation;
class CYAnimator;
class CYModelNode;

inline constexpr int kAnimationSlotCount = 68;
inline constexpr char kAnimationEntryMagic[] = "smd 0520bin"; // 11 characters, no terminator
inline constexpr int kAnimationChunk = 1;
inline constexpr int kMaxAnimationChannels = 100;

// The slot table: slot number -> animation name (the entry is the name + ".ani").
// The sample writer names its pack entries from it too.
inline constexpr const char* kAnimationSlotNames[kAnimationSlotCount] = {
    "ANI_IDLE1_1",         "ANI_IDLE1_2",        "ANI_IDLE1_3",
    "ANI_WALK1_1",         "ANI_WALK1_2",        "ANI_RUN1_1",
    "ANI_RUN1_2",          "ANI_SIT1_1",         "ANI_SIT1_2",
    "ANI_JUMP1",           "ANI_JUMP2",          "ANI_SLEEP1",
    "ANI_SWIM1",           "ANI_HIUP1",          "ANI_LAUGHDO1",
    "ANI_LAUGHUP1",        "ANI_CRYDO1",         "ANI_CRYUP1",
    "ANI_JOYDO1",          "ANI_JOYUP1",         "ANI_ANGRYDO1_1",
    "ANI_ANGRYUP1_1",      "ANI_THANKDO1",       "ANI_THANKUP1",
    "ANI_ICEDO1",          "ANI_ICEUP1",         "ANI_DANCEDO1_1",
    "ANI_DANCEDO1_2",      "ANI_DANCEDO1_3",     "ANI_DANCE1_1",
    "ANI_DANCE1_2",        "ANI_DANCE1_3",       "ANI_ETC",
    "ANI_NPC_WELCOME",     "ANI_FISH_PRE1",      "ANI_FISH_PRE2",
    "ANI_FISH_THROW",      "ANI_FISH_WAIT1",     "ANI_FISH_WAIT2",
    "ANI_FISH_WAIT3",      "ANI_FISH_PP1",       "ANI_FISH_PULL",
    "ANI_FLIGHT_IDLE",     "ANI_FLIGHT_WALK",    "ANI_PIANO_STAND",
    "ANI_WING_DANCE",      "ANI_DANCE_DANCE",    "ANI_KOREA_GREETING",
    "ANI_SITINING",        "ANI_VALENTINE",      "ANI_ARABDANCE",
    "ANI_WHITEDAY",        "ANI_INLINE",         "ANI_SKYKONG",
    "ANI_SKATEBOARD_RIDE", "ANI_SKATEBOARD_RUN", "ANI_SKATEBOARD_JUMP",
    "ANI_SKYBOARD",        "ANI_SKYBOARD_JUMP",  "ANI_MAGICPOLE_BASIC",
    "ANI_MAGICPOLE_RUN1",  "ANI_MAGICPOLE_RUN2", "ANI_MAGICPOLE_TURN",
    "ANI_ANGELWING0",      "ANI_ANGELWING1",     "ANI_ANGELWING2",
    "ANI_ANGELWING3",      "ANI_ANGELWING4",
};

enum AnimationSlot : int {
    ANI_IDLE1_1 = 0,
    ANI_IDLE1_2,
    ANI_IDLE1_3,
    ANI_WALK1_1,
    ANI_WALK1_2,
    ANI_RUN1_1,
    ANI_RUN1_2,
    ANI_SIT1_1,
    ANI_SIT1_2,
    ANI_JUMP1,
    ANI_JUMP2,
    ANI_SLEEP1,
    ANI_SWIM1,
    ANI_HIUP1,
    ANI_DANCE1_1 = 29,
    ANI_DANCE1_2,
    ANI_DANCE1_3,
    ANI_ETC,
};

// One type-1 chunk body at the stream's position into animation: channel i drives
// bone i of model (nothing when the model has no such bone). Reads never go past
// limit; false for a negative or too large bone count or data cut short.
bool ReadAnimationChunk(CYStream& stream, LONG limit, CYAnimation& animation, CYModelNode* model, LONG& frameCount);

// Opens ".\<name>\<name>.ani" on the shared stream and adds the 68 slots to the
// animator (bound to the character's object, whose graphic is the bone model). A
// missing pack or entry leaves the slots empty without a message.
void LoadCharacterAnimations(CYAnimator& animator, const char* characterName);
