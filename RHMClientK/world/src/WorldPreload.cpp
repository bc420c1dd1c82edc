// The shared world resources every world draws with, loaded before the first frame.
#include "world/WorldPreload.h"

#include <cstdio>

#include "world/Materials.h"
#include "world/RenderView.h"
#include "world/ZModel.h"

// Next number to load in each series. The counters keep their values between calls, so a later
// preload goes on where the last one stopped; Next holds them at 0x7FFFFFFF instead of
// overflowing.
LONG nextArtifactModel = 0, nextLampModel = 0, nextGrassTexture = 0, nextTileTexture = 0, nextAlphaTexture = 0;

namespace {

constexpr int kArtifactCount = 200, kLampCount = 30, kGrassCount = 60, kFrameTreeKinds = 20, kTileCount = 300,
              kAlphaCount = 60;
constexpr float kArtifactScale = 0.012f, kTreeScale = 0.025f, kMarkerScale = 0.002f;
constexpr int kLabelModelSlot = 361, kPointModelSlot = 360;

// The next number of a series; numbers past the series' table are not loaded.
int Next(LONG& counter) { return counter < 0x7FFFFFFF ? static_cast<int>(counter++) : static_cast<int>(counter); }

} // namespace

// The 20 kinds fall into four name series that each start again at 1: k 0 to 6 gives w01 to w07, 7
// to 11 gives n01 to n05, 12 to 18 gives f01 to f07, and 19 gives t01.
CString TreeFilePrefix(int k)
{
    char buf[64];
    if (k <= 6) std::snprintf(buf, sizeof buf, "world_tree\\tree_w%02d_", k + 1);
    else if (k <= 11) std::snprintf(buf, sizeof buf, "world_tree\\tree_n%02d_", k - 6);
    else if (k <= 18) std::snprintf(buf, sizeof buf, "world_tree\\tree_f%02d_", k - 11);
    else std::snprintf(buf, sizeof buf, "world_tree\\tree_t%02d_", k - 18);
    return CString(buf);
}

void LoadArtifactModel(int n)
{
    if (n < 0 || n >= kArtifactCount || n == 78 || n == 186) return;
    // A slot with a path has been registered before and is left alone.
    if (ZModelCacheSlot(n).path[0] != '\0') return;
    char path[64];
    // %02d pads but does not cut: 5 gives artifi05.z and 123 gives artifi123.z.
    std::snprintf(path, sizeof path, "World_Common\\artifi%02d.z", n);
    RegisterZModel(path, n, kArtifactScale);
}

void LoadLampModel(int n)
{
    if (n < 0 || n >= kLampCount) return;
    // Lamps follow the 200 artifact slots, so lamp 0 uses slot 200 and lamp 29 slot 229. Raising
    // kArtifactCount without moving this base would make the two ranges overlap.
    const int slot = 200 + n;
    if (ZModelCacheSlot(slot).path[0] != '\0') return;
    char path[64];
    std::snprintf(path, sizeof path, "World_Common\\lamp%02d.z", n);
    RegisterZModel(path, slot, kArtifactScale);
}

void LoadTreeModels(int k)
{
    if (k < 0 || k >= kFrameTreeKinds) return;
    const CString prefix = TreeFilePrefix(k);
    for (int i = 0; i < 4; ++i) {
        const int slot = TreeModelSlot(k, i);
        // Tests for loaded objects, not for a path, so a slot that was registered but holds no
        // objects is tried again.
        if (!ZModelCacheSlot(slot).objects.empty()) continue;
        char path[96];
        // Kind 7 with i = 0 asks for world_tree\tree_n01_a1.z.
        std::snprintf(path, sizeof path, "%sa%d.z", static_cast<const char*>(prefix), i + 1);
        RegisterZModel(path, slot, kTreeScale);
    }
}

void LoadGrassTexture(int n)
{
    if (n < 0 || n >= kGrassCount) return;
    char path[64];
    std::snprintf(path, sizeof path, "world_grass\\grass%02d.gif", n);
    LoadTextureAs(path, kGrassTextureBase + n);
}

void LoadTileTexture(int n)
{
    if (n < 0 || n >= kTileCount) return;
    char path[64];
    std::snprintf(path, sizeof path, "world_tile\\tile%02d.jpg", n);
    LoadTextureAs(path, kTileTextureBase + n);
}

void LoadAlphaTexture(int n)
{
    if (n < 0 || n >= kAlphaCount) return;
    char path[64];
    std::snprintf(path, sizeof path, "world_tile\\alpha%02d.gif", n);
    LoadTextureAs(path, kAlphaTextureBase + n);
}

// The first call covers each numbered series completely. On a second call the counters stand past
// the tables and the loaders refuse those numbers; trees have no counter and rely on the slot
// check instead.
void PreloadWorldModels()
{
    for (int i = 0; i < kArtifactCount; ++i) LoadArtifactModel(Next(nextArtifactModel));
    for (int i = 0; i < kLampCount; ++i) LoadLampModel(Next(nextLampModel));
    for (int i = 0; i < kGrassCount; ++i) LoadGrassTexture(Next(nextGrassTexture));
    for (int k = 0; k < kFrameTreeKinds; ++k) LoadTreeModels(k);
    for (int i = 0; i < kTileCount; ++i) LoadTileTexture(Next(nextTileTexture));
    for (int i = 0; i < kAlphaCount; ++i) LoadAlphaTexture(Next(nextAlphaTexture));
}

void PreloadWorldResources()
{
    PreloadWorldModels();
    LoadTextureAs("data\\snow.gif", kSnowTextureSlot);
    RegisterZModel("data\\label.z", kLabelModelSlot, kMarkerScale);
    RegisterZModel("data\\point.z", kPointModelSlot, kMarkerScale);
}
