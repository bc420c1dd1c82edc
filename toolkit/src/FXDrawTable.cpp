#include "tarvofox/FXDrawTable.h"

namespace {

void NoSetOrigin(const FXPoint32*) {}
void NoGetOrigin(FXPoint32* p)
{
    if (p) *p = FXPoint32{};
}
void NoAddOrigin(FXint, FXint) {}
FXint NoSprite(FXint, FXint, FXint, FXint, FXint, FXint) { return 0; }
void NoColor(FXColor) {}
void NoFour(FXint, FXint, FXint, FXint) {}
void NoFive(FXint, FXint, FXint, FXint, FXint) {}
void NoFont(FXFont*) {}
void NoText(FXint, FXint, const char*, FXint) {}
void NoTextEffect(FXint, FXint, const char*, FXint, FXint) {}
void NoPolygon(const FXPoint*, FXint) {}
void NoUint(FXuint) {}
void NoSound(FXint) {}
void NoBegin(void*, FXint, void*) {}
void NoEnd(FXushort* c, FXbool* clip)
{
    if (c) *c = 0;
    if (clip) *clip = false;
}
FXint NoSize(FXint) { return 0; }

constexpr drawingfuncs_s kEmpty = {
    NoSetOrigin, NoGetOrigin, NoAddOrigin, NoSprite, NoSprite,     NoColor, NoFour,    NoFour,
    NoFour,      NoFive,      NoFont,      NoText,   NoTextEffect, NoFour,  NoPolygon, NoUint,
    NoUint,      NoSound,     NoBegin,     NoEnd,    NoColor,      NoSize,  NoSize,
};

drawingfuncs_s g_table = kEmpty;
ETCfuncs_s g_etc = {nullptr};

template <typename F>
void Take(F& dst, F src, F fallback)
{
    dst = src ? src : fallback;
}

} // namespace

void GiveFnptrsToInterface(const drawingfuncs_s* t)
{
    if (!t) {
        g_table = kEmpty;
        return;
    }
    Take(g_table.set2DOrigin, t->set2DOrigin, kEmpty.set2DOrigin);
    Take(g_table.get2DOrigin, t->get2DOrigin, kEmpty.get2DOrigin);
    Take(g_table.add2DOrigin, t->add2DOrigin, kEmpty.add2DOrigin);
    Take(g_table.draw2DSprite, t->draw2DSprite, kEmpty.draw2DSprite);
    Take(g_table.draw2DSpriteShaded, t->draw2DSpriteShaded, kEmpty.draw2DSpriteShaded);
    Take(g_table.setForeground, t->setForeground, kEmpty.setForeground);
    Take(g_table.drawLine, t->drawLine, kEmpty.drawLine);
    Take(g_table.fillRectangle, t->fillRectangle, kEmpty.fillRectangle);
    Take(g_table.drawRectangle, t->drawRectangle, kEmpty.drawRectangle);
    Take(g_table.drawRoundRectangle, t->drawRoundRectangle, kEmpty.drawRoundRectangle);
    Take(g_table.setTextFont, t->setTextFont, kEmpty.setTextFont);
    Take(g_table.drawText, t->drawText, kEmpty.drawText);
    Take(g_table.drawTextEffect, t->drawTextEffect, kEmpty.drawTextEffect);
    Take(g_table.setClipRectangle, t->setClipRectangle, kEmpty.setClipRectangle);
    Take(g_table.fillPolygon, t->fillPolygon, kEmpty.fillPolygon);
    Take(g_table.setStipple, t->setStipple, kEmpty.setStipple);
    Take(g_table.setLineStyle, t->setLineStyle, kEmpty.setLineStyle);
    Take(g_table.playSound, t->playSound, kEmpty.playSound);
    Take(g_table.beginBufferDraw, t->beginBufferDraw, kEmpty.beginBufferDraw);
    Take(g_table.endBufferDraw, t->endBufferDraw, kEmpty.endBufferDraw);
    Take(g_table.setBackground, t->setBackground, kEmpty.setBackground);
    Take(g_table.texWidth, t->texWidth, kEmpty.texWidth);
    Take(g_table.texHeight, t->texHeight, kEmpty.texHeight);
}

void GiveETCfuncToInterface(const ETCfuncs_s* t) { g_etc = t ? *t : ETCfuncs_s{nullptr}; }

const drawingfuncs_s& fxDrawTable() { return g_table; }

void fxSetViewKeyboard(FXbool mayRead)
{
    if (g_etc.setViewKeyboard) g_etc.setViewKeyboard(mayRead);
}
