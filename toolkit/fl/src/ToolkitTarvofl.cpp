/*
 * Connects the toolkit's drawing table and font interface to the software renderer and its font
 * service. Renderer functions that already fit the table go in directly; the small adapters here
 * convert points, colours, handles and results for the others. UseTarvoflForToolkit does the whole
 * hookup: it fills the table, installs the drawing functions and then sets the font service.
 */
#include "tarvofox/ToolkitTarvofl.h"

#include <platform/font/FontService.h>
#include <tarvofl/tarvofl.h>

namespace {

// A null point sets the origin back to (0, 0).
void SetOrigin(const FXPoint32* p)
{
    POINT q{p ? p->x : 0, p ? p->y : 0};
    flSet2DOrigin(q);
}

// The renderer fills a POINT, which is then copied over field by field; a null p is ignored.
void GetOrigin(FXPoint32* p)
{
    POINT q{};
    flGet2DOrigin(q);
    if (p) *p = FXPoint32{q.x, q.y};
}

FXint Sprite(FXint x, FXint y, FXint w, FXint h, FXint mode, FXint id)
{
    return flDraw2DSprite(x, y, w, h, mode, id) ? 1 : 0;
}
FXint SpriteShaded(FXint x, FXint y, FXint w, FXint h, FXint mode, FXint id)
{
    return flDraw2DSpriteShaded(x, y, w, h, mode, id) ? 1 : 0;
}
void SetFore(std::uint32_t c) { flsetForeground(c); }
void GetFore(std::uint32_t* c)
{
    COLORREF v = 0;
    flgetForeground(v);
    if (c) *c = v;
}
void SetBack(std::uint32_t c) { flsetBackground(c); }
void TextFont(void* h) { flsetTextFont(static_cast<HFONT>(h)); }
void TextBack(bool b) { flsetTextBack(b); }
// All four pointers must be valid, since each is written without a check.
void GetClip(FXint* l, FXint* t, FXint* r, FXint* b)
{
    int a = 0, c = 0, d = 0, e = 0;
    flgetClipRectangle(a, c, d, e);
    *l = a;
    *t = c;
    *r = d;
    *b = e;
}
// Passes on at most five points, the size of the local array. With n = 7 the first five are drawn
// as the polygon and the last two are dropped.
void Polygon(const FXPoint32* pts, FXint n)
{
    POINT p[5];
    const FXint m = n < 5 ? n : 5;
    for (FXint i = 0; i < m; ++i) p[i] = POINT{pts[i].x, pts[i].y};
    flfillPolygon(p, m);
}
void Buffer(void* buffer, void* dc, FXint w, FXint h)
{
    // A toolkit caller has no device context of its own; text into its buffer is
    // wanted all the same.
    flSetCurrentBufferDCWidthHeight(static_cast<unsigned char*>(buffer), dc ? static_cast<HDC>(dc) : flGetDisplayDC(),
                                    w, h);
}
void TranspColor(FXushort* c)
{
    unsigned short v = 0;
    flgetTranspColor(v);
    *c = v;
}
void TranspClip(FXbool* hit)
{
    bool v = false;
    flgetTranspClip(v);
    *hit = v;
}
void* ScreenWnd() { return flGetScreenWnd(); }

class FontAdapter : public FXFontService {
public:
    // Keeps the pixel height within 4 to 200, so 2 becomes 4 and 300 becomes 200. The weight is
    // reduced to bold or not: 600 and above is bold, 500 is not. The names "sans" and "Default"
    // are passed on as an empty face name.
    void* openFont(const std::string& face, FXint size, FXint weight) override
    {
        platform::font::FontSpec spec;
        spec.pixelHeight = size < 4 ? 4 : (size > 200 ? 200 : size);
        spec.bold = weight >= 600;
        spec.face = (face == "sans" || face == "Default") ? std::string() : face;
        return platform::font::FontService::Instance().CreateFont(spec);
    }
    void closeFont(void*) override {} // handles live as long as the process
    FXint textWidth(void* h, const char* text, FXint length) override
    {
        // Must come before the cast below: a length of -1 turned into size_t would be a huge
        // count.
        if (!text || length <= 0) return 0;
        return platform::font::FontService::Instance()
            .MeasureText(static_cast<HFONT>(h), text, static_cast<std::size_t>(length))
            .width;
    }
    FXint fontHeight(void* h) override
    {
        return platform::font::FontService::Instance().GetMetrics(static_cast<HFONT>(h)).height;
    }
    FXint fontAscent(void* h) override
    {
        return platform::font::FontService::Instance().GetMetrics(static_cast<HFONT>(h)).ascent;
    }
};

} // namespace

// Builds a fresh table by value on each call and installs nothing; it takes effect once passed to
// FillToolkitDrawTable.
ToolkitRenderer2D ToolkitRendererFromTarvofl()
{
    ToolkitRenderer2D r;
    r.set2DOrigin = SetOrigin;
    r.get2DOrigin = GetOrigin;
    r.add2DOrigin = flAdd2DOrigin;
    r.draw2DSprite = Sprite;
    r.draw2DSpriteShaded = SpriteShaded;
    r.setForeground = SetFore;
    r.getForeground = GetFore;
    r.setBackground = SetBack;
    r.drawLine = fldrawLine;
    r.fillRectangle = flfillRectangle;
    r.drawRectangle = fldrawRectangle;
    r.drawRoundRectangle = fldrawRoundRectangle;
    r.setTextFont = TextFont;
    r.setTextBack = TextBack;
    r.drawText = fldrawText;
    r.setClipRectangle = flsetClipRectangle;
    r.getClipRectangle = GetClip;
    r.fillPolygon = Polygon;
    r.setStipple = flsetStipple;
    r.setLineStyle = flsetLineStyle;
    r.setCurrentBufferDCWidthHeight = Buffer;
    r.renderPrimary = flRenderPrimary;
    r.getTranspColor = TranspColor;
    r.getTranspClip = TranspClip;
    r.texWidth = flTexWidth;
    r.texHeight = flTexHeight;
    r.getScreenWnd = ScreenWnd;
    return r;
}

FXFontService* ToolkitTarvoflFontService()
{
    // Made on the first call and kept until the process ends, so callers may hold the pointer but
    // must not delete it.
    static FontAdapter adapter;
    return &adapter;
}

void UseTarvoflForToolkit()
{
    FillToolkitDrawTable(ToolkitRendererFromTarvofl());
    InstallToolkitDrawFunctions();
    InstallToolkitExtraFunctions();
    fxSetFontService(ToolkitTarvoflFontService());
}
