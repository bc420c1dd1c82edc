/*
 * Turns drawing calls into lines of text in one shared log, at two levels that a test installs
 * separately. The T_ functions fill the table the toolkit draws through; the R_ functions,
 * together with some of the T_ ones, fill the renderer that the bridge draws through. A few calls
 * also keep state (origin, foreground, clip, texture sizes) so that a later getter can answer from
 * it. Installing either level resets the origin and the foreground but leaves the log, the clip
 * and the texture sizes, so a test calls Clear when it wants an empty log.
 */
#include "Recorder.h"

#include <cstdarg>
#include <cstdio>
#include <map>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"

namespace rec {
namespace {

std::vector<std::string> g_log;
// Width and height by texture id. An entry stays until SetTextureSize overwrites it; neither Clear
// nor an install drops it.
std::map<int, std::pair<int, int>> g_tex;
std::uint32_t g_fore = 0;
FXPoint32 g_origin;
// Left, top, right, bottom. Only R_clip changes it: T_clip logs its rectangle without keeping it.
FXint g_clip[4] = {0, 0, 799, 599};
FXbool g_viewKeyboard = true;

// A printf-style function, so that the compiler checks every call's arguments against
// its format.
__attribute__((format(printf, 1, 2))) void Put(const char* fmt, ...)
{
    // A longer line is cut to 511 characters and the terminator, without an error.
    char buf[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    g_log.emplace_back(buf);
}

std::string Text(const char* t, FXint n)
{
    std::string s;
    for (FXint i = 0; i < n; ++i) {
        // Without the unsigned cast, a byte from 0x80 up could be negative where char is signed
        // and would print as more than two hex digits. Bytes 0x20 to 0x7E stay as they are; byte
        // 0xB0 becomes the four characters \xB0. A zero byte becomes \x00, so it does not end the
        // text early when the result is passed on as a C string.
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 || c >= 0x7F) {
            char h[8];
            std::snprintf(h, sizeof h, "\\x%02X", c);
            s += h;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s;
}

// Toolkit level.
void T_setOrigin(const FXPoint32* p)
{
    Put("origin(%d,%d)", p->x, p->y);
    g_origin = *p;
}
void T_getOrigin(FXPoint32* p) { *p = g_origin; }
// Only logged: g_origin does not move, so T_getOrigin still gives the last origin that was set.
void T_addOrigin(FXint dx, FXint dy) { Put("addOrigin(%d,%d)", dx, dy); }
FXint T_sprite(FXint x, FXint y, FXint w, FXint h, FXint m, FXint id)
{
    Put("sprite(%d,%d,%d,%d,%d,%d)", x, y, w, h, m, id);
    return 1;
}
FXint T_spriteShaded(FXint x, FXint y, FXint w, FXint h, FXint m, FXint id)
{
    Put("spriteShaded(%d,%d,%d,%d,%d,%d)", x, y, w, h, m, id);
    return 1;
}
void T_fore(FXColor c) { Put("fore(%08X)", c); }
void T_line(FXint a, FXint b, FXint c, FXint d) { Put("line(%d,%d,%d,%d)", a, b, c, d); }
void T_fill(FXint a, FXint b, FXint c, FXint d) { Put("fill(%d,%d,%d,%d)", a, b, c, d); }
void T_rect(FXint a, FXint b, FXint c, FXint d) { Put("rect(%d,%d,%d,%d)", a, b, c, d); }
void T_round(FXint a, FXint b, FXint c, FXint d, FXint r) { Put("round(%d,%d,%d,%d,%d)", a, b, c, d, r); }
void T_font(FXFont* f) { Put("font(%s)", f ? f->getClassName() : "null"); }
void T_text(FXint x, FXint y, const char* t, FXint n) { Put("text(%d,%d,%s)", x, y, Text(t, n).c_str()); }
void T_textEffect(FXint x, FXint y, const char* t, FXint n, FXint e)
{
    Put("textEffect(%d,%d,%s,%d)", x, y, Text(t, n).c_str(), e);
}
void T_clip(FXint l, FXint t, FXint r, FXint b) { Put("clip(%d,%d,%d,%d)", l, t, r, b); }
// Reads the first point whatever n is, so the caller must pass at least one. Three points starting
// at 5,6 give "poly(5,6..3)".
void T_poly(const FXPoint* p, FXint n) { Put("poly(%d,%d..%d)", p[0].x, p[0].y, n); }
void T_stipple(FXuint s) { Put("stipple(%u)", s); }
void T_lineStyle(FXuint s) { Put("lineStyle(%u)", s); }
void T_sound(FXint id) { Put("sound(%d)", id); }
void T_begin(void*, FXint w, void*) { Put("beginBuffer(%d)", w); }
void T_end(FXushort* c, FXbool* b)
{
    // Either pointer may be null; the other is still filled.
    if (c) *c = 0;
    if (b) *b = false;
    Put("endBuffer");
}
void T_back(FXColor c) { Put("back(%08X)", c); }
FXint T_texW(FXint id)
{
    // Uses find, not the index operator, so asking about an unknown texture gives 0 and adds no
    // entry.
    auto it = g_tex.find(id);
    return it == g_tex.end() ? 0 : it->second.first;
}
FXint T_texH(FXint id)
{
    auto it = g_tex.find(id);
    return it == g_tex.end() ? 0 : it->second.second;
}

// Renderer level.
void R_setFore(std::uint32_t c)
{
    // Kept for R_getFore. T_fore does not store its colour, so this value follows the renderer
    // level alone.
    g_fore = c;
    Put("flsetForeground(%06X)", c);
}
void R_getFore(std::uint32_t* c) { *c = g_fore; }
void R_setBack(std::uint32_t c) { Put("flsetBackground(%06X)", c); }
// Logs a word in place of the handle's address, which could differ from run to run.
void R_textFont(void* h) { Put("flsetTextFont(%s)", h ? "handle" : "null"); }
void R_textBack(bool b) { Put("flsetTextBack(%d)", b ? 1 : 0); }
void R_text(FXint x, FXint y, const char* t, FXint n) { Put("fldrawText(%d,%d,%s)", x, y, Text(t, n).c_str()); }
FXint R_sprite(FXint x, FXint y, FXint w, FXint h, FXint m, FXint id)
{
    Put("flDraw2DSprite(%d,%d,%d,%d,%d,%d)", x, y, w, h, m, id);
    return 1;
}
void R_clip(FXint l, FXint t, FXint r, FXint b)
{
    g_clip[0] = l;
    g_clip[1] = t;
    g_clip[2] = r;
    g_clip[3] = b;
    Put("flsetClipRectangle(%d,%d,%d,%d)", l, t, r, b);
}
void R_getClip(FXint* l, FXint* t, FXint* r, FXint* b)
{
    *l = g_clip[0];
    *t = g_clip[1];
    *r = g_clip[2];
    *b = g_clip[3];
}
void R_poly(const FXPoint32* p, FXint n)
{
    // Built as a string instead of through Put, so a polygon with many points is not cut at the
    // buffer's size. Each point is followed by a space, the last one too: (1,2) and (3,4) give
    // "flfillPolygon(1:2 3:4 )".
    std::string s = "flfillPolygon(";
    for (FXint i = 0; i < n; ++i) s += std::to_string(p[i].x) + ":" + std::to_string(p[i].y) + " ";
    s += ")";
    g_log.push_back(s);
}
void R_buffer(void*, void*, FXint w, FXint h) { Put("flSetCurrentBufferDCWidthHeight(%d,%d)", w, h); }
void R_primary() { Put("flRenderPrimary"); }
void R_transpColor(FXushort* c) { *c = 0x1234; }
void R_transpClip(FXbool* b) { *b = true; }
// The window the frame is shown in stays the one the test gave the application.
void* R_screenWnd() { return FXApp::hWnd; }

void E_viewKeyboard(FXbool mayRead) { g_viewKeyboard = mayRead; }

} // namespace

void RecordUiSound(FXint id, FXint a, FXint b) { Put("PlayUiSound(%d,%d,%d)", id, a, b); }

std::vector<std::string>& Log() { return g_log; }
void Clear() { g_log.clear(); }

void SetTextureSize(int texture, int w, int h) { g_tex[texture] = {w, h}; }

drawingfuncs_s RecordingTable()
{
    // The entries are matched to the table's fields by position. T_line, T_fill and T_rect share
    // one signature, so swapping them would still compile and would log the wrong names.
    return {
        T_setOrigin, T_getOrigin, T_addOrigin, T_sprite, T_spriteShaded, T_fore, T_line, T_fill,
        T_rect,      T_round,     T_font,      T_text,   T_textEffect,   T_clip, T_poly, T_stipple,
        T_lineStyle, T_sound,     T_begin,     T_end,    T_back,         T_texW, T_texH,
    };
}

void InstallRecordingTable()
{
    const drawingfuncs_s table = RecordingTable();
    GiveFnptrsToInterface(&table);
    // A fresh drawing state: a frame's end puts back the origin it found.
    g_origin = FXPoint32{};
    g_fore = 0;
    // The recording extra functions: the bridge's an earlier test may have installed
    // would act beside the table.
    static const ETCfuncs_s extras = {E_viewKeyboard};
    GiveETCfuncToInterface(&extras);
    // Set after the functions are handed over, so a test starts from true whatever an earlier one
    // left.
    g_viewKeyboard = true;
}

FXbool ViewKeyboard() { return g_viewKeyboard; }

ToolkitRenderer2D RecordingRenderer()
{
    // Origin, line, rectangle, stipple and texture size entries reuse the T_ functions, so their
    // lines read the same at both levels. Sprites, text, colours and clipping have R_ versions
    // whose lines start with "fl"; the shaded sprite keeps its T_ line.
    ToolkitRenderer2D r;
    r.set2DOrigin = T_setOrigin;
    r.get2DOrigin = T_getOrigin;
    r.add2DOrigin = T_addOrigin;
    r.draw2DSprite = R_sprite;
    r.draw2DSpriteShaded = T_spriteShaded;
    r.setForeground = R_setFore;
    r.getForeground = R_getFore;
    r.setBackground = R_setBack;
    r.drawLine = T_line;
    r.fillRectangle = T_fill;
    r.drawRectangle = T_rect;
    r.drawRoundRectangle = T_round;
    r.setTextFont = R_textFont;
    r.setTextBack = R_textBack;
    r.drawText = R_text;
    r.setClipRectangle = R_clip;
    r.getClipRectangle = R_getClip;
    r.fillPolygon = R_poly;
    r.setStipple = T_stipple;
    r.setLineStyle = T_lineStyle;
    r.setCurrentBufferDCWidthHeight = R_buffer;
    r.renderPrimary = R_primary;
    r.getTranspColor = R_transpColor;
    r.getTranspClip = R_transpClip;
    r.texWidth = T_texW;
    r.texHeight = T_texH;
    r.getScreenWnd = R_screenWnd;
    return r;
}

void InstallRecordingBridge()
{
    // Clears what an earlier test left before the bridge is filled and installed. The
    // view-keyboard flag is not reset here.
    g_origin = FXPoint32{};
    g_fore = 0;
    FillToolkitDrawTable(RecordingRenderer());
    InstallToolkitDrawFunctions();
    InstallToolkitExtraFunctions();
}

std::vector<std::string> Only(const std::vector<std::string>& prefixes)
{
    // Keeps the log's order, not the order of the prefixes. The prefix "text" also picks up
    // "textEffect(...)", while "text(" does not. An empty list of prefixes gives an empty result.
    std::vector<std::string> out;
    for (const auto& s : g_log)
        for (const auto& p : prefixes)
            if (s.compare(0, p.size(), p) == 0) {
                out.push_back(s);
                // One match is enough: without this, a line matching two prefixes would be listed
                // twice.
                break;
            }
    return out;
}

} // namespace rec
