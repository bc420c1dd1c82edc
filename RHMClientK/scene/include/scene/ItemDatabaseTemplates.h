// The data side's view of the loaded item templates: database entries and reference
// rows made from the item template index.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "world/DataExports.h"
#include "world/ItemDatabase.h"

class CYItemObject;

// The icon file name of a template (without an extension) and the image kind of its
// texture (0 JPEG, 1 GIF). The templates keep icons, not their names, so whoever
// knows the names supplies them; by default the name is empty.
using ItemIconNamer = std::function<std::string(const CYItemObject& item, int& imageKind)>;

// One template as a database record: the fields, the price (a flower's second value),
// and the properties of the first kind row it is a kind of. Set members are found by
// name among the templates.
ItemDbEntry ItemDbEntryOf(const CYItemObject& item, CYItemObject* const* table, LONG count,
                          const ItemIconNamer& icon = {});

// Writes every template of the game context to item\item_pd.des.
bool WriteContextItemDatabase(const ItemIconNamer& icon = {});

// The kind names and the item template index for ExportDbReference.
class CContextDbReferenceSource : public IDbReferenceSource {
public:
    explicit CContextDbReferenceSource(ItemIconNamer icon = {}) : m_icon(std::move(icon)) {}
    std::vector<std::string> KindNames() override;
    std::vector<DbReferenceItem> Items() override;

private:
    ItemIconNamer m_icon;
};
