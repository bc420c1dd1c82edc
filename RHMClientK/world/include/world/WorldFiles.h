// The files a world is made of: the world list (every world's id, name and size),
// the object file and the two scenery files (binary token streams of grouped
// entries), the lighting keys of the twelve hours, and the binary mesh export.
//
// The readers fill plain records or hand complete entries to a sink that the scene
// implements; they never write past a table, stop at the end of the data, and drop
// an entry the data ends inside.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/Types.h"

class CYStream;
class CYNode;
class CRenderView;

// ---- lighting keys ------------------------------------------------------------------

// One hour's lighting: thirteen little-endian words in the file.
struct LightKey {
    LONG fogStart = 0;
    LONG fogDensity = 0; // the renderer gets it divided by 255 twice
    LONG fogRed = 0, fogGreen = 0, fogBlue = 0;
    LONG tintRed = 0, tintGreen = 0, tintBlue = 0;
    LONG sunLevel = 0; // 0..255, 255 full sunlight
    LONG keyReserved = 0;
    LONG tintMode = 0;
    LONG night = 0; // lamps lit when the low byte is not 0
    float keySpare = 0;
};
static_assert(sizeof(LightKey) == 52);

constexpr int kLightKeyCount = 12;
using LightKeys = std::array<LightKey, kLightKeyCount>;

// The keys of a world without a lighting file.
extern const LightKeys kBuiltinLightKeys;

// Reads "World%d\world_env.yb" of the world. Every key always exists: a missing file
// gives the built-in keys, a short one replaces only the whole records it holds
// (with a warning). Returns the number of keys taken from the file.
int ReadLightKeys(LONG worldNumber, LightKeys& keys);
int ParseLightKeys(const BYTE* data, size_t size, LightKeys& keys);

// ---- the world list -----------------------------------------------------------------

constexpr int kMaxWorlds = 50;
constexpr int kWorldNameBytes = 100; // 99 characters and the terminator
constexpr const char* kWorldListPath = "World_Common\\world.lst";

struct WorldList {
    LONG worldCount = 0;
    char worldNames[kMaxWorlds][kWorldNameBytes] = {};
    LONG worldIds[kMaxWorlds] = {};
    LONG worldWidths[kMaxWorlds] = {};
    LONG worldHeights[kMaxWorlds] = {};

    // The first index with that id, -1 when there is none.
    int FindWorldIndex(LONG id) const;
    // The id of the first entry named so (ignoring case), 0xFFFF when there is none.
    WORD FindWorldIdByName(const char* name) const;
    // The name of the first entry with that id, or null.
    const char* FindWorldEntryById(LONG id) const;
    // Inserts before the first entry of room group g + 1 (at the end when there is
    // none) with the previous entry's id + 1; returns the id, or -1 when the list is
    // full. The name is cut to 99 characters.
    LONG InsertWorldEntry(LONG group, const char* name, LONG width, LONG height);
    // Removes the entry at index; an index outside the list does nothing.
    void DeleteWorldEntry(int index);
};

// Reads the world list through g_sharedStream. A missing file shows "There is no
// World lst File!!", a wrong magic "Invalid World File"; both leave the list empty
// and return false. Entries beyond 50 are dropped and names cut to 99 characters,
// each with a warning.
bool LoadWorldList(WorldList& list);
bool ParseWorldList(CYStream& stream, WorldList& list);

// ---- object and scenery files -------------------------------------------------------

// One entry of an object or scenery file, read whole.
struct WorldFileEntry {
    signed char kind = 0;
    std::string itemName;
    float x = 0, y = 0, z = 0;
    float angle = 0; // radians
    float scale[3] = {1, 1, 1};
    std::vector<std::pair<std::string, std::string>> properties; // key, value
};

// What the readers need of the scene: the template index and the places entries go.
class IWorldFileSink {
public:
    virtual ~IWorldFileSink() = default;
    // The item id of a template name; 0 when no template has that name.
    virtual LONG FindItemIdByName(const char* name) = 0;
    // An object-file entry that makes an object (its template exists).
    virtual void AddWorldObject(LONG id, const WorldFileEntry& entry) = 0;
    // A scenery group's model name, when it is not empty.
    virtual void SetWorldModel(const char* modelName) = 0;
    // A scenery entry whose template exists.
    virtual void AddSceneryObject(LONG id, const WorldFileEntry& entry) = 0;
};

enum class WorldFileStatus { kRead, kMissing, kBadMagic, kTruncated };

constexpr const char* kWorldFileMagic = "yworld 1018bin";

// Whether an object-file entry of that kind byte and item id makes an object in the
// world: only kind -1; outdoors (world numbers 0 to 9998) no advertising towers and
// no items 0xC0077 and 0xC00E6; rooms (any other number) only portals.
bool WorldObjectEntryWanted(LONG worldNumber, signed char kind, LONG id);

// "World_Common\world%d.yb": a missing file shows "There is no World File!!" only
// with a debug level; a wrong magic shows "Invalid World File". Entries naming no
// template are skipped with one message for the file.
WorldFileStatus ReadWorldObjects(const char* path, LONG worldNumber, LONG debugLevel, IWorldFileSink& sink);
// "World%d\world_static_m.yb" and "...b.yb": a missing file is skipped silently.
WorldFileStatus ReadWorldScenery(const char* path, IWorldFileSink& sink);
// The same over an opened stream (the magic first); what names the file in messages.
WorldFileStatus ParseWorldObjects(CYStream& stream, const char* what, LONG worldNumber, IWorldFileSink& sink);
WorldFileStatus ParseWorldScenery(CYStream& stream, const char* what, IWorldFileSink& sink);

// ---- binary mesh export -------------------------------------------------------------

// A node named by the path holding a graphic object with one plain mesh per mesh
// record; each material's texture takes the next automatic slot of the render
// context. Null when the file does not open or breaks its own counts (a count past
// the remaining bytes, an index past its vertices); the caller owns the node.
CYNode* ReadMeshExport(const char* path, CRenderView& rv);
CYNode* ParseMeshExport(CYStream& stream, const char* path, CRenderView& rv);
