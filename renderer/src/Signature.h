// The frame signature: a hash of every drawing operation of a frame and of the state
// each one draws with, so that a caller can tell a frame that would come out the same
// as the one the primary buffer holds, and leave it undrawn (see flBeginFrameSignature).
#pragma once

#include "Internal.h"

#include <platform/video/FrameRows.h>

#include <atomic>
#include <span>

namespace tarvofl::detail {

struct SignatureState {
    bool active = false;
    bool draws = true;           // false: operations into the primary buffer are only hashed
    bool complete = true;        // false once something happened that the hash cannot stand for
    bool primaryTouched = false; // the primary was drawn into outside a drawing signature
    bool backTouched = false;    // the back buffer changed since a drawing signature copied it
    // The primary may hold other pixels than the swap last presented: drawn into (not
    // only hashed), copied over or handed out to be written. Until it is, a swap shows
    // the presented frame again without handing it over.
    bool changedSinceSwap = true;
    std::uint64_t hash = 0;
    std::uint32_t pixelSourcesAtEnd = 0; // g_pixelSourceGeneration when the last signature ended
};
extern SignatureState g_sig;

// Where in the primary each row may hold other pixels than the swap last presented (the
// columns of each row, kScreenHeight of them): the swap hands them over, and the
// presenter compares and sends only them; then they are forgotten.
std::span<const platform::video::RowSpan> ChangedRows();
void ForgetChangedRows();
void AllPrimaryRowsChanged();
// Where an operation on the primary can reach: the 2D clip (lines, shapes, text), the
// raster clip as far as the box its corners span (3D drawing; the solid polygon gives
// the whole clip), anywhere (a clear), or the block it names itself once clipped
// (sprites and filled rectangles, see PrimaryRowsDrawn).
enum class Reach { clip2D, raster, whole, block };
// Rows and columns, inclusive.
struct Area {
    int top = 0;
    int bottom = kScreenHeight - 1;
    int left = 0;
    int right = kScreenWidth - 1;
};
// The area bounds a raster reach; the other reaches take their own.
void PrimaryDrawnInto(Reach reach, const Area& area);
// The area of the current target is drawn into: flagged where the target is the primary.
void PrimaryRowsDrawn(const Area& area);

// The world's frame is the back buffer copied over the primary with the moving things
// drawn on top, every frame. The primary differs from the back buffer only in the rows
// drawn into since the last copy (every flag above marks them too), unless the back
// buffer changed since: the copy restores those rows alone and flags them as changed.
void BackBufferChanged();
void RestorePrimaryFromBack();

// Every change of texture pixels and of the colour remap table moves this on: a draw
// reads them through ids and tables, not through its arguments.
extern std::atomic<std::uint32_t> g_pixelSourceGeneration;
inline void PixelSourcesChanged() { g_pixelSourceGeneration.fetch_add(1, std::memory_order_relaxed); }

void SignatureFold(std::uint32_t op, const void* data, std::size_t size);
void SignatureFold3DState();
void SignatureFold2DState();

// Called by every operation that writes pixels into `colour` (the target it draws into)
// before it writes: true when the operation must not draw (it was only hashed).
inline bool SignatureTakesArea(const std::uint16_t* colour, std::uint32_t op, const void* data, std::size_t size,
                               bool is3D, Reach reach, const Area& area)
{
    if (colour == g_backColour) {
        g_sig.backTouched = true;
        BackBufferChanged();
    }
    if (!g_sig.active) [[likely]] {
        if (colour == g_primaryColour) {
            g_sig.primaryTouched = true;
            PrimaryDrawnInto(reach, area);
        }
        return false;
    }
    SignatureFold(op, data, size);
    if (is3D) SignatureFold3DState();
    else SignatureFold2DState();
    if (colour != g_primaryColour) return false;
    if (g_sig.draws) PrimaryDrawnInto(reach, area);
    return !g_sig.draws;
}
inline bool SignatureTakes(const std::uint16_t* colour, std::uint32_t op, const void* data, std::size_t size, bool is3D,
                           Reach reach)
{
    return SignatureTakesArea(colour, op, data, size, is3D, reach, Area{});
}
inline bool SignatureTakes2D(std::uint32_t op, const void* data, std::size_t size)
{
    return SignatureTakes(g_target.colour, op, data, size, false, Reach::clip2D);
}
// A primitive whose corners lie in the box of rows top .. bottom and columns left ..
// right of the screen.
inline bool SignatureTakes3D(std::uint32_t op, const void* data, std::size_t size, int top, int bottom, int left,
                             int right)
{
    return SignatureTakesArea(g_raster.colour, op, data, size, true, Reach::raster, Area{top, bottom, left, right});
}

// A read of what is drawn in the primary buffer, or a hand-over of its memory: while
// only hashing, what it reads is the kept frame, not the one being made.
inline void SignatureReadsPrimary()
{
    if (g_sig.active && !g_sig.draws) g_sig.complete = false;
}
// A whole-buffer operation on the primary that no hash stands for.
inline void SignatureWholeBufferUnhashed()
{
    if (g_sig.active) g_sig.complete = false;
    else g_sig.primaryTouched = true;
}
inline void SignatureWholeBuffer()
{
    SignatureWholeBufferUnhashed();
    AllPrimaryRowsChanged();
}
// The back buffer changed as a whole (a copy into it, the glow, its pointer handed out).
inline void SignatureBackChanged()
{
    g_sig.backTouched = true;
    BackBufferChanged();
}

} // namespace tarvofl::detail
