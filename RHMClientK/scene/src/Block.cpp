// The terrain block object and the cache of one block per world number.
#include "scene/Block.h"

#include <tarvofl/tarvofl.h>

#include "radedoziraze/KWException.h"
#include "world/Materials.h"
#include "world/RenderView.h"
#include "world/Terrain.h"
#include "world/TerrainPick.h"

// Keeps terrain blocks in a cache slotted by world number and makes the requested one current.
// GetBlock finds the slot, creates the block on first use, sets the shared terrain size and loads
// the maps. Height, light and tile queries read that shared terrain by position alone, so they
// answer for the world loaded last, whichever block is asked.
CYBlock* blockCache[kBlockCacheSize] = {};

namespace {
constexpr LONG kRoomGroup = 10000;
constexpr LONG kSlotsPerGroup = 10;
} // namespace

void CYBlock::Load(LONG worldNumber)
{
    if (mapsLoaded == 0) LoadWorldMaps(worldNumber, blockWidth);
    mapsLoaded = 1;
    LoadSelfIlluminationLists();
}

float CYBlock::GetHeight(float x, float y) const { return GetTerrainHeight(x, y); }
float CYBlock::GetLight(float x, float y) const { return GetTerrainLight(x, y) / 255.0f; }
LONG CYBlock::GetTile(float x, float y) const { return GetTerrainTile(x, y); }

void CYBlock::TraceTest(TraceQuery& trace, IObjectView& view)
{
    if (trace.queryType == TraceQuery::segment || trace.queryType == TraceQuery::segmentAlt) {
        const CRenderView* rv = g_renderView;
        flViewport(0, 0, rv ? rv->viewportWidth : 800, rv ? rv->viewportHeight : 600);
        // The pick covers a square from 0, 0 with the longer side: a 64 by 32 block gives 64.
        const int size = static_cast<int>(blockWidth > blockHeight ? blockWidth : blockHeight);
        if (PickTerrainQuad(trace, 0, 0, size)) trace.hitObject = this;
    }
    CYBaseObject::TraceTest(trace, view);
}

bool CYBlock::DrawSelf(IObjectView& view)
{
    if (graphic) view.RenderGraphic(*graphic);
    return true;
}

void CYBlock::ReleaseGraphics()
{
    // This block is one of the cache's: it goes with the others.
    CYBlock* slots[kBlockCacheSize];
    for (int i = 0; i < kBlockCacheSize; ++i) {
        slots[i] = blockCache[i];
        blockCache[i] = nullptr;
    }
    // A cached block deletes itself here too, so neither this method nor its caller may touch the
    // block afterwards.
    for (CYBlock* b : slots) delete b;
}

int BlockCacheSlot(LONG n)
{
    if (n < 0) return -1;
    const LONG remainder = n % kRoomGroup, group = n / kRoomGroup;
    // A remainder of 10 or more would share the slot of the next group's worlds.
    if (remainder >= kSlotsPerGroup) return -1;
    // World 20003 has remainder 3 and group 2, which gives slot 23.
    const LONG slot = remainder + kSlotsPerGroup * group;
    return slot < kBlockCacheSize ? static_cast<int>(slot) : -1;
}

CYBlock* GetBlock(LONG n, LONG width, LONG height)
{
    const int s = BlockCacheSlot(n);
    if (s < 0) {
        KWWarning("World %d has no terrain block: its number lies outside the block cache", static_cast<int>(n));
        return nullptr;
    }
    if (!blockCache[s]) blockCache[s] = new CYBlock;
    // The requested block loses its loaded mark too; otherwise Load would skip the maps and leave
    // the previous world's terrain in place.
    for (CYBlock* b : blockCache)
        if (b && b->mapsLoaded == 1) b->mapsLoaded = 0;
    CYBlock* b = blockCache[s];
    b->blockWidth = width;
    b->blockHeight = height;
    terrainCols = width;
    terrainRows = height;
    b->Load(n);
    return b;
}

void ReleaseAllBlocks()
{
    for (CYBlock*& slot : blockCache) {
        if (!slot) continue;
        CYBlock* b = slot;
        b->ReleaseGraphics(); // empties the whole cache, b included
        if (slot) {
            delete slot;
            slot = nullptr;
        }
    }
}
