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
extern const char* const kAnimationSlotNames[kAnimationSlotCount];

enum AnimationSlot : int {
    ANI_IDLE1_1 = 0, ANI_IDLE1_2, ANI_IDLE1_3, ANI_WALK1_1, ANI_WALK1_2, ANI_RUN1_1, ANI_RUN1_2,
    ANI_SIT1_1, ANI_SIT1_2, ANI_JUMP1, ANI_JUMP2, ANI_SLEEP1, ANI_SWIM1, ANI_HIUP1,
    ANI_DANCE1_1 = 29, ANI_ETC = 32,
};

// One type-1 chunk body at the stream's position into animation: channel i drives
// bone i of model (nothing when the model has no such bone). Reads never go past
// limit; false for a negative or too large bone count or data cut short.
bool ReadAnimationChunk(CYStream& stream, LONG limit, CYAnimation& animation, CYModelNode* model, LONG& frameCount);

// Opens ".\<name>\<name>.ani" on the shared stream and adds the 68 slots to the
// animator (bound to the character's object, whose graphic is the bone model). A
// missing pack or entry leaves the slots empty without a message.
void LoadCharacterAnimations(CYAnimator& animator, const char* characterName);
