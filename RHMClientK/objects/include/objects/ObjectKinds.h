// Object kind codes: what an object is (GetTypeCode), whether it is a kind of
// another class (IsKindOf), which builder an item record selects, and the upper
// half of every item id.
#pragma once

#include "platform/Types.h"

enum ObjectKind : LONG {
    CLASS_NONE,
    CLASS_PLAYER,
    CLASS_LOCALPLAYER,
    CLASS_ITEM,
    CLASS_WORLD,
    CLASS_BLOCK,
    CLASS_DRESS,
    CLASS_DRESSSET,
    CLASS_INTERFACEOBJECT,
    CLASS_BALLOON,
    CLASS_BODYEXPRESSION,
    CLASS_EXPRESSION,
    CLASS_FURNITURE,
    CLASS_CHAIR,
    CLASS_STAND,
    CLASS_BED,
    CLASS_PRESENTBOX,
    CLASS_ADTOWER,
    CLASS_MENU,
    CLASS_INTERFACE_FURNITURE,
    CLASS_PORTAL,
    CLASS_AUDIO,
    CLASS_MONEY,
    CLASS_FLOWER,
    CLASS_WALL,
    CLASS_WALL_SET,
    CLASS_ROOM,
    CLASS_TREE,
    CLASS_ZMESHITEM,
    CLASS_FOOD,
    CLASS_VASE,
    CLASS_FLOWERPOT,
    CLASS_TABLE,
    CLASS_INTERIOR,
    CLASS_SOUND,
    CLASS_NPCHARACTER,
    CLASS_INTERFACE_CHAIR,
    CLASS_SVBALLOON,
    CLASS_URLFURNITURE,
    CLASS_PARTICLESYSTEM,
    CLASS_SMOKE,
    CLASS_SNOW,
    CLASS_BUBBLE,
    CLASS_FISH,
    CLASS_FISHROD,
    CLASS_FISHBAIT,
    CLASS_FLOAT,
    CLASS_SPRITEITEM,
    CLASS_TWINKLE,
    CLASS_ANIMATINGITEM,
    CLASS_DELAY,
    CLASS_ANIMATING,
    CLASS_TOGGLE,
    CLASS_MONSTER,
    CLASS_CINEMONSTER,
    CLASS_BIRD_FLOCKER,
    CLASS_BIRD,
    CLASS_FROG,
    CLASS_GRENADE,
    CLASS_LASER,
    CLASS_SCRIPTED_SEQUENCE,
    CLASS_POINT_ENTITY,
    CLASS_MULTI_SOURCE,
    CLASS_ENVIRONMENT_SOUND,
    CLASS_SPEAKER,
    CLASS_AMBIENT_GENERIC,
    CLASS_SOUND_ENTITY,
    CLASS_WEAPON_BOX,
    CLASS_MACHINE,
    CLASS_HUMAN_PASSIVE,
    CLASS_HUMAN_MILITARY,
    CLASS_ALIEN_MILITARY,
    CLASS_ALIEN_PASSIVE,
    CLASS_ALIEN_MONSTER,
    CLASS_ALIEN_PREY,
    CLASS_ALIEN_PREDATOR,
    CLASS_INSECT,
    CLASS_PLAYER_ALLY,
    CLASS_PLAYER_BIOWEAPON,
    CLASS_ALIEN_BIOWEAPON,
    CLASS_BARNACLE,
    CLASS_LOCUST,
    CLASS_CRAB,
    CLASS_WINDWING,
    CLASS_SKINCREAM,
    CLASS_TAROCARD,
    CLASS_INSTRUMENT,
    CLASS_DOG_FOOD,
    CLASS_DOG_TOY,
    CLASS_DOG_HOUSE,
    CLASS_DOG_DEMO,
    CLASS_AVATARLIFE,
    CLASS_SETDRESS,
    CLASS_OBJECT_LAST,
};
static_assert(CLASS_BIRD_FLOCKER == 55 && CLASS_POINT_ENTITY == 61 && CLASS_INSECT == 76 && CLASS_LOCUST == 81 &&
              CLASS_CRAB == 82 && CLASS_SETDRESS == 92 && CLASS_OBJECT_LAST == 93);

inline constexpr int kKindCodeCount = 94;

struct KindTableEntry {
    LONG code;
    const char* name;
};
// The 94 codes in order with their names ("CLASS_NONE" ...).
extern const KindTableEntry g_kindTable[kKindCodeCount];
// Case-insensitive search by name; 0 when no name matches.
LONG KindCodeByName(const char* name);

// An item id: the kind code in the upper half, the template's number in the lower.
constexpr LONG MakeItemId(LONG kind, LONG number)
{
    return static_cast<LONG>((static_cast<DWORD>(kind) << 16) | (static_cast<DWORD>(number) & 0xFFFF));
}
