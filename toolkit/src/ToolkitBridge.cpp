/*
 * Connects the toolkit's drawing tables to a 2D renderer given from outside. FillToolkitDrawTable
 * checks and copies the renderer's functions, then builds a table in which some slots are the
 * renderer's own functions and others are wrappers from here that convert arguments or keep state.
 * It has to run before any drawing wrapper, since they reach the renderer through the pointer it
 * sets. CreateToolkitApp hands the tables to the toolkit and builds the application. The current
 * font, the icon switch and the state saved around a buffer draw are shared by the functions here.
 */
#include "tarvofox/ToolkitBridge.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "WholeTable.h"
#include "platform/Seam.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXTopWindow.h"

namespace {

constexpr const char* kRendererSeam = "the toolkit bridge's renderer (FillToolkitDrawTable)";

// The order must be that of ToolkitRenderer2D's members: StopOnEmptySlot views the set as a plain
// array of function pointers and pairs slots with names by index. A wrong number of names fails to
// compile, but two swapped names would only report the wrong slot.
constexpr const char* kRendererSlots[] = {
    "set2DOrigin",      "get2DOrigin",        "add2DOrigin",
    "draw2DSprite",     "draw2DSpriteShaded", "setForeground",
    "getForeground",    "setBackground",      "drawLine",
    "fillRectangle",    "drawRectangle",      "drawRoundRectangle",
    "setTextFont",      "setTextBack",        "drawText",
    "setClipRectangle", "getClipRectangle",   "fillPolygon",
    "setStipple",       "setLineStyle",       "setCurrentBufferDCWidthHeight",
    "renderPrimary",    "getTranspColor",     "getTranspClip",
    "texWidth",         "texHeight",          "getScreenWnd",
};

// The renderer's functions in force (a copy), once a whole set was given.
ToolkitRenderer2D g_rendererCopy;
// Null until FillToolkitDrawTable runs, then the address of g_rendererCopy.
const ToolkitRenderer2D* g_renderer = nullptr;
ToolkitSoundPlayer g_uiSound = nullptr;
drawingfuncs_s g_bridgeTable{};
ETCfuncs_s g_bridgeEtc{};

FXFont* g_font = nullptr;
FXRichFont* g_rich = nullptr;
bool g_icons = false;
FXbool g_viewKeyboard = true;

// The clip rectangle and origin that ToolkitBeginBufferDraw saves for ToolkitEndBufferDraw. There
// is room for one set, so each begin needs its end before the next begin.
struct BufferState {
    FXint left = 0, top = 0, right = 0, bottom = 0;
    FXPoint32 origin;
} g_buffer;

constexpr std::uint32_t kShadowColour = 0x0A0A0A;
constexpr FXint kBufferHeight = 600;
constexpr FXint kMaxPolygon = 5;

// Every wrapper needs the renderer: one with a function left out would skip that part
// of the drawing in silence, so an empty slot stops the process where the set is given.
const ToolkitRenderer2D* WholeRenderer(const ToolkitRenderer2D& renderer)
{
    tarvofox_detail::StopOnEmptySlot(renderer, kRendererSlots, kRendererSeam);
    // The copy frees the caller from keeping its own table alive.
    g_rendererCopy = renderer;
    return &g_rendererCopy;
}

const ToolkitRenderer2D& Renderer() { return platform::InstalledSeam(g_renderer, kRendererSeam); }

std::uint32_t CurrentForeground()
{
    std::uint32_t c = 0;
    Renderer().getForeground(&c);
    return c;
}

void SetForegroundRaw(std::uint32_t c) { Renderer().setForeground(c); }

void SetTextBack(bool on) { Renderer().setTextBack(on); }

void DrawRun(FXint x, FXint y, const char* text, FXint length)
{
    if (length > 0) Renderer().drawText(x, y, text, length);
}

// Draws the text one pixel right and down in the shadow colour, then puts the foreground back for
// the pass drawn over it. Icons are switched off meanwhile, so that they appear once and not again
// at the offset; they still take their width, which keeps the shadow's text lined up with the main
// pass.
void ShadowPass(FXint x, FXint y, const char* text, FXint length)
{
    const std::uint32_t saved = CurrentForeground();
    SetForegroundRaw(kShadowColour);
    g_icons = false;
    ToolkitDrawText(x + 1, y + 1, text, length);
    g_icons = true;
    SetForegroundRaw(saved);
}

// Thickens the strokes by drawing the same text twice, the second time one pixel to the left.
void BoldPass(FXint x, FXint y, const char* text, FXint length)
{
    ToolkitDrawText(x, y, text, length);
    ToolkitDrawText(x - 1, y, text, length);
}

} // namespace

// The mask drops the top byte: 0xFF102030 reaches the renderer as 0x102030.
void ToolkitSetForeground(FXColor c) { SetForegroundRaw(c & 0xFFFFFF); }

void ToolkitSetBackground(FXColor c) { Renderer().setBackground(c & 0xFFFFFF); }

void ToolkitSetTextFont(FXFont* font)
{
    g_font = font;
    g_rich = nullptr;
    g_icons = true;
    // The name is compared exactly, so a class with another name counts as a plain font even if it
    // derives from FXRichFont. g_rich was cleared above, so a plain or null font leaves no earlier
    // rich font in use.
    if (font && std::strcmp(font->getClassName(), "FXRichFont") == 0) g_rich = static_cast<FXRichFont*>(font);
    Renderer().setTextFont(font ? font->id() : nullptr);
}

// With a plain font the text goes out as one run. With a rich font it is split into text and icon
// pieces and x moves on by each piece's width: from x = 10, a text piece 30 wide puts a following
// icon at 40, and if that icon is 16 wide, the next text starts at 56.
void ToolkitDrawText(FXint x, FXint y, const char* text, FXint length)
{
    if (!text || length <= 0) return;
    if (!g_rich) {
        DrawRun(x, y, text, length);
        return;
    }
    FXTextPiece piece;
    for (FXint pos = 0; fxNextTextPiece(text, length, pos, piece); pos += piece.length) {
        if (!piece.icon) {
            DrawRun(x, y, text + piece.start, piece.length);
            // The qualified call takes the base class's measure, as this piece is plain text with
            // the icons already split off.
            x += g_rich->FXFont::getTextWidth(text + piece.start, piece.length);
            continue;
        }
        // An index that is not registered draws nothing and takes no room.
        const FXIcon* icon = g_rich->getIcon(piece.iconIndex);
        if (!icon) continue;
        // Only the drawing depends on the switch and the texture; the advance below happens either
        // way, so hidden icons keep their room.
        if (g_icons && icon->getTexture() >= 0)
            Renderer().draw2DSprite(x, y - 2, icon->getWidth(), icon->getHeight(), icon->getMode(), icon->getTexture());
        x += icon->getWidth();
    }
}

// The effect number picks the passes: 400 and 916 turn the text background on, 600, 900, 916 and
// 956 put a shadow under the text, and 600, 700 and 956 draw it bold. The shadow goes first so
// that the text covers it. An unknown number draws nothing. The foreground is restored, but the
// text background ends up off whatever it was before.
void ToolkitDrawTextEffect(FXint x, FXint y, const char* text, FXint length, FXint effect)
{
    const std::uint32_t saved = CurrentForeground();
    switch (effect) {
    case 0: ToolkitDrawText(x, y, text, length); break;
    case 400:
        SetTextBack(true);
        ToolkitDrawText(x, y, text, length);
        break;
    case 600:
    case 956:
        ShadowPass(x, y, text, length);
        BoldPass(x, y, text, length);
        break;
    case 700: BoldPass(x, y, text, length); break;
    case 900:
        ShadowPass(x, y, text, length);
        ToolkitDrawText(x, y, text, length);
        break;
    case 916:
        SetTextBack(true);
        ShadowPass(x, y, text, length);
        ToolkitDrawText(x, y, text, length);
        break;
    default: break;
    }
    SetForegroundRaw(saved);
    SetTextBack(false);
}

void ToolkitFillPolygon(const FXPoint* points, FXint count)
{
    if (!points || count <= 0) return;
    FXPoint32 wide[kMaxPolygon];
    // Points past the fifth are dropped, which keeps the copy inside the fixed array: 7 points
    // given, the first 5 filled.
    const FXint n = std::min(count, kMaxPolygon);
    for (FXint i = 0; i < n; ++i) wide[i] = FXPoint32{points[i].x, points[i].y};
    Renderer().fillPolygon(wide, n);
}

void SetToolkitUiSound(ToolkitSoundPlayer sound) { g_uiSound = sound; }

void ToolkitPlaySound(FXint id)
{
    // The player's two further arguments are fixed at 0.
    platform::InstalledSeam(g_uiSound, "the toolkit's interface sounds (SetToolkitUiSound)")(id, 0, 0);
}

// Directs drawing into the buffer and remembers the clip rectangle and origin for
// ToolkitEndBufferDraw. An odd width is rounded up to even, 101 becoming 102, so the buffer must
// have room for the wider row.
void ToolkitBeginBufferDraw(void* buffer, FXint width, void* dc)
{
    if (width & 1) ++width;
    const ToolkitRenderer2D& r = Renderer();
    r.setCurrentBufferDCWidthHeight(buffer, dc, width, kBufferHeight);
    r.getClipRectangle(&g_buffer.left, &g_buffer.top, &g_buffer.right, &g_buffer.bottom);
    r.get2DOrigin(&g_buffer.origin);
    FXPoint32 zero;
    r.set2DOrigin(&zero);
}

void ToolkitEndBufferDraw(FXushort* transpColour, FXbool* transpClip)
{
    const ToolkitRenderer2D& r = Renderer();
    // Goes first, before the origin and clip rectangle saved at the begin are put back.
    r.renderPrimary();
    r.set2DOrigin(&g_buffer.origin);
    r.setClipRectangle(g_buffer.left, g_buffer.top, g_buffer.right, g_buffer.bottom);
    // Both results are optional: a null pointer skips its query.
    if (transpColour) r.getTranspColor(transpColour);
    if (transpClip) r.getTranspClip(transpClip);
}

FXint ToolkitTexWidth(FXint texture) { return Renderer().texWidth(texture); }
FXint ToolkitTexHeight(FXint texture) { return Renderer().texHeight(texture); }

void ToolkitSetViewKeyboard(FXbool mayRead) { g_viewKeyboard = mayRead; }
bool ToolkitViewKeyboard() { return g_viewKeyboard; }

FXFont* ToolkitCurrentFont() { return g_font; }
FXRichFont* ToolkitCurrentRichFont() { return g_rich; }
bool ToolkitIconsVisible() { return g_icons; }

// Slots whose arguments fit go straight to the renderer's functions; the wrappers mask colours,
// track the font, split rich text or widen polygon points.
void FillToolkitDrawTable(const ToolkitRenderer2D& renderer)
{
    g_renderer = WholeRenderer(renderer);
    const ToolkitRenderer2D& r = Renderer();
    g_bridgeTable = drawingfuncs_s{};
    g_bridgeTable.set2DOrigin = r.set2DOrigin;
    g_bridgeTable.get2DOrigin = r.get2DOrigin;
    g_bridgeTable.add2DOrigin = r.add2DOrigin;
    g_bridgeTable.draw2DSprite = r.draw2DSprite;
    g_bridgeTable.draw2DSpriteShaded = r.draw2DSpriteShaded;
    g_bridgeTable.setForeground = ToolkitSetForeground;
    g_bridgeTable.drawLine = r.drawLine;
    g_bridgeTable.fillRectangle = r.fillRectangle;
    g_bridgeTable.drawRectangle = r.drawRectangle;
    g_bridgeTable.drawRoundRectangle = r.drawRoundRectangle;
    g_bridgeTable.setTextFont = ToolkitSetTextFont;
    g_bridgeTable.drawText = ToolkitDrawText;
    g_bridgeTable.drawTextEffect = ToolkitDrawTextEffect;
    g_bridgeTable.setClipRectangle = r.setClipRectangle;
    g_bridgeTable.fillPolygon = ToolkitFillPolygon;
    g_bridgeTable.setStipple = r.setStipple;
    g_bridgeTable.setLineStyle = r.setLineStyle;
    g_bridgeTable.playSound = ToolkitPlaySound;
    g_bridgeTable.beginBufferDraw = ToolkitBeginBufferDraw;
    g_bridgeTable.endBufferDraw = ToolkitEndBufferDraw;
    g_bridgeTable.setBackground = ToolkitSetBackground;
    g_bridgeTable.texWidth = ToolkitTexWidth;
    g_bridgeTable.texHeight = ToolkitTexHeight;
    g_bridgeEtc.setViewKeyboard = ToolkitSetViewKeyboard;
}

const drawingfuncs_s& ToolkitDrawTable() { return g_bridgeTable; }
const ETCfuncs_s& ToolkitExtraTable() { return g_bridgeEtc; }

// Forgetting the font keeps a new application from drawing with one chosen earlier. Icons stay off
// until ToolkitSetTextFont turns them on.
void InstallToolkitDrawFunctions()
{
    GiveFnptrsToInterface(&g_bridgeTable);
    g_font = nullptr;
    g_rich = nullptr;
    g_icons = false;
}

void InstallToolkitExtraFunctions() { GiveETCfuncToInterface(&ToolkitExtraTable()); }

// The order matters: the function tables and the static handles are in place before the
// application is constructed, the main window is made before init and create, and its cursor and
// focus are set only after them. Without a makeMain there is no main window and mainOut receives
// null. The application is allocated here and handed to the caller.
FXApp* CreateToolkitApp(const ToolkitAppHandles& handles, const std::function<FXMainWindow*(FXApp*)>& makeMain,
                        FXMainWindow** mainOut)
{
    InstallToolkitDrawFunctions();
    InstallToolkitExtraFunctions();
    FXApp::hApplicationWnd = handles.window;
    FXApp::hWnd = handles.window;
    FXApp::hInstance = handles.instance;
    FXApp::hFont = handles.font;
    auto* app = new FXApp("", "Default");
    for (FXuint i = 0; i < 6; ++i) app->setColorSetting(i, kToolkitColorSettings[i]);
    FXMainWindow* main = makeMain ? makeMain(app) : nullptr;
    app->init(0);
    app->create();
    if (main) {
        main->setDefaultCursor(app->getDefaultCursor(DEF_ARROW_CURSOR));
        main->setFocus();
    }
    if (mainOut) *mainOut = main;
    return app;
}

// Flushes the application on the renderer's current screen window, fetched anew each time. With a
// debug level other than 0 and a window under the cursor, it then writes a line with the cursor's
// place, that window and the focus.
void FlushToolkitAndOverlay(FXApp* app, int debugLevel)
{
    if (!app) return;
    FXApp::hWnd = Renderer().getScreenWnd();
    FXApp::hDC = nullptr;
    app->flush();
    FXWindow* w = app->getCursorWindow();
    if (debugLevel == 0 || !w) return;
    const FXEvent& ev = app->getEvent();
    // The loop below follows the focus down to the innermost window holding it, which is the one
    // named in the line.
    FXWindow* focus = app->getFocusWindow();
    while (focus && focus->getFocus()) focus = focus->getFocus();
    char line[256];
    const int n =
        std::snprintf(line, sizeof line, "root(%d %d)win(%s,%d %d)focus:%s", ev.root_x, ev.root_y, w->getClassName(),
                      ev.root_x - w->getRootX(), ev.root_y - w->getRootY(), focus ? focus->getClassName() : "");
    const std::uint32_t saved = CurrentForeground();
    SetForegroundRaw(0xFFFFFF);
    // snprintf returns the length the whole text would have had, so 300 is cut to the 255
    // characters that fit, and a negative error result becomes 0, which DrawRun skips.
    DrawRun(100, 120, line, std::clamp(n, 0, static_cast<int>(sizeof line) - 1));
    SetForegroundRaw(saved);
}
