// The item template files: every item the game can make is cloned from a template
// read once at scene set-up from "Item\item_dress.yb", "Item\item_furniture.yb" and
// "Item\item.yb". A record's kind code selects its builder; each template gets its
// item id, (kind << 16) | running number, and the table ends sorted by kind with
// the index's kindStart giving each kind's first index.
#pragma once

#include <array>

#include "platform/Types.h"

class CYItemObject;
class CRenderView;
class FXIcon;

inline constexpr int kMaxItemTemplates = 4000;
inline constexpr char kItemFileMagic[] = "yitem 1215bin"; // 13 bytes, no terminator in the file
inline constexpr int kItemFileMagicBytes = 13;
static_assert(sizeof kItemFileMagic == kItemFileMagicBytes + 1);
// Text limits of the records (bytes, without the terminator).
inline constexpr int kItemNameChars = 99;
inline constexpr int kItemDescriptionChars = 199;
inline constexpr int kItemPartNameChars = 24;
// "f32 as integer": a float truncated toward zero; values that are NaN or outside
// [-2^31, 2^31) have no 32-bit integer and make the record bad.
inline constexpr float kF32IntLow = -2147483648.0f;
inline constexpr float kF32IntHigh = 2147483648.0f;

// What the builders need of the render context, the model cache, the icons and the
// sound table. Texture lookups use the context's texturePrefix as it stands; the
// loader sets it around them while holding the prefix lock.
class IItemResources {
public:
    virtual ~IItemResources() = default;
    // The texture of that name, loaded into the next free slot when absent; -1 when none.
    virtual LONG FindOrAddTexture(const char* name) = 0;
    virtual LONG LoadZMaterial(const char* name, int gifFlag) = 0;
    // Registers the Z mesh folder + file in the model cache; its slot.
    virtual LONG LoadZModelByPath(const char* file, const char* folder) = 0;
    virtual FXIcon* LoadInterfaceIcon(const char* name, bool gif) = 0;
    // Index in the sound name table, compared without case; -1 when absent.
    virtual LONG SoundIndexByName(const char* name) = 0;
    // The lock shared with the icon maker around every change of texturePrefix.
    virtual void LockTexturePrefix() = 0;
    virtual void UnlockTexturePrefix() = 0;
};

// Running numbers of the id groups: they run on across the three files of one load
// and start again at 0 with every load, so that a template's id is its place in the
// files (the number the server, the fish records and the tree table name it by)
// whatever was loaded before.
struct ItemNumbering {
    std::array<LONG, 94> next{};
};
extern ItemNumbering g_itemNumbering;

// The id group of a record kind: furniture kinds share 12, particle kinds 39, the
// rest their own kind.
LONG ItemIdGroup(LONG recordKind);

// The builders' resources through the render context: textures by name, materials,
// the model cache, interface icons and the sound table.
class RenderViewItemResources : public IItemResources {
public:
    explicit RenderViewItemResources(CRenderView& view) : view_(view) {}
    LONG FindOrAddTexture(const char* name) override;
    LONG LoadZMaterial(const char* name, int gifFlag) override;
    LONG LoadZModelByPath(const char* file, const char* folder) override;
    FXIcon* LoadInterfaceIcon(const char* name, bool gif) override;
    LONG SoundIndexByName(const char* name) override;
    void LockTexturePrefix() override;
    void UnlockTexturePrefix() override;

private:
    CRenderView& view_;
};

// Sets every kindStart entry and every running number to 0, reads the three files in order (each even when
// another failed), sorts the table; returns the number of templates.
LONG LoadItemTables(IItemResources& resources, CYItemObject** table);
LONG LoadItemTables(CRenderView& view, CYItemObject** table);
// The scene set-up's form: fills the item template index's table (made when missing), its
// templateCount and kindStart.
LONG LoadItemTablesIntoIndex(IItemResources& resources);
LONG LoadItemTablesIntoIndex(CRenderView& view);
bool ReadItemFile(const char* path, IItemResources& resources, CYItemObject** table, LONG& count);
// The same for a file already opened on g_sharedStream in binary mode; closes it.
bool ReadOpenItemFile(IItemResources& resources, CYItemObject** table, LONG& count);
void SortItemTemplates(LONG count, CYItemObject** table);
// Frees every template of the table and empties it.
void FreeItemTemplates(CYItemObject** table, LONG& count);

// Builds the template of one record whose kind code has been read; null when the
// kind has no builder or the record is bad (nothing of it is kept).
CYItemObject* BuildItemTemplate(LONG recordKind, IItemResources& resources, CYItemObject* const* table, LONG count);
// Called after every template is built; it has no effect.
void OnItemTemplateBuilt(CYItemObject* item);
