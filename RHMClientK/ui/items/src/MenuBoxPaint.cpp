// The shop window's own drawing over its skin: the body, the well behind the goods,
// the tab row with the current tab left open below, the separators and the
// description area. Dialog coordinates.
#include "items/FXMenuBox.h"

#include "tarvofox/FXDC.h"

namespace {

constexpr FXColor kPaintBody = 0xff0088cf;
constexpr FXColor kDeep = 0xff0059ad;
constexpr FXColor kPaintLight = 0xff18cbf7;
constexpr FXColor kEdge = 0xff081863;

// The tabs' left and right edges (the right edge of one is the left of the next).
constexpr FXint kTabEdges[] = {142, 204, 261, 334, 395};

void Line(FXDCWindow& dc, FXColor c, FXint x1, FXint y1, FXint x2, FXint y2)
{
    dc.setForeground(c);
    dc.drawLine(x1, y1, x2, y2);
}

} // namespace

long FXMenuBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    dc.setForeground(kPaintBody);
    dc.fillRectangle(4, 24, 542, 372);
    dc.setForeground(kDeep);
    dc.fillRectangle(143, 52, 253, 216);

    // The tab row: its top line, the tabs' borders and inner highlights.
    Line(dc, kPaintLight, 13, 28, 395, 28);
    Line(dc, kDeep, 13, 27, 141, 27);
    for (FXint x : kTabEdges) Line(dc, kEdge, x, 28, x, 45);
    for (int t = 0; t < kTabs; ++t) {
        const FXint left = kTabEdges[t] + 1, right = kTabEdges[t + 1] - 1;
        Line(dc, kEdge, left, 27, right, 27);
        Line(dc, kPaintLight, left, 29, left, 44);
        // The current tab is open toward its list; the others are closed below.
        if (t == m_currentTab) continue;
        Line(dc, kPaintLight, left, 46, right, 46);
        Line(dc, kEdge, left, 45, right, 45);
    }
    Line(dc, kPaintLight, 396, 29, 396, 44);
    Line(dc, kPaintLight, 396, 46, 538, 46);
    Line(dc, kEdge, 396, 45, 538, 45);

    // The separators: a deep line with a light one under it.
    const FXint separators[][2] = {{143, 275}, {13, 319}, {13, 360}};
    for (const auto& s : separators) {
        Line(dc, kDeep, s[0], s[1], 539, s[1]);
        Line(dc, kPaintLight, s[0], s[1] + 1, 539, s[1] + 1);
    }

    dc.setForeground(0xff08baff);
    dc.fillRectangle(417, 111, 123, 158);
    dc.setForeground(0xff0859ad);
    dc.drawRectangle(417, 111, 123, 158);
    return 1;
}
