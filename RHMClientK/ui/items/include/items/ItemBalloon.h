// The server's item balloon (InformItemBalloon): a present balloon with an item's
// picture over the user's avatar.
#pragma once

#include "platform/Types.h"

class CYBaseObject;
class SvBalloonItemObject;

// The template index the server's item index names: the item index counted from the
// first template of kind 23.
LONG ItemBalloonTemplateIndex(LONG itemIndex);
// Over the avatar, attached to the root: the text and the picture of the template at
// that index (named after the template). Null without an avatar or for an index
// outside the template table.
SvBalloonItemObject* ShowItemBalloon(CYBaseObject* avatar, CYBaseObject* root, const char* text, LONG itemIndex);
// The call's handler over the game context's avatar and world; always answers 0.
int InformItemBalloon(const char* text, LONG itemIndex);
