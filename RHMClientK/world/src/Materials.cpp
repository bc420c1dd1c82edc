// Materials and textures by name, the glow and day/night lists, and model slots by
// path.
#include "world/Materials.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "app/YStream.h"
#include "radedoziraze/KWException.h"
#include "world/RenderView.h"
#include "world/ZModel.h"

namespace {

// Turns material names and paths into texture slots of the current render view, and model paths
// into Z-model slots. Names go through FindOrLoadMaterial, which asks the view for the slot first
// and adds the texture under the material folder when there is none; the list readers use it too,
// before setting flags and passing on day/night pairs. Without a view the look-ups give -1. Model
// slots are numbered here by a counter under its own lock, and ResetMaterialState starts both the
// lists and that counter afresh.
constexpr char kMaterialFolder[] = "material\\";
constexpr float kPathModelScale = 0.02f;

std::atomic<bool> g_listsLoaded{false};
std::mutex g_pathSlotLock;
int g_nextPathSlot = kZFirstPathSlot;

CRenderView* MaterialsView() { return g_renderView; }

std::string MaterialPath(const char* name) { return std::string(kMaterialFolder) + name; }

// The count of a list: a negative count reads nothing.
int ListCount(CYStream& in, const char* file)
{
    // The count is signed 16-bit, so stored values from 0x8000 up come out negative and are
    // refused.
    const SHORT count = static_cast<SHORT>(in.ReadShort());
    if (in.IsOverrun() || count < 0) {
        KWWarning("%s: bad name count %d", file, count);
        return 0;
    }
    return count;
}

void ReadSelfIllumination(CYStream& in)
{
    const char* file = "World_Common\\self_illumination.lst";
    const int count = ListCount(in, file);
    for (int i = 0; i < count; ++i) {
        const std::string name = in.ReadString();
        if (in.IsOverrun()) {
            KWWarning("%s: the list ends after %d of %d names", file, i, count);
            break;
        }
        FindOrLoadMaterial(name.c_str());
        // The flag is found by path, so this must be the same string FindOrLoadMaterial passes
        // when it adds the texture.
        SetTextureFlagByPath(MaterialPath(name.c_str()).c_str(), 1);
    }
}

void ReadDayNight(CYStream& in)
{
    const char* file = "World_Common\\self_daynight.lst";
    // The file counts names, two to a pair: a count of 7 gives 3 pairs and the last name is left
    // unread.
    int pairs = ListCount(in, file) / 2;
    if (pairs > kDayNightPairCount) {
        KWWarning("%s: %d pairs, the first %d kept", file, pairs, kDayNightPairCount);
        pairs = kDayNightPairCount;
    }
    // Zeroed because the view is given both arrays whole, also when the list is short or ends
    // early.
    LONG night[kDayNightPairCount] = {};
    LONG day[kDayNightPairCount] = {};
    for (int i = 0; i < pairs; ++i) {
        const std::string nightName = in.ReadString();
        const std::string dayName = in.ReadString();
        // Tested after both names, so half a pair is dropped.
        if (in.IsOverrun()) {
            KWWarning("%s: the list ends after %d of %d pairs", file, i, pairs);
            break;
        }
        FindOrLoadMaterial(nightName.c_str());
        night[i] = SetTextureFlagByPath(MaterialPath(nightName.c_str()).c_str(), 1);
        // Only the night texture is flagged; the day partner is just loaded.
        day[i] = FindOrLoadMaterial(dayName.c_str());
    }
    if (CRenderView* rv = MaterialsView()) {
        rv->SetDayNightPairs(night, day);
    }
}

} // namespace

int FindOrLoadMaterial(const char* name)
{
    CRenderView* rv = MaterialsView();
    if (name == nullptr || name[0] == '\0' || rv == nullptr) {
        return -1;
    }
    // One lock across the look-up and the add, so two threads loading one name get
    // one slot.
    std::lock_guard<platform::CriticalSection> lock(TextureLoadLock());
    // The look-up uses the bare name, while the file is loaded from the folder path.
    const int slot = rv->FindTexture(name);
    if (slot != -1) {
        return slot;
    }
    return rv->AddTextureAuto(name, MaterialPath(name).c_str(), 0, 0);
}

bool LoadTextureAs(const char* file, int slot)
{
    CRenderView* rv = MaterialsView();
    if (file == nullptr || file[0] == '\0' || rv == nullptr) {
        return false;
    }
    const int result = rv->AddTexture(slot, file, file, 0, 0);
    // Both 0 and -1 from AddTexture count as failure.
    return result != 0 && result != -1;
}

void ReleaseTextureSlot(int slot)
{
    if (CRenderView* rv = MaterialsView()) {
        rv->ReleaseTexture(slot);
    }
}

int FindTextureFile(const char* path)
{
    CRenderView* rv = MaterialsView();
    return rv != nullptr ? rv->FindTextureByPath(path) : -1;
}

int SetTextureFlagByPath(const char* path, BYTE flag)
{
    CRenderView* rv = MaterialsView();
    if (rv == nullptr) {
        return -1;
    }
    const int slot = rv->FindTextureByPath(path);
    if (slot >= 0) {
        rv->SetTextureFlag(slot, flag);
    }
    return slot;
}

void LoadSelfIlluminationLists()
{
    // The exchange lets one caller through. A list that fails to open is not tried again until
    // ResetMaterialState clears the flag.
    if (g_listsLoaded.exchange(true)) {
        return;
    }
    CYStream in;
    if (!in.Open("World_Common\\self_illumination.lst", false)) {
        return; // without the glow list the pairs are not read either
    }
    ReadSelfIllumination(in);
    in.Close();
    if (!in.Open("World_Common\\self_daynight.lst", false)) {
        return;
    }
    ReadDayNight(in);
    in.Close();
}

int LoadZMaterial(const char* name, int isGif)
{
    if (name == nullptr) {
        return -1;
    }
    // The extension becomes part of the name: "wall" with isGif 0 is looked up as "wall.jpg" and
    // loaded from "material\wall.jpg".
    return FindOrLoadMaterial((std::string(name) + (isGif != 0 ? ".gif" : ".jpg")).c_str());
}

int ReturnMinusOne() { return -1; }

int LoadZModelByPath(const char* file, const char* folder)
{
    const std::string path = std::string(folder != nullptr ? folder : "") + (file != nullptr ? file : "");
    // Held from the look-up to the increment, so two threads cannot both register one path or take
    // the same slot number.
    std::lock_guard<std::mutex> lock(g_pathSlotLock);
    const int known = FindZModelByPath(path.c_str());
    if (known != -1) {
        return known;
    }
    if (g_nextPathSlot >= kZModelSlotCount) {
        KWWarning("LoadZModelByPath: no model slot left for %s", path.c_str());
        return -1;
    }
    if (!RegisterZModel(path.c_str(), g_nextPathSlot, kPathModelScale)) {
        return -1;
    }
    // The counter moves on only after a successful registration; a failed path leaves its number
    // for the next one.
    return g_nextPathSlot++;
}

void ResetMaterialState()
{
    g_listsLoaded = false;
    std::lock_guard<std::mutex> lock(g_pathSlotLock);
    // Only the numbering goes back: nothing is released here, and the next new path gets
    // kZFirstPathSlot again.
    g_nextPathSlot = kZFirstPathSlot;
}
