/*
 * Paints a picture over the background that FXPacker draws, once at the top left corner or, with
 * MAPPACKER_TILE, repeated over the whole window. While m_painting is false, onPaint draws
 * nothing, not even that background.
 */
#include "tarvofox/FXMapPacker.h"

#include "tarvofox/FXDC.h"
#include "tarvofox/FXIcon.h"

static const FXMapEntry FXMapPackerMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXMapPacker::onPaint),
};
TFX_IMPLEMENT(FXMapPacker, FXPacker, FXMapPackerMap, TFX_COUNT(FXMapPackerMap))

FXMapPacker::FXMapPacker(FXComposite* p, FXIcon* picture, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl,
                         FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXPacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), m_picture(picture), m_painting(true)
{
}

void FXMapPacker::SetPicture(FXIcon* picture)
{
    m_picture = picture;
    update();
}

long FXMapPacker::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    if (!m_painting) return 1;
    FXPacker::onPaint(sender, sel, ptr);
    if (!m_picture) return 1;
    FXDCWindow dc(this);
    if (!(m_options & MAPPACKER_TILE)) {
        dc.drawIcon(m_picture, 0, 0);
        return 1;
    }
    const FXint pw = m_picture->getWidth(), ph = m_picture->getHeight();
    // A picture without a size would never cover anything.
    if (pw <= 0 || ph <= 0) return 1;
    // The last column and row may run past the edge: a 64-pixel picture in a 150-pixel window is
    // drawn at x 0, 64 and 128.
    for (FXint y = 0; y < m_height; y += ph)
        for (FXint x = 0; x < m_width; x += pw) dc.drawIcon(m_picture, x, y);
    return 1;
}
