// Files a small template table in the game context for one test and puts the old
// one back afterwards. The table owns the templates.
#pragma once

#include <memory>
#include <vector>

#include "app/GameContext.h"
#include "objects/Character.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"

class TemplateTable {
public:
    explicit TemplateTable(std::vector<CYItemObject*> items) : m_items(std::move(items))
    {
        for (CYItemObject* t : m_items) m_owned.emplace_back(t);
        m_savedTable = g_itemTemplates.templates;
        m_savedCount = g_itemTemplates.templateCount;
        g_itemTemplates.templates = m_items.data();
        g_itemTemplates.templateCount = static_cast<LONG>(m_items.size());
        ResetDefaultDressIds();
    }
    ~TemplateTable()
    {
        g_itemTemplates.templates = m_savedTable;
        g_itemTemplates.templateCount = m_savedCount;
        ResetDefaultDressIds();
    }
    TemplateTable(const TemplateTable&) = delete;
    TemplateTable& operator=(const TemplateTable&) = delete;

private:
    std::vector<CYItemObject*> m_items;
    std::vector<std::unique_ptr<CYItemObject>> m_owned;
    CYItemObject** m_savedTable = nullptr;
    LONG m_savedCount = 0;
};
