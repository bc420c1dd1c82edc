/*
 * Turns the loaded item templates into plain records for two uses: entries handed to
 * WriteItemDatabase, and reference items returned to a caller. Both walk the global template
 * table, skip its empty slots and copy the fields out, so they reflect what is loaded at the
 * moment of the call. Database entries also get a property list chosen by item kind, and the whole
 * table is passed along because a dress set names its members and these must be turned into ids.
 * Icon names come from an optional callback shared by both paths.
 */
#include "scene/ItemDatabaseTemplates.h"

#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "platform/ByteText.h"

namespace {

// Linear search without regard to case; the first match wins and 0 means that no template has the
// name.
LONG IdByName(CYItemObject* const* table, LONG count, const std::string& name)
{
    for (LONG i = 0; i < count; ++i)
        if (table[i] && platform::EqualsNoCase(table[i]->name.c_str(), name.c_str())) return table[i]->id;
    return 0;
}

// Keeps only the low eight bits, so 300 would become 44.
BYTE Byte(LONG v) { return static_cast<BYTE>(v); }

// The kind rows in their order; the first the item is a kind of gives its properties.
std::vector<ItemDbProperty> PropertiesOf(const CYItemObject& item, CYItemObject* const* table, LONG count)
{
    // Where one class is a kind of another, the narrower one must be tested first, or its items
    // would stop at the broader row and get the wrong properties.
    if (item.IsKindOf(CLASS_FOOD)) return FoodDbProperties(Byte(static_cast<const CYFoodItemObject&>(item).foodKind));
    if (item.IsKindOf(CLASS_FISH)) return FishDbProperties(static_cast<const CYFishItemObject&>(item).fishValue);
    if (item.IsKindOf(CLASS_SKINCREAM)) {
        const auto& cream = static_cast<const CYSkinCreamItemObject&>(item);
        return SkinCreamDbProperties(Byte(cream.effectValue), Byte(cream.skinType));
    }
    if (item.IsKindOf(CLASS_SETDRESS)) {
        std::vector<LONG> ids;
        // A member whose name isn't found still adds a 0, so the ids stay in step with the names:
        // if only the first of two names is found, with id 7, the result is 7, 0.
        for (const std::string& member : static_cast<const CYSetDressItemObject&>(item).memberNames)
            ids.push_back(IdByName(table, count, member));
        return SetDressDbProperties(ids);
    }
    if (item.IsKindOf(CLASS_DRESS)) return DressDbProperties(Byte(static_cast<const CYDressItemObject&>(item).slot));
    if (item.IsKindOf(CLASS_WALL_SET)) {
        std::vector<WORD> prices;
        for (SHORT price : static_cast<const CYWallSetFurnitureItemObject&>(item).variantPrices)
            prices.push_back(static_cast<WORD>(price));
        return WallSetDbProperties(prices);
    }
    if (item.IsKindOf(CLASS_FURNITURE)) {
        std::vector<std::vector<WORD>> perElement;
        // An element without defaults still adds an empty list, which keeps the positions equal to
        // the element indexes.
        for (const auto& element : static_cast<const CYFurnitureItemObject&>(item).elements)
            perElement.emplace_back(element.defaults.begin(), element.defaults.end());
        return FurnitureDbProperties(perElement);
    }
    return {};
}

std::string IconOf(const CYItemObject& item, const ItemIconNamer& icon, int& imageKind)
{
    // Cleared first so that the caller gets 0, not an old value, when there is no namer or the
    // namer leaves it alone.
    imageKind = 0;
    return icon ? icon(item, imageKind) : std::string();
}

} // namespace

ItemDbEntry ItemDbEntryOf(const CYItemObject& item, CYItemObject* const* table, LONG count, const ItemIconNamer& icon)
{
    ItemDbEntry e;
    e.itemId = item.id;
    e.kind = item.GetTypeCode();
    e.durability = item.durability;
    e.price = item.IsKindOf(CLASS_FLOWER) ? static_cast<const CYFlowerItemObject&>(item).clonePrice : item.price;
    e.level = item.requiredLevel;
    e.name = item.name.c_str();
    // Needed only because the namer reports it; the entry itself takes just the icon name.
    int imageKind = 0;
    e.icon = IconOf(item, icon, imageKind);
    e.properties = PropertiesOf(item, table, count);
    return e;
}

bool WriteContextItemDatabase(const ItemIconNamer& icon)
{
    std::vector<ItemDbEntry> entries;
    for (LONG i = 0; i < g_itemTemplates.templateCount; ++i)
        if (g_itemTemplates.templates[i])
            entries.push_back(ItemDbEntryOf(*g_itemTemplates.templates[i], g_itemTemplates.templates,
                                            g_itemTemplates.templateCount, icon));
    return WriteItemDatabase(entries);
}

std::vector<std::string> CContextDbReferenceSource::KindNames()
{
    std::vector<std::string> names;
    for (const KindTableEntry& k : g_kindTable) names.push_back(k.name);
    return names;
}

std::vector<DbReferenceItem> CContextDbReferenceSource::Items()
{
    std::vector<DbReferenceItem> items;
    for (LONG i = 0; i < g_itemTemplates.templateCount; ++i) {
        const CYItemObject* t = g_itemTemplates.templates[i];
        // Empty slots are left out, so a position in the result need not equal the template's
        // index in the table.
        if (!t) continue;
        DbReferenceItem r;
        r.itemId = t->id;
        r.name = t->name.c_str();
        r.icon = IconOf(*t, m_icon, r.imageKind);
        r.durability = t->durability;
        r.price = t->price;
        r.level = t->requiredLevel;
        r.gender = t->attach.gender;
        if (t->IsKindOf(CLASS_DRESS)) r.slot = r.dressType = static_cast<const CYDressItemObject*>(t)->slot;
        r.description = t->userText;
        items.push_back(std::move(r));
    }
    return items;
}
