/*
 * Shows a chat balloon with an item's picture over an avatar. An item number is turned into a
 * template index counted from the start of the CLASS_FLOWER range, and that template supplies the
 * name the balloon is built with. InformItemBalloon does this for the local character in the
 * loaded world and returns 0 whether or not a balloon appeared.
 */
#include "items/ItemBalloon.h"

#include <cstdint>

#include "app/GameContext.h"
#include "objects/ChatBalloon.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "objects/LocalCharacter.h"
#include "platform/Trace.h"
#include "scene/World.h"

namespace {
constexpr int kPresentKind = 1;
}

LONG ItemBalloonTemplateIndex(LONG itemIndex)
{
    // The sum is made in 64 bits so it cannot wrap: 2147483647 with a start of 10 gives
    // 2147483657, which is out of range and becomes -1.
    const std::int64_t index = std::int64_t{itemIndex} + g_itemTemplates.kindStart[CLASS_FLOWER];
    return index >= 0 && index <= 0x7FFFFFFF ? static_cast<LONG>(index) : -1;
}

SvBalloonItemObject* ShowItemBalloon(CYBaseObject* avatar, CYBaseObject* root, const char* text, LONG itemIndex)
{
    if (!avatar) return nullptr;
    const LONG index = ItemBalloonTemplateIndex(itemIndex);
    // An index past the table names no picture: nothing is shown.
    if (index < 0 || index >= g_itemTemplates.templateCount) return nullptr;
    const CYItemObject* t = GetTemplateByIndex(index);
    if (!t) return nullptr;
    SvBalloonItemObject* balloon = CreatePresentBalloon(avatar, text, t->name.c_str(), kPresentKind, root);
    platform::Trace("qvld: an item balloon over the own avatar says \"%s\" with the picture of %s\n", balloon->text,
                    t->name.c_str());
    return balloon;
}

int InformItemBalloon(const char* text, LONG itemIndex)
{
    ShowItemBalloon(g_localCharacter, g_loadedWorld, text, itemIndex);
    return 0;
}
