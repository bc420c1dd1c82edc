// What the item builders load, through the render context and its neighbours.
#include "app/SoundFrontEnd.h"
#include "scene/ItemFiles.h"
#include "world/InterfaceIcons.h"
#include "world/Materials.h"
#include "world/RenderView.h"

// A negative slot means the name is not loaded yet; slot 0 is a valid hit, hence the test with >=
// 0. Only a miss adds the texture.
LONG RenderViewItemResources::FindOrAddTexture(const char* name)
{
    const int slot = view_.FindTexture(name);
    return slot >= 0 ? slot : view_.AddTextureAuto(name, name, 0, 0);
}

// The leading :: reaches the free function; without it the member would call itself without end.
LONG RenderViewItemResources::LoadZMaterial(const char* name, int gifFlag) { return ::LoadZMaterial(name, gifFlag); }

LONG RenderViewItemResources::LoadZModelByPath(const char* file, const char* folder)
{
    return ::LoadZModelByPath(file, folder);
}

FXIcon* RenderViewItemResources::LoadInterfaceIcon(const char* name, bool gif)
{
    return ::LoadInterfaceIcon(name, gif);
}

LONG RenderViewItemResources::SoundIndexByName(const char* name) { return SoundIdByName(name); }

// Enter and Leave work on the same lock, so each call here needs a matching UnlockTexturePrefix.
void RenderViewItemResources::LockTexturePrefix() { TextureLoadLock().Enter(); }
void RenderViewItemResources::UnlockTexturePrefix() { TextureLoadLock().Leave(); }

LONG LoadItemTables(CRenderView& view, CYItemObject** table)
{
    // The adapter lives only for this call, so the overload that receives it must not keep a
    // reference.
    RenderViewItemResources resources(view);
    return LoadItemTables(resources, table);
}

LONG LoadItemTablesIntoIndex(CRenderView& view)
{
    RenderViewItemResources resources(view);
    return LoadItemTablesIntoIndex(resources);
}
