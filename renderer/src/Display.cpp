// Display surface: the frame buffers, the render target, the swap to the presenter,
// the windowed / full-screen switch, buffer copies and the glow and blur effects.
#include "Internal.h"
#include "Signature.h"

#include <platform/video/Display.h>
#include <tarvofl/flUtil.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tarvofl::detail {

int redShift = 11;
int greenShift = 6;
Target g_target;
std::uint16_t g_displayPixels[kScreenPixels];
std::uint16_t* g_primaryColour = g_displayPixels;
std::uint16_t g_primaryDepth[kScreenPixels];
std::uint16_t g_backColour[kScreenPixels];
std::uint16_t g_backDepth[kScreenPixels];
Display g_display;
bool g_depthPending = false;
DepthRowCopied g_depthRows[kScreenHeight];

namespace {

int g_unfinishedRows = 0; // rows not yet copied whole

// Copies the row whole the first time any of its cells is needed: a row one moving
// object touches is mostly touched again by the next, and one copy of the row costs
// less than copying it piece by piece as the spans come (a frame of fifty avatars
// settled its depth in some 4,000 pieces, at four times the cost of whole rows).
void SettleRow(int row)
{
    DepthRowCopied& r = g_depthRows[row];
    if (r.from == 0 && r.to == kScreenWidth) {
        return;
    }
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(row) * kScreenWidth;
    // Through the library's copy: the string move the compiler puts in line for a
    // known size took a third longer over a frame's rows.
    fastcpy(g_primaryDepth + at, g_backDepth + at, kScreenWidth * sizeof(std::uint16_t));
    r.from = 0;
    r.to = kScreenWidth;
    if (--g_unfinishedRows == 0) {
        g_depthPending = false;
    }
}

} // namespace

void SettleAllDepth()
{
    for (int row = 0; row < kScreenHeight && g_depthPending; ++row) {
        if (g_depthRows[row].from != 0 || g_depthRows[row].to != kScreenWidth) {
            SettleRow(row);
        }
    }
}

void SettleDepth(const std::uint16_t* buffer, std::ptrdiff_t begin, std::ptrdiff_t count)
{
    if (buffer == g_backDepth) {
        SettleAllDepth();
        return;
    }
    if (buffer != g_primaryDepth || count <= 0 || begin < 0) {
        return;
    }
    // A narrower target keeps the 800-wide depth buffer with its own pitch: its cells map
    // onto the buffer's rows and columns by their offset.
    const std::ptrdiff_t end = std::min<std::ptrdiff_t>(begin + count, kScreenPixels);
    for (std::ptrdiff_t at = begin; at < end && g_depthPending;) {
        const int row = static_cast<int>(at / kScreenWidth);
        SettleRow(row);
        at = static_cast<std::ptrdiff_t>(row + 1) * kScreenWidth;
    }
}

} // namespace tarvofl::detail

using namespace tarvofl::detail;

namespace {

void CreateSurface()
{
    redShift = 11;
    greenShift = 6;
    g_display.swapEnabled = true;
    ClearTextureTable();
}

} // namespace

void flInit(HWND host, HINSTANCE instance)
{
    initGlobal();
    setMMXcpy();
    g_display.host = host;
    g_display.instance = instance;
    AllPrimaryRowsChanged(); // a new presenter has been shown nothing
    g_target.colour = g_primaryColour;
    g_target.depth = g_primaryDepth;
    g_target.dc = &g_display.memoryDC;
    flResize(kScreenWidth, kScreenHeight);
    BuildBlendTable();
    CreateSurface();
    BuildFogTables();
    flSetSaturation(0, 0, 0, 0, 0);
}

void flResize(unsigned int, unsigned int)
{
    flFogfv(GL_FOG_COLOR, g_s.fogColour);
    flEnable(GL_FOG);
    flSetTransform();
}

void flUninit()
{
    if (g_display.host != nullptr && !g_display.windowed) {
        g_display.host->SetFullscreen(false); // give the desktop back as it was
        g_display.windowed = true;
    }
    ReleaseAllTextures();
    g_display.swapEnabled = false;
}

int flSwapBuffer(HDC)
{
    if (!g_display.swapEnabled) {
        // The presenter shows nothing of ours while the display switches; the frame is
        // simply not counted.
        return 0;
    }
    if (g_display.host != nullptr) {
        // A world at rest keeps its frame: the presenter need not compare, convert or
        // send what it already shows.
        // The rows drawn into are known only while the primary is the display's own.
        if (g_primaryColour != g_displayPixels) {
            g_display.host->Present(g_displayPixels, kScreenWidth, kScreenHeight, kScreenWidth);
        } else if (g_sig.changedSinceSwap) {
            g_display.host->PresentChangedRows(g_displayPixels, kScreenWidth, kScreenHeight, kScreenWidth,
                                               ChangedRows());
        } else {
            g_display.host->PresentAgain(g_displayPixels, kScreenWidth, kScreenHeight, kScreenWidth);
        }
    }
    g_sig.changedSinceSwap = false;
    ForgetChangedRows();
    ++g_display.frameCounter;
    if (g_display.frameCounter % 30000 == 0) {
        SweepTextures(g_display.frameCounter);
    }
    return 1;
}

void flSwitcher()
{
    if (!g_display.swapEnabled) {
        return;
    }
    g_display.swapEnabled = false;
    g_display.windowed = !g_display.windowed;
    AllPrimaryRowsChanged();
    if (g_display.host != nullptr) {
        g_display.host->SetFullscreen(!g_display.windowed);
    }
    g_display.swapEnabled = true;
}

HWND flGetScreenWnd() { return g_display.host; }

void flRenderPrimary()
{
    g_target.colour = g_primaryColour;
    g_target.depth = g_primaryDepth;
    g_target.dc = &g_display.memoryDC;
    g_target.width = kScreenWidth;
    g_target.height = kScreenHeight;
}

void flRenderBack()
{
    g_target.colour = g_backColour;
    g_target.depth = g_backDepth;
    g_target.dc = nullptr;
    // A caller's narrower target leaves its size here; the back buffers are 800 x 600,
    // so a larger size would run past them.
    g_target.width = std::min(g_target.width, kScreenWidth);
    g_target.height = std::min(g_target.height, kScreenHeight);
}

void flSetCurrentBufferDCWidthHeight(unsigned char* buffer, HDC dc, int width, int height)
{
    g_target.colour = reinterpret_cast<std::uint16_t*>(buffer);
    g_target.dc = dc;
    // The depth buffer stays the current 800 x 600 one, so the size is bounded by it.
    g_target.width = std::clamp(width, 0, kScreenWidth);
    g_target.height = std::clamp(height, 0, kScreenHeight);
    g_target.transparent = static_cast<std::uint16_t>((31 << greenShift) + 31);
}

void flgetTranspColor(unsigned short& out) { out = g_target.transparent; }

void flSetPrimaryBuffer(unsigned char* p)
{
    SignatureWholeBuffer();
    g_primaryColour = reinterpret_cast<std::uint16_t*>(p);
}
// The pointers are handed out to be written through, as far as the swap knows: but not
// in a frame's pass, where they are asked for to tell which buffer is drawn into, and
// every write goes through the drawing operations.
unsigned char* flGetPrimaryBuffer()
{
    if (!g_sig.active) AllPrimaryRowsChanged();
    return reinterpret_cast<unsigned char*>(g_primaryColour);
}
unsigned char* flGetCurrentBuffer()
{
    if (!g_sig.active && g_target.colour == g_primaryColour) AllPrimaryRowsChanged();
    if (g_target.colour == g_backColour) BackBufferChanged(); // written through, perhaps
    return reinterpret_cast<unsigned char*>(g_target.colour);
}
bool flIsDrawingPrimary() { return g_target.colour == g_primaryColour; }
unsigned char* flGetCurrentZBuffer()
{
    SignatureReadsPrimary();
    SettleAllDepth(); // the caller may read or write any of it
    DepthMayFall();
    return reinterpret_cast<unsigned char*>(g_target.depth);
}

void flCopyPrimaryToBack()
{
    SignatureReadsPrimary();
    SignatureBackChanged();
    SettleAllDepth();
    DepthMayFall();
    fastcpy(g_backColour, g_primaryColour, kScreenPixels * 2);
    fastcpy(g_backDepth, g_primaryDepth, kScreenPixels * 2);
}

void flCopyBackToPrimary()
{
    // Under a drawing signature this is the frame's start, which a hashing-only one
    // stands on without copying: that the back buffer is the same is the caller's part.
    if (!g_sig.active || !g_sig.draws) SignatureWholeBufferUnhashed();
    else g_sig.backTouched = false;
    RestorePrimaryFromBack();
    DepthMayFall();
    std::fill_n(g_depthRows, kScreenHeight, DepthRowCopied{});
    g_unfinishedRows = kScreenHeight;
    g_depthPending = true;
}

unsigned short flTrueColor2SixteenColor(unsigned int r, unsigned int g, unsigned int b)
{
    return static_cast<unsigned short>(((g >> 3) << greenShift) + ((r >> 3) << redShift) + (b >> 3));
}

void flPickColor(int x, int y, unsigned char* buffer, unsigned char* r, unsigned char* g, unsigned char* b)
{
    x = std::clamp(x, 0, kScreenWidth - 1);
    y = std::clamp(y, 0, kScreenHeight - 1);
    const unsigned char* cell = buffer + y * 3200 + x * 4;
    *r = cell[0];
    *g = cell[1];
    *b = cell[2];
}

void flBlur(unsigned char* buffer)
{
    static constexpr int kOffsets[8][2] = {{0, -6}, {-3, -3}, {3, -3}, {-6, 0}, {6, 0}, {-3, 3}, {3, 3}, {0, 6}};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            int sum[3] = {0, 0, 0};
            for (const auto& o : kOffsets) {
                const int sx = std::clamp(x + o[0], 0, kScreenWidth - 1);
                const int sy = std::clamp(y + o[1], 0, kScreenHeight - 1);
                const unsigned char* cell = buffer + sy * 3200 + sx * 4;
                sum[0] += cell[0];
                sum[1] += cell[1];
                sum[2] += cell[2];
            }
            unsigned char* cell = buffer + y * 3200 + x * 4;
            cell[0] = static_cast<unsigned char>(sum[0] >> 3);
            cell[1] = static_cast<unsigned char>(sum[1] >> 3);
            cell[2] = static_cast<unsigned char>(sum[2] >> 3);
        }
    }
}

void flKPT()
{
    SignatureBackChanged();
    std::vector<unsigned char> work(static_cast<std::size_t>(kScreenPixels) * 4);
    for (int i = 0; i < kScreenPixels; ++i) {
        const std::uint16_t p = g_backColour[i];
        work[i * 4] = static_cast<unsigned char>(Red5(p));
        work[i * 4 + 1] = static_cast<unsigned char>(Green5(p));
        work[i * 4 + 2] = static_cast<unsigned char>(Blue5(p));
    }
    for (int pass = 0; pass < 3; ++pass) {
        flBlur(work.data());
    }
    for (int i = 0; i < kScreenPixels; ++i) {
        const std::uint16_t p = g_backColour[i];
        const int r = std::clamp(Red5(p) + work[i * 4] - 4, 0, 31);
        const int g = std::clamp(Green5(p) + work[i * 4 + 1] - 4, 0, 31);
        const int b = std::clamp(Blue5(p) + work[i * 4 + 2] - 4, 0, 31);
        g_backColour[i] = Pack5(r, g, b);
    }
}

HDC flGetDisplayDC() { return &g_display.memoryDC; }
unsigned int flGetFrameCount() { return g_display.frameCounter; }
