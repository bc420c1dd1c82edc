// Reference exports of the data side: the object kinds and the item templates as
// tab-separated text files in a DBRef folder, for people preparing item data.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Types.h"

// One item template as the export lists it.
struct DbReferenceItem {
    LONG itemId = 0;
    std::string name;
    std::string icon;  // the icon's base name, without an extension
    int imageKind = 0; // of the icon's texture: 0 JPEG, 1 GIF
    float durability = 0;
    LONG price = 0;
    LONG level = 0;
    LONG gender = 0;
    LONG brand = 0;
    LONG slot = 0;
    LONG dressType = 0;
    std::string description;
};

// What the export reads: the kind names (code = position) and the item templates.
class IDbReferenceSource {
public:
    virtual ~IDbReferenceSource() = default;
    virtual std::vector<std::string> KindNames() = 0;
    virtual std::vector<DbReferenceItem> Items() = 0;
};

// Creates folder/DBRef and writes class_enum.txt and ItemTemplate.txt there; a file
// that cannot be created shows "error write to class file..." or "error write to db
// file..." and is skipped. The folder is the current one unless given.
void ExportDbReference(IDbReferenceSource& source, const std::filesystem::path& folder = ".");
