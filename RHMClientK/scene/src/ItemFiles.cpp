// Reading the three item template files into the template table and sorting it.
#include "scene/ItemFiles.h"

#include <cstring>
#include <vector>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/YStream.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"

namespace {
// Read in this order into one table; the later sort keeps it among items of the same kind.
const char* const kItemFiles[3] = {"Item\\item_dress.yb", "Item\\item_furniture.yb", "Item\\item.yb"};
}

bool ReadItemFile(const char* path, IItemResources& resources, CYItemObject** table, LONG& count)
{
    if (!g_sharedStream.Open(path, false)) {
        ShowErrorBox("%s", "There is no Item File!!");
        return false;
    }
    return ReadOpenItemFile(resources, table, count);
}

// Expects the shared stream to be open already and closes it on each way out. Records are appended
// from table[count], so several files can fill one table. On a bad record reading stops with
// false, but the items added before it stay in the table and in the count.
bool ReadOpenItemFile(IItemResources& resources, CYItemObject** table, LONG& count)
{
    CYStream& s = g_sharedStream;
    char magic[kItemFileMagicBytes] = {};
    s.ReadBytes(magic, kItemFileMagicBytes);
    // The overrun test catches a file shorter than the magic bytes.
    if (s.IsOverrun() || std::memcmp(magic, kItemFileMagic, kItemFileMagicBytes) != 0) {
        s.Close();
        ShowErrorBox("%s", "Invalid Item File");
        return false;
    }
    LONG* kindStart = g_itemTemplates.kindStart;
    bool ok = true;
    while (s.NextToken() != kTokenEnd) {
        const LONG kind = s.ReadChar();
        CYItemObject* item = s.IsOverrun() ? nullptr : BuildItemTemplate(kind, resources, table, count);
        if (item && count >= kMaxItemTemplates) { // the table is full: the record cannot be kept
            // The item never reached the table, so nothing else would free it.
            delete item;
            item = nullptr;
        }
        if (!item) {
            ok = false;
            break;
        }
        table[count++] = item;
        // During loading kindStart holds the number of items per kind; SortItemTemplates turns
        // these into start positions.
        ++kindStart[item->GetTypeCode()];
    }
    s.Close();
    if (!ok) {
        ShowErrorBox("%s", "Item File Error!!");
        return false;
    }
    return true;
}

void SortItemTemplates(LONG count, CYItemObject** table)
{
    LONG* kindStart = g_itemTemplates.kindStart;
    LONG below = 0;
    // Replaces each count with the sum of those before it: counts 2, 0, 3 become starts 0, 2, 2.
    // This must run once per load, since a second run would take the starts for counts.
    for (int k = 0; k < kObjectKindCount; ++k) {
        const LONG n = kindStart[k];
        kindStart[k] = below;
        below += n;
    }
    std::vector<std::vector<CYItemObject*>> lists(kObjectKindCount - 1);
    for (LONG i = 0; i < count; ++i) {
        const LONG code = table[i]->GetTypeCode();
        if (code >= 0 && code < kObjectKindCount - 1) lists[static_cast<size_t>(code)].push_back(table[i]);
    }
    LONG at = 0;
    // Writing the lists back in kind order groups the table to fit kindStart, with the reading
    // order kept inside each kind.
    for (const auto& list : lists)
        for (CYItemObject* item : list) table[at++] = item;
}

LONG LoadItemTables(IItemResources& resources, CYItemObject** table)
{
    LONG* kindStart = g_itemTemplates.kindStart;
    for (int k = 0; k < kObjectKindCount; ++k) kindStart[k] = 0;
    // A reload going on from the last load's numbers would give every template an id
    // that names another item (a tree would read another tree's shape row).
    g_itemNumbering = {};
    LONG count = 0;
    // The result is ignored on purpose of the loop's flow: after a file fails, the next ones are
    // still read.
    for (const char* file : kItemFiles) ReadItemFile(file, resources, table, count);
    SortItemTemplates(count, table);
    return count;
}

LONG LoadItemTablesIntoIndex(IItemResources& resources)
{
    if (!g_itemTemplates.templates) g_itemTemplates.templates = new CYItemObject*[kMaxItemTemplates]();
    LONG old = g_itemTemplates.templateCount;
    // The old templates are deleted before the new ones are read, so pointers to them must not be
    // used after a reload. The array itself is allocated once and reused.
    FreeItemTemplates(g_itemTemplates.templates, old);
    g_itemTemplates.templateCount = LoadItemTables(resources, g_itemTemplates.templates);
    return g_itemTemplates.templateCount;
}

// The table owns its items. Slots are nulled and count becomes 0, so a repeated call with the same
// count variable does nothing.
void FreeItemTemplates(CYItemObject** table, LONG& count)
{
    for (LONG i = 0; i < count; ++i) {
        delete table[i];
        table[i] = nullptr;
    }
    count = 0;
}
