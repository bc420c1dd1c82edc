// The editor's class grammar ("Item\item.ycd"): for each object class its base class
// and typed fields, and the choice lists of the choices fields. A class's fields are
// its base's fields followed by its own.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Types.h"

class CYStream;

enum ItemFieldType : BYTE { kFieldString = 0, kFieldInteger = 1, kFieldChoices = 2, kFieldFlags = 3 };

struct ItemClassRecord {
    SHORT base = -1;
    std::vector<std::string> names;
    std::vector<BYTE> types;
    std::vector<std::string> values;
};

struct ItemEditTables {
    static constexpr int kClassCount = 93;      // kind codes 0 .. 92
    static constexpr size_t kMaxFields = 256;   // own fields of one class
    static constexpr size_t kMaxChoices = 1024; // pairs of one choices field
    std::array<ItemClassRecord, kClassCount> classes;
    std::map<std::string, std::vector<std::pair<LONG, std::string>>> choices;
};

// The editor's tables, built empty at start-up.
ItemEditTables& GetItemEditTables();

using GrammarErrorSink = std::function<void(const char* text)>;
// Reads class blocks from a text stream until its end, in place of the choice lists
// read before. Errors go to the sink (the
// error box by default); a missing ":", base name, "[" or closing "]", and a class
// name outside the 93 classes, end the reading (false).
bool ReadItemGrammar(CYStream& stream, ItemEditTables& tables, const GrammarErrorSink& error = {});
// Reads "Item\item.ycd" of the installation into the editor's tables.
bool LoadItemGrammar(const GrammarErrorSink& error = {});

// A class's field count, base fields first; 0 for a class outside the table. A base
// chain that comes back to a class it passed counts no further.
size_t ItemFieldCount(const ItemEditTables& tables, int cls);
// Field n of a class (name and type); false outside its fields.
bool ItemField(const ItemEditTables& tables, int cls, size_t n, std::string& name, BYTE& type);
// The value of field n of a class, held by the class that declares the field; null
// outside its fields.
std::string* ItemFieldValue(ItemEditTables& tables, int cls, size_t n);
