// The game context's item template table as the scene set-up loads it, freed with the
// table itself, so that the next test loads into a fresh one.
#pragma once

#include "app/GameContext.h"
#include "scene/ItemFiles.h"

inline void FreeLoadedItemTables()
{
    CYGameContext* ctx = GetGameContext();
    if (ctx->templates) FreeItemTemplates(ctx->templates, ctx->templateCount);
    delete[] ctx->templates;
    ctx->templates = nullptr;
}
