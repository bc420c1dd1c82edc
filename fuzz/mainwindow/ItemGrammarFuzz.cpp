// Input: the text of an editor class grammar ("Item\item.ycd"). Every class's fields
// are then walked through its base chain.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTarget.h"
#include "app/YStream.h"
#include "ui/ItemEditGrammar.h"

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    CYStream s;
    if (!s.OpenMemory(data, size, true)) return 0;
    ItemEditTables tables;
    ReadItemGrammar(s, tables, [](const char*) {});
    for (int c = 0; c < ItemEditTables::kClassCount; ++c) {
        const std::size_t n = ItemFieldCount(tables, c);
        if (tables.classes[static_cast<std::size_t>(c)].names.size() > ItemEditTables::kMaxFields) __builtin_trap();
        std::string name;
        BYTE type = 0;
        for (std::size_t i = 0; i < n && i < 4096; ++i)
            if (!ItemField(tables, c, i, name, type) || type > 3) __builtin_trap();
    }
    for (const auto& [field, list] : tables.choices)
        if (list.size() > ItemEditTables::kMaxChoices) __builtin_trap();
    return 0;
}
