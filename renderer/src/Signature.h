// The frame signature: a hash of every drawing operation of a frame and of the state
// each one draws with, so that a caller can tell a frame that would come out the same
// as the one the primary buffer holds, and leave it undrawn (see flBeginFrameSignature).
#pragma once

#include "Internal.h"

#include <atomic>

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

// The rows of the primary that may hold other pixels than the swap last presented, one
// flag a row: the swap hands them to the presenter, which compares and sends only them.
extern std::uint8_t g_changedRows[kScreenHeight];
void AllPrimaryRowsChanged();
// Where an operation on the primary can reach: the 2D clip (lines, shapes, text), the
// raster clip (3D drawing and the solid polygon), anywhere (a clear), or the block it
// names itself once clipped (sprites and filled rectangles, see PrimaryRowsDrawn).
enum class Reach { clip2D, raster, whole, block };
void PrimaryDrawnInto(Reach reach);
// Rows top .. bottom (inclusive) of the current target are drawn into: flagged where the
// target is the primary.
void PrimaryRowsDrawn(int top, int bottom);

// Every change of texture pixels and of the colour remap table moves this on: a draw
// reads them through ids and tables, not through its arguments.
extern std::atomic<std::uint32_t> g_pixelSourceGeneration;
inline void PixelSourcesChanged() { g_pixelSourceGeneration.fetch_add(1, std::memory_order_relaxed); }

void SignatureFold(std::uint32_t op, const void* data, std::size_t size);
void SignatureFold3DState();
void SignatureFold2DState();

// Called by every operation that writes pixels into `colour` (the target it draws into)
// before it writes: true when the operation must not draw (it was only hashed).
inline bool SignatureTakes(const std::uint16_t* colour, std::uint32_t op, const void* data, std::size_t size, bool is3D,
                           Reach reach)
{
    if (colour == g_backColour) g_sig.backTouched = true;
    if (!g_sig.active) [[likely]] {
        if (colour == g_primaryColour) {
            g_sig.primaryTouched = true;
            PrimaryDrawnInto(reach);
        }
        return false;
    }
    SignatureFold(op, data, size);
    if (is3D) SignatureFold3DState();
    else SignatureFold2DState();
    if (colour != g_primaryColour) return false;
    if (g_sig.draws) PrimaryDrawnInto(reach);
    return !g_sig.draws;
}
inline bool SignatureTakes2D(std::uint32_t op, const void* data, std::size_t size)
{
    return SignatureTakes(g_target.colour, op, data, size, false, Reach::clip2D);
}
inline bool SignatureTakes3D(std::uint32_t op, const void* data, std::size_t size)
{
    return SignatureTakes(g_raster.colour, op, data, size, true, Reach::raster);
}

// A read of what is drawn in the primary buffer, or a hand-over of its memory: while
// only hashing, what it reads is the kept frame, not the one being made.
inline void SignatureReadsPrimary()
{
    if (g_sig.active && !g_sig.draws) g_sig.complete = false;
}
// A whole-buffer operation on the primary that no hash stands for.
inline void SignatureWholeBuffer()
{
    if (g_sig.active) g_sig.complete = false;
    else g_sig.primaryTouched = true;
    AllPrimaryRowsChanged();
}
// The back buffer changed as a whole (a copy into it, the glow).
inline void SignatureBackChanged() { g_sig.backTouched = true; }

} // namespace tarvofl::detail
