// What the scene tests share: the recording world host (tests/support); a small table of item templates with measurable
// graphics; and the bytes of a world list written from its layout.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "scene/World.h"
#include "world/GraphicObject.h"

namespace worldtest {

using Bytes = std::vector<unsigned char>;

inline void I32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}
inline void F32(Bytes& b, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    I32(b, static_cast<int32_t>(u));
}
inline void Str(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s) + 1); }

struct ListEntry {
    const char* name;
    int32_t id, width, height;
};
// The magic, then per entry a string token (tag 1) and three int32; the end tag.
inline Bytes WorldListBytes(const std::vector<ListEntry>& entries)
{
    const char* magic = "yworld 1215bin";
    Bytes b(magic, magic + 14);
    for (const ListEntry& e : entries) {
        b.push_back(0x01);
        Str(b, e.name);
        I32(b, e.id), I32(b, e.width), I32(b, e.height);
    }
    b.push_back(0xFF);
    return b;
}

// A 256 x 256 height bitmap of one value (heights are twice the byte).
inline std::string FlatHeightBitmap(unsigned char value)
{
    std::string b(1078, '\0');
    b[0] = 'B', b[1] = 'M';
    b[10] = static_cast<char>(1078 & 0xFF), b[11] = static_cast<char>(1078 >> 8);
    b[14] = 40;
    b[19] = 1; // width 256
    b[23] = 1; // rows 256
    b[26] = 1, b[28] = 8;
    b.append(256 * 256, static_cast<char>(value));
    return b;
}

// A node 20 x 20 x 20 units standing on its origin: its world box shows where and
// how large the object was placed.
inline CYNode* BoxNode(const char* name)
{
    auto* n = new CYNode(name);
    n->boundsMin = {-10, -10, 0};
    n->boundsMax = {10, 10, 20};
    return n;
}

// Item templates installed in the game context, sorted by kind as the loader leaves
// them; kindStart filled.
class TemplateTable {
public:
    TemplateTable()
    {
        m_savedTable = g_itemTemplates.templates;
        m_savedCount = g_itemTemplates.templateCount;
        std::memcpy(m_savedStart, g_itemTemplates.kindStart, sizeof m_savedStart);
    }
    ~TemplateTable()
    {
        g_itemTemplates.templates = m_savedTable;
        g_itemTemplates.templateCount = m_savedCount;
        std::memcpy(g_itemTemplates.kindStart, m_savedStart, sizeof m_savedStart);
        for (CYItemObject* t : m_items) delete t;
    }
    TemplateTable(const TemplateTable&) = delete;
    TemplateTable& operator=(const TemplateTable&) = delete;

    // Adds in kind order; the template gets the id kind << 16 | number and a box node.
    template <class T>
    T* Add(T* t, LONG number, bool withGraphic = true)
    {
        t->id = MakeItemId(t->GetTypeCode(), number);
        if (withGraphic) t->SetGraphic(BoxNode(t->name));
        m_items.push_back(t);
        Install();
        return t;
    }

private:
    void Install()
    {
        std::stable_sort(m_items.begin(), m_items.end(), [](const CYItemObject* a, const CYItemObject* b) {
            return a->GetTypeCode() < b->GetTypeCode();
        });
        g_itemTemplates.templates = m_items.data();
        g_itemTemplates.templateCount = static_cast<LONG>(m_items.size());
        for (LONG k = 0; k < kObjectKindCount; ++k) {
            LONG i = 0;
            while (i < g_itemTemplates.templateCount && m_items[static_cast<size_t>(i)]->GetTypeCode() < k) ++i;
            g_itemTemplates.kindStart[k] = i;
        }
    }

    std::vector<CYItemObject*> m_items;
    CYItemObject** m_savedTable = nullptr;
    LONG m_savedCount = 0;
    LONG m_savedStart[kObjectKindCount] = {};
};

} // namespace worldtest
