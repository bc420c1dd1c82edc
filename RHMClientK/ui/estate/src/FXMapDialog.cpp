/*
 * Shows a picture of the current town with an arrow for the avatar's place and heading. The
 * pictures are handed to one constructor or loaded by the other, while title, window area, world
 * number and avatar place come from the IWorldMapSource. show() reads the title and the area to
 * centre in; onPaint asks for the world and the avatar again at every repaint, so the arrow is as
 * fresh as the last paint. The source may be null, which leaves a plain skinned dialog.
 */
#include "estate/FXMapDialog.h"

#include <string>

#include "estate/WorldMap.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXLabel.h"
#include "world/InterfaceIcons.h"

static const FXMapEntry FXMapDialogMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXMapDialog::onPaint),
    TFX_MAPFUNC(SEL_CLICKED, 0, FXMapDialog::onClicked),
};
TFX_IMPLEMENT(FXMapDialog, FXSkinDialog, FXMapDialogMap, TFX_COUNT(FXMapDialogMap))

FXMapDialog::FXMapDialog(FXApp* app, const FXDialogSkin& skin, IWorldMapSource* source,
                         const std::array<FXIcon*, kMapCount>& maps)
    : FXSkinDialog(app, "", skin, DECOR_NONE, 0, 0, kWidth, kHeight, 2, 2, kWidth, kTitleBarHeight), m_source(source),
      m_maps(maps)
{
    m_titleLabel->setTextColor(kTitleColour);
    m_titleLabel->setTextEffect(kEmphasisedTextEffect);
    m_titleLabel->setPadBottom(2);
}

namespace {

std::array<FXIcon*, FXMapDialog::kMapCount> TownMaps()
{
    std::array<FXIcon*, FXMapDialog::kMapCount> maps{};
    for (int i = 0; i < FXMapDialog::kMapCount; ++i)
        maps[static_cast<size_t>(i)] = LoadInterfaceIcon(("tarvomap" + std::to_string(i)).c_str(), true);
    return maps;
}

} // namespace

FXMapDialog::FXMapDialog(FXApp* app, const FXDialogSkin& skin, IWorldMapSource* source)
    : FXMapDialog(app, skin, source, TownMaps())
{
}

void FXMapDialog::show()
{
    if (m_source) m_titleLabel->setText(WorldMapTitle(m_source->Portals(), m_source->WorldCode()));
    // A position of (0, 0), the one given at construction, is taken to mean the dialog has not
    // been placed yet.
    if (getX() == 0 && getY() == 0) {
        move(-268, 0);
        FXSkinDialog::show();
        raise();
    }
    if (m_source) {
        FXint left = 0, top = 0, right = 0, bottom = 0;
        m_source->AppWindow(left, top, right, bottom);
        fxCentreIn(this, left, top, right, bottom);
    }
    FXSkinDialog::show();
    raise();
}

long FXMapDialog::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXSkinDialog::onPaint(sender, sel, ptr);
    if (!m_source) return 1;
    FXDCWindow dc(this);
    // The world number picks the town's picture; a number outside the five draws none.
    const int world = m_source->WorldNumber();
    if (world >= 0 && world < kMapCount) dc.drawIcon(m_maps[static_cast<size_t>(world)], 0, kTitleBarHeight);
    float x = 0, ground = 0, facing = 0;
    // With no avatar place to be had, the picture stays up without an arrow.
    if (!m_source->AvatarPlace(x, ground, facing)) return 1;
    // The picture was drawn kTitleBarHeight down, so the arrow is given the same offset to line up
    // with it.
    const MapArrow arrow = WorldMapArrow(x, ground, facing, kTitleBarHeight);
    dc.setForeground(kArrowColour);
    // Each outline is an open chain of points: it closes only if its last point repeats the first,
    // and fewer than two points draw nothing.
    for (const auto& outline : arrow)
        for (size_t i = 1; i < outline.size(); ++i)
            dc.drawLine(outline[i - 1].x, outline[i - 1].y, outline[i].x, outline[i].y);
    return 1;
}

long FXMapDialog::onClicked(FXObject*, FXSelector, void*) { return 0; }
