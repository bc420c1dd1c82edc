// What the sample's items are called where a player reads them (the item lists, the
// details, the shops, the notices) and what their icons show. The writer knows each
// item by a short key that also names its icon, model and textures ("f_gloves"); the
// item files carry the name a player reads ("White gloves") instead.
#pragma once

#include <cstdint>
#include <string>

#include "SampleTextures.h"

namespace sampledata {

// The name an item template is written under: the player's name for the key, or the
// key itself for the templates no player sees by name (scenery, creatures, effects,
// the default dress).
std::string SampleItemName(const std::string& key);
// The template's description: its own line, or one made from its name.
std::string SampleItemDescription(const std::string& key);

// The picture of an item icon by the icon's file name without extension ("f_gloves",
// "flower2_1", "rod3", "carp_2"): the item's pictogram in its colour on a tile.
RgbImage SampleItemIcon(const std::string& icon, int size);

} // namespace sampledata
