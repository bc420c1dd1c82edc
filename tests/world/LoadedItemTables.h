// The game context's item template table as the scene set-up loads it, freed with the
// table itself, so that the next test loads into a fresh one.
#pragma once

#include "app/GameContext.h"
#include "objects/ItemTemplateIndex.h"
#include "scene/ItemFiles.h"

inline void FreeLoadedItemTables()
{
    if (g_itemTemplates.templates) FreeItemTemplates(g_itemTemplates.templates, g_itemTemplates.templateCount);
    delete[] g_itemTemplates.templates;
    g_itemTemplates.templates = nullptr;
}
