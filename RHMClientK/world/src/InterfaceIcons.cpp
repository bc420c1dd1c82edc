// Interface icons and their size table.
#include "world/InterfaceIcons.h"

#include <tarvofox/FXIcon.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameContext.h"
#include "platform/PathResolver.h"
#include "radedoziraze/KWException.h"
#include "world/RenderView.h"

namespace {

// Indexed by the order of loading and owned here; a released icon leaves a null behind.
FXIcon* g_icons[kIconCapacity] = {};
// Icons made after the list was full: nobody can look them up by index, but they are
// still this module's to free, with the rest.
std::vector<FXIcon*> g_overflowIcons;
// Goes up whenever icons are freed, so code that keeps icon pointers can compare it and see that
// they may be gone.
unsigned g_iconGeneration = 0;
// Counts the icons made, overflow included, and is also the next free index. Releasing an icon
// does not lower it.
LONG g_iconCount = 0;
SHORT g_widths[kIconCapacity] = {};
SHORT g_heights[kIconCapacity] = {};
// The count as the file gives it, which may be larger than kIconCapacity.
SHORT g_tableCount = 0;
bool g_tableOpened = false;

// Low byte first: 0x2C 0x01 gives 300. A high byte of 0x80 or more makes the result negative.
SHORT Le16(const unsigned char* p) { return static_cast<SHORT>(p[0] | (p[1] << 8)); }

} // namespace

void LoadIconTable()
{
    std::lock_guard<platform::CriticalSection> lock(TextureLoadLock());
    // Sizes are matched to icons by loading order, so the table is only read before the first icon
    // is made.
    if (g_iconCount != 0) return;
    const auto path = platform::ResolveInstallFile("Interface\\icon.yb");
    std::FILE* f = path ? std::fopen(path->c_str(), "rb") : nullptr;
    if (f == nullptr) return;
    g_tableOpened = true;
    unsigned char word[4] = {};
    const size_t got = std::fread(word, 1, 4, f);
    SHORT count = got == 4 ? Le16(word) : 0;
    if (count < 0) count = 0;
    if (count > kIconCapacity) {
        KWWarning("Interface\\icon.yb: %d entries, the first %d kept", count, kIconCapacity);
    }
    const int kept = count < kIconCapacity ? count : kIconCapacity;
    // Widths at 4, heights at 4 + 2 x count; a short file leaves zeros.
    std::vector<unsigned char> bytes(static_cast<size_t>(kept) * 2);
    for (int half = 0; half < 2; ++half) {
        SHORT* out = half == 0 ? g_widths : g_heights;
        // The offset uses the file's full count, not the kept one, or a cut table would read
        // widths as heights. With 100 entries the heights start at 204.
        if (std::fseek(f, 4 + half * 2L * count, SEEK_SET) != 0) break;
        const size_t n = std::fread(bytes.data(), 1, bytes.size(), f) / 2;
        for (size_t i = 0; i < n; ++i) out[i] = Le16(&bytes[2 * i]);
    }
    std::fclose(f);
    g_tableCount = count;
}

FXIcon* LoadInterfaceIcon(const char* name, bool gif)
{
    std::lock_guard<platform::CriticalSection> lock(TextureLoadLock());
    CYGameContext* context = GetGameContext();
    CRenderView* rv = g_renderView;
    const std::string text = name != nullptr ? name : "";
    int slot = -1;
    {
        // The prefix holds for this block only and has to cover both the search and the load.
        TexturePrefixScope prefix("Interface\\");
        if (rv != nullptr) {
            // A texture already loaded is used again; the file is only read when the search gives
            // -1.
            slot = rv->FindTexture(text.c_str());
            if (slot == -1) slot = rv->AddTextureAuto(text.c_str(), (text + (gif ? ".gif" : ".jpg")).c_str(), 0, 0);
        }
    }
    int width = 0, height = 0;
    // The table lists the icons of the start-up; the dialogs make theirs later, in
    // whatever order the player opens them, so past its entries the renderer knows.
    if (g_tableOpened && g_iconCount >= 0 && g_iconCount < g_tableCount && g_iconCount < kIconCapacity) {
        width = g_widths[g_iconCount];
        height = g_heights[g_iconCount];
    } else if (rv != nullptr) {
        width = rv->TexWidth(slot);
        height = rv->TexHeight(slot);
    }
    auto* icon = new FXIcon(context->app, slot, width, height);
    if (g_iconCount >= 0 && g_iconCount < kIconCapacity) {
        g_icons[g_iconCount] = icon;
    } else {
        KWWarning("interface icon %s: the icon list is full", text.c_str());
        g_overflowIcons.push_back(icon);
    }
    ++g_iconCount;
    return icon;
}

// Takes a full file name apart for LoadInterfaceIcon: "Interface\map.gif" becomes "map" with gif
// set. Anything but .gif, even no extension, is loaded as .jpg.
FXIcon* LoadPortalIcon(const std::string& file)
{
    // The cache takes the name without the folder and extension, and the kind.
    std::string name = file;
    constexpr std::string_view kFolder = "Interface\\";
    if (name.compare(0, kFolder.size(), kFolder) == 0) name.erase(0, kFolder.size());
    const size_t dot = name.rfind('.');
    // Worked out before the extension is erased on the next line. Case does not matter here, while
    // the folder must match exactly.
    const bool gif = dot != std::string::npos && platform::EqualsNoCase(std::string_view(name).substr(dot), ".gif");
    if (dot != std::string::npos) name.erase(dot);
    return LoadInterfaceIcon(name.c_str(), gif);
}

// 50 icons of a table of 200 give 0.25. Icons made after the start-up still count, so the value
// can pass 1; without a table it stays 0.
float GetIconLoadProgress()
{
    return g_tableCount > 0 ? static_cast<float>(g_iconCount) / static_cast<float>(g_tableCount) : 0.0f;
}

void ReleaseInterfaceIcon(int index)
{
    std::lock_guard<platform::CriticalSection> lock(TextureLoadLock());
    if (index < 0 || index >= kIconCapacity || g_icons[index] == nullptr) return;
    // The slot is read from the icon, so the texture has to go before the icon is deleted.
    if (CRenderView* rv = g_renderView) rv->ReleaseTexture(g_icons[index]->getTexture());
    ++g_iconGeneration;
    delete g_icons[index];
    g_icons[index] = nullptr;
}

// Frees the icon objects but does not release their textures. The result is the number ever made
// since the last reset, not the number freed.
int ReleaseInterfaceIcons()
{
    std::lock_guard<platform::CriticalSection> lock(TextureLoadLock());
    ++g_iconGeneration;
    for (FXIcon*& icon : g_icons) {
        delete icon;
        icon = nullptr;
    }
    for (FXIcon* icon : g_overflowIcons) delete icon;
    g_overflowIcons.clear();
    return g_iconCount;
}

// Cuts the name at its first dot, in place, whether or not the extension matches. "a.b.gif" asked
// for "gif" compares "b.gif", returns false and leaves "a".
bool HasExtension(char* name, const char* extension)
{
    if (name == nullptr) return false;
    char* dot = std::strchr(name, '.');
    if (dot == nullptr) return false;
    *dot = '\0';
    return extension != nullptr && platform::EqualsNoCase(dot + 1, extension);
}

FXIcon* InterfaceIconAt(int index) { return index >= 0 && index < kIconCapacity ? g_icons[index] : nullptr; }

LONG InterfaceIconCount() { return g_iconCount; }

void IconTableSize(int index, SHORT& width, SHORT& height)
{
    const bool inside = index >= 0 && index < kIconCapacity;
    width = inside ? g_widths[index] : 0;
    height = inside ? g_heights[index] : 0;
}

void ResetInterfaceIcons()
{
    // Takes and drops the lock itself, so the lock below is only taken afterwards.
    ReleaseInterfaceIcons();
    std::lock_guard<platform::CriticalSection> lock(TextureLoadLock());
    // Back at zero, LoadIconTable will read the file again. The generation is not reset, so old
    // pointers still show as outdated.
    g_iconCount = 0;
    g_tableCount = 0;
    g_tableOpened = false;
    for (int i = 0; i < kIconCapacity; ++i) g_widths[i] = g_heights[i] = 0;
}

unsigned InterfaceIconGeneration() { return g_iconGeneration; }
