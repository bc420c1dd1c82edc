/*
 * Draws an item's screen overlay and loads the icons for item effects. DrawOverlay places the
 * durability bar on the item's screen rectangle, taking colour and fill from GetDurabilityGauge,
 * and adds name and flags when a debug level is set. LoadItemEffects fills the shared
 * g_itemEffectIcons, marks some of their textures through the render view, and then loads the tree
 * table and links the dress sets.
 */
#include <cstdio>
#include <cstring>

#include <tarvofox/FXDrawTable.h>
#include <tarvofox/FXIcon.h>

#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/TreeTable.h"
#include "world/InterfaceIcons.h"
#include "world/RenderView.h"

ItemEffectIcons g_itemEffectIcons;

void CYItemObject::DrawOverlay(IObjectView& view)
{
    // The kind test must come first, as the cast holds just for that class.
    if (IsKindOf(CLASS_INTERFACE_FURNITURE) &&
        static_cast<const CYInterfaceFurnitureItemObject*>(this)->interfaceKind == 6)
        return;
    if (id >= 786664 && id <= 786666) return;
    LONG rect[4];
    GetScreenRect(view, rect);
    const drawingfuncs_s& draw = fxDrawTable();
    if (GetGameContext()->debugLevel != 0) {
        draw.setForeground(0xFFFFFFFFu);
        draw.drawText(rect[0], rect[1], displayName, static_cast<FXint>(strnlen(displayName, sizeof displayName)));
        char line[16];
        const int n = std::snprintf(line, sizeof line, "%d", static_cast<int>(flags));
        draw.drawText(rect[0], rect[1] + 20, line, n);
    }
    DurabilityGauge gauge;
    if (!GetDurabilityGauge(gauge)) return;
    // Centres the 27-wide bar: a rectangle from 100 to 160 puts x at 116. The fill then runs from
    // 117 to 141 at ratio 1, or to 128 at 0.5.
    const LONG x = rect[0] + (rect[2] - rect[0] - 27) / 2;
    draw.setForeground(gauge.colour);
    draw.drawRectangle(x, rect[1], 27, 3);
    draw.drawLine(x + 1, rect[1] + 1, static_cast<FXint>(static_cast<float>(x) + 25.0f * gauge.ratio), rect[1] + 1);
}

namespace {

// A null renderer or icon, or an icon whose texture number is negative, is passed over.
void MarkBright(CRenderView* rv, const FXIcon* icon)
{
    if (rv && icon && icon->getTexture() >= 0) rv->SetTextureFlag(icon->getTexture(), 2);
}

} // namespace

void LoadItemEffects(CRenderView* rv)
{
    ItemEffectIcons& e = g_itemEffectIcons;
    e.light = LoadInterfaceIcon("light", false);
    e.light02 = LoadInterfaceIcon("light02", false);
    e.light01 = LoadInterfaceIcon("light01", false);
    e.light03 = LoadInterfaceIcon("light03", false);
    e.xmass02 = LoadInterfaceIcon("xmass02", true);
    e.xmass01 = LoadInterfaceIcon("xmass01", true);
    e.xmass03 = LoadInterfaceIcon("xmass03", true);
    e.an01 = LoadInterfaceIcon("an01", false);
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "pany%d", i + 1);
        e.pany[i] = LoadInterfaceIcon(name, true);
    }
    MarkBright(rv, e.light);
    for (int a = 0; a < 11; ++a)
        for (int b = 0; b < 7; ++b) {
            char name[32];
            std::snprintf(name, sizeof name, "skilleffect_%d_%d", a, b);
            e.skillEffects[a][b] = LoadInterfaceIcon(name, true);
            MarkBright(rv, e.skillEffects[a][b]);
        }
    LoadTreeTable();
    LinkDressSets();
}
