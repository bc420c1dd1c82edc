/*
 * Builds and paints the parts that estate boxes share: a bordered body under the title bar, with a
 * title line and a read-only text panel. BuildEstateBody makes the child windows, while
 * PaintEstateBack draws the coloured areas and pictures behind them at fixed window coordinates.
 * The two sets of numbers must agree, although the body's children count from below the title bar
 * and the painting counts from the window's top.
 */
#include "estate/EstateFrame.h"

#include <string>

#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXWoodLike.h"
#include "world/InterfaceIcons.h"

namespace {
constexpr FXColor kOuterEdge[] = {0xffd8d6d6, 0xff050d27, 0xff0a1a53, 0xff7f8aa6};
constexpr FXColor kRightEdge[] = {0xffa0a1a1, 0xff040510, 0xff040715, 0xff7f8aa6};
constexpr FXColor kPanelBack = 0xffdaeff3;
constexpr FXColor kTextPanelBack = 0xffcff4e9;
constexpr FXColor kTextColour = 0xff3c3c3c;
constexpr FXint kTitleBarHeight = 20, kWidth = 451, kHeight = 432;
} // namespace

EstateBody BuildEstateBody(FXComposite* box)
{
    EstateBody body;
    auto* outer = new FXVerticalFrame(box, LAYOUT_EXPLICIT, 0, kTitleBarHeight, kWidth, kHeight - kTitleBarHeight, 0, 0,
                                      0, 0, 0, 0);
    outer->setBackColor(0);
    body.inner = new FXVerticalFrame(outer, LAYOUT_EXPLICIT, 0, 0, 450, 411, 0, 0, 0, 0, 0, 0);
    body.inner->setBackColor(0);
    // The edges frame the 450 by 411 body without overlap: the sides are 407 high, and the bottom
    // strip fills rows 407 to 410.
    new FXWoodLike(body.inner, 0, 0, 4, 407, kOuterEdge, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(body.inner, 446, 0, 4, 407, kRightEdge, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(body.inner, 0, 407, 450, 4, kOuterEdge, FXWoodLike::BOTTOM_EDGE);

    body.titleLine = new FXLabel(body.inner, "", nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, 91, 268, 346, 20, 2, 2, 2, 2);
    body.titleLine->setBackColor(kPanelBack);
    body.titleLine->setTextColor(kTextColour);
    body.textPanel = new FXText(body.inner, nullptr, 0, TEXT_READONLY | LAYOUT_EXPLICIT, 29, 301, 400, 66);
    body.textPanel->setBackColor(kTextPanelBack);
    body.textPanel->setTextColor(kTextColour);
    body.textPanel->setLineSpacing(3);
    return body;
}

EstateBackPictures LoadEstateBackPictures()
{
    EstateBackPictures p;
    p.emblem = LoadInterfaceIcon("estatebox_tarvo", true);
    // The positions passed to DrawEstateIcons follow this same order of left, top, right, bottom.
    const char* sides[] = {"left", "top", "right", "bottom"};
    for (size_t i = 0; i < 4; ++i)
        p.textFrame[i] = LoadInterfaceIcon((std::string("estatebox_text") + sides[i]).c_str(), true);
    return p;
}

void DrawEstateIcons(FXDCWindow& dc, const std::array<FXIcon*, 4>& icons, const FXint (&at)[4][2])
{
    for (size_t i = 0; i < icons.size(); ++i) dc.drawIcon(icons[i], at[i][0], at[i][1]);
}

void PaintEstateBack(FXDCWindow& dc, const EstateBackPictures& pictures)
{
    dc.setForeground(kPanelBack);
    dc.fillRectangle(0, 20, 450, 411);
    dc.drawIcon(pictures.emblem, 12, 286);
    dc.setForeground(kTextPanelBack);
    // The text panel sits at 301 in the body, so at 321 in the window; its 66 rows end at 387,
    // inside this area's 319 to 389.
    dc.fillRectangle(17, 319, 415, 70);
    DrawEstateIcons(dc, pictures.textFrame, {{10, 312}, {17, 312}, {431, 312}, {17, 388}});
}
