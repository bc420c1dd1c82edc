// Text with inline icon codes through the drawing bridge: every run and icon the
// bridge hands the renderer must lie inside the text given, whatever the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzTarget.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/ToolkitBridge.h"

namespace {

const char* g_begin = nullptr;
const char* g_end = nullptr;
std::uint32_t g_fore = 0;

void CheckRun(FXint, FXint, const char* text, FXint length)
{
    if (length <= 0 || text < g_begin || text + length > g_end) std::abort();
    char sink = 0;
    for (FXint i = 0; i < length; ++i) sink = static_cast<char>(sink ^ text[i]); // touch every byte handed over
    volatile char keep = sink;
    (void)keep;
}
FXint Sprite(FXint, FXint, FXint w, FXint h, FXint, FXint id)
{
    if (w < 0 || h < 0 || id < 0) std::abort();
    return 1;
}
void SetFore(std::uint32_t c) { g_fore = c; }
void GetFore(std::uint32_t* c) { *c = g_fore; }
void TextBack(bool) {}
void TextFont(void*) {}
FXint TexSize(FXint id) { return id % 40; }

// The renderer the bridge draws text through: runs and icons are checked, everything
// else the bridge may ask for does nothing.
ToolkitRenderer2D CheckingRenderer()
{
    ToolkitRenderer2D r;
    r.set2DOrigin = [](const FXPoint32*) {};
    r.get2DOrigin = [](FXPoint32* p) { *p = FXPoint32{}; };
    r.add2DOrigin = [](FXint, FXint) {};
    r.draw2DSprite = Sprite;
    r.draw2DSpriteShaded = Sprite;
    r.setForeground = SetFore;
    r.getForeground = GetFore;
    r.setBackground = [](std::uint32_t) {};
    r.drawLine = [](FXint, FXint, FXint, FXint) {};
    r.fillRectangle = [](FXint, FXint, FXint, FXint) {};
    r.drawRectangle = [](FXint, FXint, FXint, FXint) {};
    r.drawRoundRectangle = [](FXint, FXint, FXint, FXint, FXint) {};
    r.setTextFont = TextFont;
    r.setTextBack = TextBack;
    r.drawText = CheckRun;
    r.setClipRectangle = [](FXint, FXint, FXint, FXint) {};
    r.getClipRectangle = [](FXint* l, FXint* t, FXint* rt, FXint* b) { *l = *t = *rt = *b = 0; };
    r.fillPolygon = [](const FXPoint32*, FXint) {};
    r.setStipple = [](FXuint) {};
    r.setLineStyle = [](FXuint) {};
    r.setCurrentBufferDCWidthHeight = [](void*, void*, FXint, FXint) {};
    r.renderPrimary = [] {};
    r.getTranspColor = [](FXushort* c) { *c = 0; };
    r.getTranspClip = [](FXbool* hit) { *hit = false; };
    r.texWidth = TexSize;
    r.texHeight = TexSize;
    r.getScreenWnd = []() -> void* { return nullptr; };
    return r;
}

struct Setup {
    Setup()
    {
        app = new FXApp("", "Default");
        rich = new FXRichFont(app, "sans", 12);
        plain = new FXFont(app, "sans", 12);
        for (int i = 0; i < 300; ++i) { // indexes above 255 need both code bytes
            icons.push_back(new FXIcon(app, i + 1));
            rich->registerIcon(icons.back());
        }
    }
    FXApp* app = nullptr;
    FXRichFont* rich = nullptr;
    FXFont* plain = nullptr;
    std::vector<FXIcon*> icons;
};

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    if (size < 1) return 0;
    // Each input starts from the fresh seams, the recording renderer among them.
    FillToolkitDrawTable(CheckingRenderer());
    static const FXint effects[] = {0, 400, 500, 600, 700, 900, 916, 956};
    const FXint effect = effects[data[0] & 7];
    const bool rich = (data[0] & 8) == 0;
    // The text in a buffer of exactly its size.
    const std::size_t n = size - 1;
    std::vector<char> text(data + 1, data + size);
    g_begin = text.data();
    g_end = text.data() + n;
    ToolkitSetTextFont(rich ? static_cast<FXFont*>(setup.rich) : setup.plain);
    ToolkitDrawTextEffect(3, 4, text.data(), static_cast<FXint>(n), effect);
    ToolkitDrawText(0, 0, text.data(), static_cast<FXint>(n));
    const FXint len = static_cast<FXint>(n);
    (void)setup.rich->getTextWidth(text.data(), len);
    FXint steps = 0;
    for (FXint p = 0; p < len; ++steps) {
        const FXint q = setup.rich->nextChar(text.data(), len, p);
        if (q <= p || q > len) std::abort();
        p = q;
    }
    // Stepping back scans from the start each time: short texts only.
    for (FXint p = len <= 256 ? len : 0; p > 0;) {
        const FXint q = fxCharPrev(text.data(), len, p);
        if (q >= p || q < 0) std::abort();
        p = q;
    }
    return 0;
}
