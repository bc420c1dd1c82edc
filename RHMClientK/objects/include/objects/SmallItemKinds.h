// The skin of an avatar, shown again with its dress (the sound furniture, food and
// skin cream classes themselves live with their bases in FurnitureObject.h and
// ItemObject.h).
#pragma once

#include "platform/Types.h"

class CYBaseObject;

#include "objects/Character.h" // kDressSlotCount
// A worn item with this object flag keeps dress slot 6 empty.
inline constexpr DWORD kFlagHidesSlotSix = 0x200;

// The avatar's skin := type; each dress slot shows its worn item again or, when empty,
// the default dress (slot 6 stays empty under the rule when a worn item hides it).
void ShowAvatarSkin(LONG type, CYBaseObject& avatar, bool slotSixRule);
// Nothing unless 0 <= type < 3 and there is a character.
void SetCharacterSkinType(LONG type, CYBaseObject* character);
