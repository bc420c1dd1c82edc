// Texture store: 15500 numbered slots, loaded lazily from their image files, bound for
// 3D drawing, aged out by the sweep.
#include "Internal.h"
#include "Signature.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Trace.h"

namespace tarvofl::detail {

// Keeps numbered texture slots whose image files are read on first use, and the binding that the
// 3D samplers draw from. Registering stores just a name; a bind, size query or buffer request then
// decodes the file, and release or the sweep frees the pixels but keeps the name for a later
// reload. The binding holds raw pointers into slot pixels, so code that frees pixels must first
// detach the samplers and tile that use them. Slots and binding are changed under one lock.
TextureSlot g_slots[kTextureSlots];
// Recursive because SweepTextures and flCutTexture call flReleaseTexture, which locks again, while
// already holding it.
std::recursive_mutex g_textureLock;
Binding g_bind;

namespace {

// Taking long long lets signed and unsigned ids share one test: -1 stays negative and 0xFFFFFFFF
// stays large, so both are refused.
bool ValidId(long long id) { return id >= 0 && id < kTextureSlots; }

// Drops the derived sprite along with its source. The caller must already have detached g_bind
// from these pixels, as Register and flReleaseTexture do.
void FreePixels(TextureSlot& slot)
{
    DropSprite(slot);
    std::free(slot.pixels);
    slot.pixels = nullptr;
}

// Registration replaces a slot's image: the old pixels are freed so nothing leaks.
void Register(const char* name, int id)
{
    TextureSlot& slot = g_slots[id];
    if (g_bind.ready && g_bind.tex.pixels == slot.pixels && slot.pixels != nullptr) {
        g_bind.ready = false;
        // 0xFFFFFFFF matches no slot, so the next bind of this id gets past the already-bound
        // shortcut and loads the new image.
        g_bind.boundId = 0xFFFFFFFFu;
    }
    if (g_bind.alphaReady && g_bind.alpha.pixels == slot.pixels && slot.pixels != nullptr) {
        g_bind.alphaReady = false;
        g_bind.alphaId = 0xFFFFFFFFu;
    }
    if (g_bind.tile == slot.pixels) {
        g_bind.tile = nullptr;
    }
    FreePixels(slot);
    slot.state = kSlotEmpty;
    slot.width = -1;
    slot.height = -1;
    slot.keyed = 0;
    std::snprintf(slot.name, sizeof slot.name, "%s", name != nullptr ? name : "");
}

void SetSampler(Sampler& s, const TextureSlot& slot, float scale)
{
    s.pixels = slot.pixels;
    s.width = slot.width;
    s.height = slot.height;
    // Width - 1 has all its low bits set just for powers of two: 64 gives 63, but 48 gives 47,
    // which has a gap in its bits.
    s.wmask = slot.width - 1;
    s.hmask = slot.height - 1;
    s.scaleU = static_cast<float>(slot.width) * scale;
    s.scaleV = static_cast<float>(slot.height) * scale;
}

} // namespace

void DropSprite(TextureSlot& slot)
{
    PixelSourcesChanged(); // every change of a slot's pixels passes here
    std::free(slot.sprite);
    slot.sprite = nullptr;
    slot.spriteHasKey = false;
}

// Builds the packed 5-bit-per-channel copy on first use and keeps it until DropSprite. The slot
// must already hold pixels and positive sizes; null means the allocation failed.
const std::uint16_t* SpriteTexels(TextureSlot& slot)
{
    if (slot.sprite != nullptr) {
        return slot.sprite;
    }
    const std::size_t count = static_cast<std::size_t>(slot.width) * static_cast<std::size_t>(slot.height);
    auto* sprite = static_cast<std::uint16_t*>(std::malloc(count * sizeof(std::uint16_t)));
    if (sprite == nullptr) {
        return nullptr;
    }
    const bool keyed = slot.keyed != 0;
    bool hasKey = false;
    const std::uint8_t* t = slot.pixels;
    for (std::size_t i = 0; i < count; ++i, t += 3) {
        // In a keyed image a first byte of 1 marks a see-through texel, whatever the other two
        // bytes hold. Other texels lose their low three bits per channel, so 200 becomes 25.
        if (keyed && t[0] == 1) {
            sprite[i] = kSpriteKeyTexel;
            hasKey = true;
        } else {
            sprite[i] =
                static_cast<std::uint16_t>(((t[0] >> 3) << redShift) + ((t[1] >> 3) << greenShift) + (t[2] >> 3));
        }
    }
    slot.sprite = sprite;
    slot.spriteHasKey = hasKey;
    return sprite;
}

// The caller must hold g_textureLock. Just an empty slot is read, so a failed file is not tried
// again on each use; registering or releasing the slot makes it empty again.
void LoadSlotLocked(int id)
{
    TextureSlot& slot = g_slots[id];
    if (slot.state != kSlotEmpty) {
        return;
    }
    // The reader is chosen from the three characters after the first '.', case-sensitive.
    const char* dot = static_cast<const char*>(std::memchr(slot.name, '.', strnlen(slot.name, 70)));
    // For "a.b.gif" the text after the first dot is "b.g", so the JPEG reader is chosen, as it is
    // for "a.GIF".
    const bool gif = dot != nullptr && std::strncmp(dot + 1, "gif", 3) == 0;
    DecodedImage image;
    const bool ok = gif ? ReadGifTexture(slot.name, image) : ReadJpegTexture(slot.name, image);
    if (!ok) {
        std::free(image.pixels);
        slot.state = kSlotFailed;
        DebugOutput("There is No File..");
        DebugOutput(slot.name);
        DebugOutput("\n");
        return;
    }
    FreePixels(slot);
    slot.pixels = image.pixels;
    slot.width = static_cast<std::int16_t>(image.width);
    slot.height = static_cast<std::int16_t>(image.height);
    slot.keyed = image.keyed ? 1 : 0;
    slot.state = kSlotLoaded;
    PixelSourcesChanged();
}

// Also wipes the names, so unlike after ReleaseAllTextures, nothing can be reloaded until it is
// registered again. Pixels are freed before each slot is overwritten, or their pointers would be
// lost.
void ClearTextureTable()
{
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    for (TextureSlot& slot : g_slots) {
        FreePixels(slot);
        slot = TextureSlot{};
    }
    g_bind = Binding{};
}

void ReleaseAllTextures()
{
    for (unsigned int id = 0; id < kTextureSlots; ++id) {
        flReleaseTexture(id);
    }
}

void SweepTextures(std::uint32_t frame)
{
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    for (unsigned int id = 0; id < kTextureSlots; ++id) {
        const TextureSlot& slot = g_slots[id];
        // The bound textures keep their pixels: the samplers point at them.
        if (id == g_bind.boundId || id == g_bind.alphaId) {
            continue;
        }
        // Unsigned subtraction keeps the age right when the counter wraps: frame 5 against lastUse
        // 0xFFFFFFF0 gives 21. Slots filled by flTexImage2D have another state and are passed
        // over, as their pixels did not come from a file.
        if (slot.state == kSlotLoaded && frame - slot.lastUse > 10000u) {
            flReleaseTexture(id);
        }
    }
}

} // namespace tarvofl::detail

using namespace tarvofl::detail;

// Only records the name, so true says nothing about whether the file exists. The reader is picked
// later from the name, not from which of the two open functions was called.
bool flOpenJPEG(const char* name, unsigned int id)
{
    if (!ValidId(id)) {
        return false;
    }
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    // The comparison is >= because the terminating zero needs a byte of the slot's name too.
    if (length >= sizeof(TextureSlot::name)) {
        std::fprintf(stderr, "texture name too long: %s\n", name);
        return false; // it would not fit the slot
    }
    if (length >= 70) platform::Trace("a long texture name: %s\n", name);
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    Register(name, static_cast<int>(id));
    return true;
}

bool flOpenGIF(const char* name, int id)
{
    if (!ValidId(id)) {
        return false;
    }
    if (name != nullptr && std::strlen(name) >= sizeof(TextureSlot::name)) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    Register(name, id);
    return true;
}

void flTexImage2D(unsigned int, int id, int, int width, int height, int, unsigned int, unsigned int, const void* pixels)
{
    if (!ValidId(id) || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        pixels == nullptr) {
        return;
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    auto* copy = static_cast<std::uint8_t*>(std::malloc(size));
    if (copy == nullptr) {
        return;
    }
    // Copied before Register frees the old image, so the caller may even pass the slot's own
    // buffer, and a failed allocation leaves the slot as it was.
    std::memcpy(copy, pixels, size);
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    TextureSlot& slot = g_slots[id];
    char name[sizeof slot.name];
    // Register prints into slot.name, and snprintf must not read from the buffer it writes, so the
    // name goes through a local copy.
    std::memcpy(name, slot.name, sizeof name);
    Register(name, id);
    slot.pixels = copy;
    slot.width = static_cast<std::int16_t>(width);
    slot.height = static_cast<std::int16_t>(height);
    slot.state = kSlotMemory;
    slot.keyed = 0;
    PixelSourcesChanged();
}

// An id outside the table unbinds the texture. The slot's lastUse is stamped when the binding
// changes, not on each repeated bind; the sweep makes up for that by skipping bound ids.
void flBindTexture(unsigned int, unsigned int id)
{
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    if (id == g_bind.boundId) {
        return;
    }
    g_bind.boundId = id;
    if (ValidId(id)) {
        TextureSlot& slot = g_slots[id];
        slot.lastUse = g_display.frameCounter;
        LoadSlotLocked(static_cast<int>(id));
        g_bind.keyed = slot.keyed != 0;
        if (slot.pixels != nullptr && slot.width > 0 && slot.height > 0) {
            g_bind.ready = true;
            SetSampler(g_bind.tex, slot, 65536.0f);
            return;
        }
    }
    g_bind.ready = false;
}

void flBindAlpha(unsigned int id)
{
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    // Unlike flBindTexture, an invalid id is ignored and the previous alpha texture stays bound.
    if (id == g_bind.alphaId || !ValidId(id)) {
        return;
    }
    g_bind.alphaId = id;
    TextureSlot& slot = g_slots[id];
    slot.lastUse = g_display.frameCounter;
    LoadSlotLocked(static_cast<int>(id));
    g_bind.keyed = slot.keyed != 0;
    if (slot.pixels != nullptr && slot.width > 0 && slot.height > 0) {
        g_bind.alphaReady = true;
        SetSampler(g_bind.alpha, slot, 65280.0f);
    } else {
        g_bind.alphaReady = false;
    }
}

namespace {

// Asking for a size loads the image if needed. A failed slot reports 0 rather than its stored
// size, which registration sets to -1.
int SlotSize(int id, bool width)
{
    if (!ValidId(id)) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    LoadSlotLocked(id);
    const TextureSlot& slot = g_slots[id];
    if (slot.state == kSlotFailed) {
        return 0;
    }
    return width ? slot.width : slot.height;
}

} // namespace

int flTexWidth(int id) { return SlotSize(id, true); }
int flTexHeight(int id) { return SlotSize(id, false); }

// The pointer stays the slot's property and dies when the slot is released, swept or registered
// again. It is null when the image could not be loaded.
unsigned char* flTexBuffer(int id)
{
    if (!ValidId(id)) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    LoadSlotLocked(id);
    // The caller may write the pixels: the sprite texels are made again on next use.
    DropSprite(g_slots[id]);
    return g_slots[id].pixels;
}

bool flReleaseTexture(unsigned int id)
{
    if (!ValidId(id)) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    TextureSlot& slot = g_slots[id];
    // Reset before the pixel test, so releasing a failed slot, though it returns false, lets the
    // next load try the file again.
    slot.state = kSlotEmpty;
    if (slot.pixels == nullptr) {
        return false;
    }
    // A sampler or the tile must not keep pointing at freed pixels.
    if (g_bind.tex.pixels == slot.pixels) {
        g_bind.ready = false;
        g_bind.boundId = 0xFFFFFFFFu;
        g_bind.tex = Sampler{};
    }
    if (g_bind.alpha.pixels == slot.pixels) {
        g_bind.alphaReady = false;
        g_bind.alphaId = 0xFFFFFFFFu;
        g_bind.alpha = Sampler{};
    }
    if (g_bind.tile == slot.pixels) {
        g_bind.tile = nullptr;
    }
    FreePixels(slot);
    return true;
}

// Copies one 32 x 32 tile of the source into the target and makes it the current tile. The source
// is not loaded here, so it must already hold pixels.
void flCutTexture(int col, int row, int source, int target)
{
    if (!ValidId(source) || !ValidId(target)) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    TextureSlot& src = g_slots[source];
    TextureSlot& dst = g_slots[target];
    if (src.pixels == nullptr || src.width < 32 || src.height < 32 || source == target) {
        return; // a source smaller than one tile has no tile to cut
    }
    // The positive checks matter: a newly registered slot is -1 by -1, whose product 1 would
    // otherwise count as too small. A 16 x 16 image has 256 texels, under 1024, and is replaced.
    const bool tooSmall = dst.width > 0 && dst.height > 0 && dst.width * dst.height < 32 * 32;
    if (dst.pixels != nullptr && tooSmall) {
        flReleaseTexture(static_cast<unsigned int>(target));
    }
    if (dst.pixels == nullptr) {
        dst.pixels = static_cast<std::uint8_t*>(std::calloc(32 * 32, 3));
        if (dst.pixels == nullptr) {
            return;
        }
    }
    DropSprite(dst);
    // The target may hold a larger image of its own; only its first 32 x 32 texels are
    // used as the tile.
    const int cols = src.width / 32, rows = src.height / 32;
    // Wraps in both directions: with 4 columns, column 5 becomes 1 and column -1 becomes 3.
    col = ((col % cols) + cols) % cols;
    row = ((row % rows) + rows) % rows;
    for (int y = 0; y < 32; ++y) {
        // Target rows are packed 96 bytes apart, 32 texels of 3 bytes, whatever the target's own
        // width. In a source 128 wide, row 1 and column 2 start at (32 * 128 + 64) * 3 = 12480.
        std::memcpy(dst.pixels + y * 96,
                    src.pixels + ((static_cast<std::size_t>(row) * 32 + y) * src.width + col * 32) * 3, 96);
    }
    g_bind.tile = dst.pixels;
    // Marked loaded so that a later bind keeps the tile instead of reading the slot's file over
    // it.
    dst.state = kSlotLoaded;
}
