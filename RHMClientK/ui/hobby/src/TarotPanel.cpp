/*
 * Builds and paints the parts that the tarot boxes have in common. The builder functions create
 * child widgets inside the body frame, in that frame's coordinates, while the paint functions draw
 * on the dialog itself and so add the title height to reach the same spot. Both sides take the
 * same `nameTop`, and a box must pass one value to both or the painted borders drift away from the
 * widgets.
 */
#include "TarotPanel.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "widgets/DialogKit.h"

namespace tarot {

namespace {

constexpr FXuint kTextOptions = 0x8113c0;
// The reading text ends here inside the frame, whatever its top.
constexpr FXint kReadingBottom = 219;
// How far the painted frames stand from the frame's coordinates (the title above).
constexpr FXint kTitleHeight = 25;

} // namespace

FXVerticalFrame* BoxFrame(FXSkinDialog& box, FXint width, FXint height, FXint titleHeight)
{
    FXVerticalFrame* frame = fxBodyFrame(&box, width, height, titleHeight);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_left"), 0, 0, 9, 249);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_right"), 319, 0, 9, 249);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_bottom"), 0, 249, 328, 7);
    return frame;
}

FXLabel* CardNameLabel(FXComposite* frame, FXint nameTop)
{
    auto* name =
        new FXLabel(frame, "AAAAAA", nullptr, LAYOUT_EXPLICIT | FRAME_SUNKEN, 138, nameTop, 177, 17, 2, 2, 2, 2);
    name->setHiliteColor(0xffa4e4f4);
    name->setShadowColor(0xff44535c);
    name->setBackColor(kPanel);
    name->setTextColor(kInk);
    return name;
}

FXText* ReadingView(FXComposite* frame, FXObject* target, FXSelector id, FXint nameTop)
{
    // The label is 17 high, so 23 leaves a gap of 6 under it. The height shrinks as the top moves
    // down: `nameTop` 7 gives top 30 and height 189, ending at 219.
    const FXint top = nameTop + 23;
    auto* text = new FXText(frame, target, id, kTextOptions | LAYOUT_EXPLICIT, 139, top, 175, kReadingBottom - top);
    text->setBackColor(kPanel);
    text->setTextColor(kInk);
    text->setMarginLeft(0);
    text->setLineSpacing(4);
    return text;
}

void PaintPanel(FXDCWindow& dc)
{
    dc.setForeground(0xff97cadb);
    dc.fillRectangle(9, 25, 310, 249);
}

void PaintReadingFrames(FXDCWindow& dc, FXint ruleRight, FXint nameTop)
{
    constexpr FXColor kRule[4] = {0xff5b7487, 0xff648495, 0xff7ca4b4, 0xffacdcec};
    for (int i = 0; i < 4; ++i) {
        dc.setForeground(kRule[i]);
        dc.drawLine(9, 100 + i, ruleRight, 100 + i);
    }
    // With `nameTop` 7 the label's outline starts at 31 and the text's at 53; the bevel line at 54
    // then touches the text, which begins at 30 + 25 = 55.
    const FXint name = nameTop + kTitleHeight - 1; // one outside the label
    const FXint text = name + 22;                  // one outside the reading text
    const FXint bottom = 244;
    dc.setForeground(0xff7ca4b4);
    dc.drawRectangle(137, name, 179, 18);
    dc.drawRectangle(137, text, 179, bottom + 1 - text);
    dc.setForeground(0xffa4e4f4);
    dc.drawLine(138, bottom, 314, bottom);
    dc.drawLine(314, text + 1, 314, bottom);
    dc.setForeground(0xff44535c);
    dc.drawLine(138, text + 1, 138, bottom);
    dc.drawLine(138, text + 1, 314, text + 1);
}

} // namespace tarot
