// Older readers of the world files for the data-preparation side: they collect the
// object-file entries that the client's own world reader does not create, and the
// world list as (id, name) pairs.
#pragma once

#include <string>
#include <vector>

#include "app/YStream.h"
#include "platform/Types.h"
#include "world/ItemDatabase.h"

struct OldWorldObject {
    LONG itemId = 0;
    std::string name;
    float x = 0, y = 0, z = 0, angle = 0;
    float scale[3] = {};
    std::vector<ItemDbProperty> properties; // key and its value text
};

// Reads World_Common\world%d.yb through g_dataStream: for w up to 4 the entries of
// kind 17 and the ids 0xC0077 and 0xC00E6, above 4 every entry that is not a portal
// (ids by the item database's names). A wrong magic ends the reading silently.
void ReadOldWorldObjects(int w, std::vector<OldWorldObject>& list);
void ParseOldWorldObjects(CYStream& stream, int w, std::vector<OldWorldObject>& list);

struct FurnitureProperties {
    LONG type = 0, lightOn = 0, songIndex = 0;
};
// The integer values of "Type", "LightOn" and "SongIndex" (0 when absent).
FurnitureProperties ParseFurnitureProperties(const std::vector<ItemDbProperty>& properties);
// The integers of "TextureSet" (separated by blanks or commas).
std::vector<LONG> ParseTextureSetProperty(const std::vector<ItemDbProperty>& properties);

struct OldWorldListEntry {
    WORD id = 0;
    std::string name;
};
// Reads World_Common\world.lst; only the magic "yworld 1215bin" is taken.
void ReadOldWorldList(std::vector<OldWorldListEntry>& list);
void ParseOldWorldList(CYStream& stream, std::vector<OldWorldListEntry>& list);
