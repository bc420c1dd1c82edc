// The render context's texture table: slots filled by name and file, the
// lower-cased name index, and the lock the loader thread and the main thread share.
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "platform/ByteText.h"
#include "platform/PathResolver.h"
#include "radedoziraze/KWException.h"
#include "world/RenderView.h"

namespace {

// Guards the name index alone. AddTexture takes it while holding TextureLoadLock, and FindTexture
// takes it by itself, so a lookup does not wait for an image that is being read. Keep that order
// of the two locks.
std::mutex g_indexLock;
std::map<std::string, LONG>& NameIndex()
{
    static std::map<std::string, LONG> index;
    return index;
}

bool ValidSlot(int slot, const char* what)
{
    if (slot >= 0 && slot < kTextureSlotCount) {
        return true;
    }
    KWWarning("%s: texture slot %d refused", what, slot);
    return false;
}

bool FitsSlotText(const char* text, const char* what)
{
    // The length must stay below the array size to leave room for the terminating zero; strnlen
    // stops at the limit, so a long text is not read to its end.
    if (strnlen(text, kTextureNameBytes) < static_cast<size_t>(kTextureNameBytes)) {
        return true;
    }
    KWWarning("%s: text of 100 or more characters refused: %.99s...", what, text);
    return false;
}

} // namespace

// The thread that holds this lock enters it again: AddTextureAuto calls AddTexture with it held,
// and AddTexture may run inside a TexturePrefixScope. A lock that cannot be re-entered would hang
// there.
platform::CriticalSection& TextureLoadLock()
{
    static platform::CriticalSection lock;
    return lock;
}

// The prefix is shared by all loads, so the lock stays held for the whole life of the scope and
// other threads' AddTexture calls wait. The scope has to end on the thread that made it. Nested
// scopes each put back the prefix they found.
TexturePrefixScope::TexturePrefixScope(const char* prefix)
{
    TextureLoadLock().Enter();
    char* current = GetGameContext()->texturePrefix;
    std::memcpy(m_saved, current, sizeof m_saved);
    // A null prefix counts as empty, and one too long for the array is cut.
    std::snprintf(current, sizeof m_saved, "%s", prefix != nullptr ? prefix : "");
}

TexturePrefixScope::~TexturePrefixScope()
{
    // Put back before the lock is left, so the next holder does not see this scope's prefix.
    std::memcpy(GetGameContext()->texturePrefix, m_saved, sizeof m_saved);
    TextureLoadLock().Leave();
}

void ClearTextureNameIndex()
{
    std::lock_guard<std::mutex> lock(g_indexLock);
    NameIndex().clear();
}

// The result is 0 for .jpg, 1 for .gif and 2 for anything else, in either letter case. Just the
// last four characters count, so "a.jpeg" gives 2.
int CRenderView::GetImageKind(const char* file)
{
    const size_t length = file != nullptr ? std::strlen(file) : 0;
    // A shorter name would put the start of the tail before the text.
    if (length < 4) {
        return 2;
    }
    const std::string tail = platform::AsciiLowered(file + length - 4);
    if (tail == ".gif") {
        return 1;
    }
    if (tail == ".jpg") {
        return 0;
    }
    return 2;
}

// Returns -1 when the slot or a text is refused. An image that cannot be opened still returns the
// slot, with its name and colour set; the sign of that is a rendererId of -1.
int CRenderView::AddTexture(int slot, const char* name, const char* file, DWORD packedColour, BYTE flag)
{
    if (!ValidSlot(slot, "AddTexture")) {
        return -1;
    }
    if (name == nullptr) {
        name = "";
    }
    // Taken before the prefix is read, because TexturePrefixScope changes the prefix under the
    // same lock.
    std::lock_guard<platform::CriticalSection> loadLock(TextureLoadLock());
    const char* prefix = GetGameContext()->texturePrefix;
    std::string path;
    if (file != nullptr) {
        path = std::string(prefix) + file;
        if (!FitsSlotText(path.c_str(), "AddTexture")) {
            return -1;
        }
    }
    if (!FitsSlotText(name, "AddTexture")) {
        return -1;
    }
    // The refusals all lie above this point, so a refused call leaves the slot and the index as
    // they were.
    TextureSlot& t = textures[slot];
    const std::string key = platform::AsciiLowered(name);
    std::snprintf(t.name, sizeof t.name, "%s", key.c_str());
    // The lowest byte is the first channel: 0x00FF8000 gives about 0, 0.5 and 1.
    t.colour[0] = static_cast<float>(packedColour & 0xFF) / 255.0f;
    t.colour[1] = static_cast<float>((packedColour >> 8) & 0xFF) / 255.0f;
    t.colour[2] = static_cast<float>((packedColour >> 16) & 0xFF) / 255.0f;
    t.fullBright = flag;
    t.rendererId = -1;
    {
        std::lock_guard<std::mutex> lock(g_indexLock);
        // When two slots get the same name, the later one takes over the lookup.
        NameIndex()[key] = slot;
    }
    // Without a file the slot is just a name, a colour and a flag.
    if (file == nullptr) {
        return slot;
    }
    const int kind = GetImageKind(file);
    std::snprintf(t.path, sizeof t.path, "%s", path.c_str());
    if (kind == 2) {
        ShowErrorBox("%s", t.path);
        return slot;
    }
    // The renderer picks its reader by the lower-case extension, and registers the
    // file lazily: asking for the width reads the image now, so a missing or broken
    // file is known at once.
    const std::string rendererPath = platform::AsciiLowered(t.path);
    const bool opened = kind == 0 ? flOpenJPEG(rendererPath.c_str(), static_cast<unsigned>(slot))
                                  : flOpenGIF(rendererPath.c_str(), slot);
    if (opened && flTexWidth(slot) > 0) {
        t.rendererId = slot;
        textureKinds[slot] = kind;
    } else {
        ShowErrorBox("%s", t.path);
    }
    return slot;
}

int CRenderView::AddTextureAuto(const char* name, const char* file, DWORD packedColour, BYTE flag)
{
    // Held from reading textureCount to raising it, so two threads cannot be given the same slot.
    std::lock_guard<platform::CriticalSection> loadLock(TextureLoadLock());
    if (textureCount >= kAutoTextureLimit || textureCount < 0) {
        KWWarning("AddTextureAuto: the automatic texture slots are used up (%s)", name != nullptr ? name : "");
        return -1;
    }
    const int slot = textureCount;
    if (AddTexture(slot, name, file, packedColour, flag) < 0) {
        return -1;
    }
    // Raised after AddTexture accepts the slot: a refused call leaves it for the next one, while
    // an image that fails to open still uses it up.
    ++textureCount;
    return slot;
}

int CRenderView::FindTexture(const char* name) const
{
    if (name == nullptr) {
        return -1;
    }
    const std::string key = platform::AsciiLowered(name);
    std::lock_guard<std::mutex> lock(g_indexLock);
    const auto it = NameIndex().find(key);
    return it != NameIndex().end() ? it->second : -1;
}

int CRenderView::FindTextureByPath(const char* path) const
{
    // Released slots hold an empty path, so an empty search text would match one of them.
    if (path == nullptr || path[0] == '\0') {
        return -1;
    }
    for (int i = 0; i < kTextureSlotCount; ++i) {
        if (platform::EqualsNoCase(textures[i].path, path)) {
            return i;
        }
    }
    return -1;
}

int CRenderView::GetTexturePath(int slot, char* out) const
{
    if (out == nullptr || !ValidSlot(slot, "GetTexturePath")) {
        return 0;
    }
    // The count includes the terminating zero, so an empty path returns 1 and 0 means refused. The
    // caller's buffer must hold that many bytes.
    const size_t n = std::strlen(textures[slot].path) + 1;
    std::memcpy(out, textures[slot].path, n);
    return static_cast<int>(n);
}

void CRenderView::ReleaseTexture(int slot)
{
    if (!ValidSlot(slot, "ReleaseTexture")) {
        return;
    }
    TextureSlot& t = textures[slot];
    // Just the slots whose image was opened have something to give back to the renderer.
    if (t.rendererId != -1) {
        flReleaseTexture(static_cast<unsigned>(t.rendererId));
    }
    t.rendererId = -1;
    t.name[0] = '\0';
    t.path[0] = '\0';
}

void CRenderView::SetTextureFlag(int slot, BYTE flag)
{
    if (ValidSlot(slot, "SetTextureFlag")) {
        textures[slot].fullBright = flag;
    }
}

int CRenderView::TexWidth(int id) const { return flTexWidth(id); }
int CRenderView::TexHeight(int id) const { return flTexHeight(id); }

int CRenderView::SlotWidth(int slot) const
{
    return ValidSlot(slot, "SlotWidth") ? flTexWidth(textures[slot].rendererId) : 0;
}

int CRenderView::SlotHeight(int slot) const
{
    return ValidSlot(slot, "SlotHeight") ? flTexHeight(textures[slot].rendererId) : 0;
}

void CRenderView::BindTexture(int slot) const
{
    // Each bind also switches texturing on, which undoes the flDisable in DrawShadedBox.
    flEnable(GL_TEXTURE_2D);
    flBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(slot));
}

void CRenderView::SetDayNightPairs(const LONG night[kDayNightPairCount], const LONG day[kDayNightPairCount])
{
    std::copy_n(night, kDayNightPairCount, nightTextures);
    std::copy_n(day, kDayNightPairCount, dayTextures);
}

const char* GetTextureName(int slot, LONG& kind)
{
    // Set first, so the caller gets a defined kind on the refused path too.
    kind = 0;
    const CRenderView* rv = g_renderView;
    if (rv == nullptr || slot < 0 || slot >= kTextureSlotCount) {
        return "";
    }
    kind = rv->textureKinds[slot];
    // This points into the slot: the text changes when the slot is refilled or released, and the
    // pointer dies with the render view.
    return rv->textures[slot].name;
}
