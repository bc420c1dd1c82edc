/*
 * Writes the item reference data as two tab-separated text files in a DBRef folder: the kind names
 * with their codes, then one row per item under a header row. The files are independent, so a
 * failure to open the first is reported and the second is still tried.
 */
#include "world/DataExports.h"

#include <cstdio>

#include "platform/Notice.h"

namespace {

// The order must match the fields of the row printed in ExportDbReference.
const char* const kTemplateColumns[] = {"ItemID",   "ItemName",  "ItemIconFilename", "ItemDurability",
                                        "Pumpy",    "ReqLevel",  "ForGenderID",      "BrandNO",
                                        "SlotUnit", "DressType", "Description"};

// The special name is tested first and overrides imageKind. An icon "a" gives "a_ava.gif" for it,
// otherwise "a.gif" for kind 1 and "a.jpg" for other kinds.
std::string IconFile(const DbReferenceItem& item)
{
    if (item.name == "_avartarlife_") return item.icon + "_ava.gif";
    return item.icon + (item.imageKind == 1 ? ".gif" : ".jpg");
}

} // namespace

void ExportDbReference(IDbReferenceSource& source, const std::filesystem::path& folder)
{
    const std::filesystem::path dir = folder / "DBRef";
    std::error_code ec;
    // The error_code form does not throw on a file system error; a folder that could not be made
    // shows up when fopen fails.
    std::filesystem::create_directories(dir, ec);

    if (std::FILE* f = std::fopen((dir / "class_enum.txt").c_str(), "w")) {
        const std::vector<std::string> names = source.KindNames();
        for (size_t code = 0; code < names.size(); ++code)
            std::fprintf(f, "%d\t%s\n", static_cast<int>(code), names[code].c_str());
        std::fclose(f);
    } else {
        MessageBoxA(nullptr, "error write to class file...", "", MB_OK);
    }

    std::FILE* f = std::fopen((dir / "ItemTemplate.txt").c_str(), "w");
    if (!f) {
        MessageBoxA(nullptr, "error write to db file...", "", MB_OK);
        return;
    }
    for (size_t i = 0; i < std::size(kTemplateColumns); ++i)
        std::fprintf(f, "%s%s", kTemplateColumns[i], i + 1 < std::size(kTemplateColumns) ? "\t" : "\n");
    for (const DbReferenceItem& item : source.Items()) {
        // Durability is rounded to a whole number and padded to three places, so 7.6 is written as
        // two spaces and an 8.
        std::fprintf(f, "%d\t%s\t%s\t%3.0f\t%d\t%d\t%d\t%d\t%d\t%d\t%s\n", static_cast<int>(item.itemId),
                     item.name.c_str(), IconFile(item).c_str(), static_cast<double>(item.durability),
                     static_cast<int>(item.price), static_cast<int>(item.level), static_cast<int>(item.gender),
                     static_cast<int>(item.brand), static_cast<int>(item.slot), static_cast<int>(item.dressType),
                     item.description.c_str());
    }
    std::fclose(f);
}
