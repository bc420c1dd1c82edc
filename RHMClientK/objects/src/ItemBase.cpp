/*
 * Keeps an item's name, place, remaining life and price, and blinks a box around it while it is
 * selected. Life and price are measured against the item's template: SetDurability turns the units
 * left into days, price and the expiring flag, and GetDurabilityGauge later turns the stored days
 * into a bar. Both ask ExpiryThreshold when an item counts as old.
 */
#include <cmath>
#include <cstring>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "objects/ItemObject.h"
#include "world/GraphicObject.h"

// The copy takes what source.Template() returns, not the source itself. Flags start afresh, so a
// selection or expiry mark is not inherited.
CYItemObject::CYItemObject(const CYItemObject& source)
    : KindOf(source), id(source.id), durability(source.durability), price(source.price),
      requiredLevel(source.requiredLevel), itemTemplate(&source.Template())
{
    flags = kItemFlagDefault;
}

void CYItemObject::SetDisplayName(const char* text)
{
    size_t n = 0;
    if (text) {
        // Step whole characters: a lead byte of 0x80 or more takes its trail byte along,
        // and a character that does not fit is left out whole.
        while (text[n] != '\0') {
            // A lead byte right before the terminator counts as one byte, or the scan would jump
            // over the end.
            const size_t step = (static_cast<unsigned char>(text[n]) >= 0x80 && text[n + 1] != '\0') ? 2 : 1;
            if (n + step > kDisplayNameBytes - 1) break;
            n += step;
        }
    }
    if (n) std::memcpy(displayName, text, n);
    displayName[n] = '\0';
}

bool CYItemObject::AttachTo(const ItemPlacement& placement)
{
    if (!placement.holder) return false;
    placement.holder->AttachChild(this);
    if (graphic) {
        if (graphic->IsKindOf(kGraphicNode)) static_cast<CYNode*>(graphic)->transform.position = placement.offset;
        entity->origin = placement.offset;
        // The world box where it now stands: picks find an item by it.
        const Matrix4x4 identity = Matrix4x4::Identity();
        UpdateBounds(&identity);
    }
    return true;
}

bool CYItemObject::Detach()
{
    if (parent) parent->UnlinkDescendant(this);
    parent = nullptr;
    return true;
}

// -1 asks for this item's own template; another id goes through GetItemTemplate, which throws when
// it is unknown. The fraction is cut, so 7.9 days read as 7.
LONG CYItemObject::GetTemplateLifeDays(LONG templateId) const
{
    const CYItemObject& t = templateId == -1 ? Template() : *GetItemTemplate(templateId);
    return static_cast<LONG>(t.durability);
}

LONG CYItemObject::GetTemplatePrice(LONG templateId) const
{
    const CYItemObject& t = templateId == -1 ? Template() : *GetItemTemplate(templateId);
    return t.GetTemplateValue();
}

// The first matching kind wins. For the gauge, 0 means no bar; the other use falls back to 6 days.
LONG CYItemObject::ExpiryThreshold(bool forGauge) const
{
    if (forGauge) {
        if (IsKindOf(CLASS_FOOD)) return 4;
        if (IsKindOf(CLASS_DRESS)) return 10;
        if (IsKindOf(CLASS_FURNITURE)) return 14;
        return 0;
    }
    if (IsKindOf(CLASS_DRESS)) return 10;
    if (IsKindOf(CLASS_FURNITURE)) return 14;
    if (IsKindOf(CLASS_FOOD)) return 4;
    return 6;
}

void CYItemObject::SetDurability(float units)
{
    const LONG fullPrice = GetTemplatePrice(-1);
    if (units >= 0) {
        durability = (units + 0.5f) / kDurabilityUnitsPerDay;
        const LONG lifeDays = GetTemplateLifeDays(-1);
        const float fullUnits = static_cast<float>(lifeDays) * kDurabilityUnitsPerDay;
        // A lifetime of 0 days would divide by zero: such an item keeps its full value.
        float value = static_cast<float>(fullPrice);
        if (lifeDays > 0 && units <= fullUnits) value = static_cast<float>(fullPrice) * units / fullUnits;
        // A third of the value left: with a full price of 300, half the units leave 150, and 50.5
        // is cut to 50.
        price = static_cast<LONG>(value * 0.33333334f + 0.5f);
    } else {
        price = static_cast<LONG>(static_cast<float>(fullPrice) * 0.33333334f + 0.5f);
        durability = -1.0f;
    }
    // Integer halves: 2 days for food, 5 for dress, 7 for furniture, 3 for the rest. The -1 set
    // above is kept out.
    const LONG half = ExpiryThreshold(false) / 2;
    if (durability >= 0 && durability <= static_cast<float>(half)) flags |= kItemFlagExpiring;
    else flags &= ~kItemFlagExpiring;
}

bool CYItemObject::GetDurabilityGauge(DurabilityGauge& out) const
{
    const LONG t = ExpiryThreshold(true);
    if (t == 0) return false;
    const float days = durability;
    if (days >= static_cast<float>(t)) out.colour = 0xFF00FA00u;
    else if (days >= static_cast<float>(t / 2)) out.colour = 0xFF00E6FAu;
    else out.colour = 0xFF0000FAu;
    const LONG lifeDays = GetTemplateLifeDays(-1);
    // No lifetime, or one of 0 days (which would divide by zero): a full bar.
    out.ratio = lifeDays <= 0 ? 1.0f : days / static_cast<float>(lifeDays);
    return true;
}

bool CYItemObject::DrawSelf(IObjectView& view)
{
    DrawSelectionBlink(view);
    return KindOf::DrawSelf(view);
}

void CYItemObject::DrawSelectionBlink(IObjectView& view)
{
    if ((flags & kItemFlagSelected) && graphic) {
        const float now = GetGameContext()->drawTime;
        // blinkTime starts a cycle: from 10, the box is hidden until 11, shown until 12, and then
        // the cycle restarts.
        if (now > blinkTime + 2.0f) {
            blinkTime = now;
        } else if (now > blinkTime + 1.0f) {
            BoxBounds box = worldBox;
            OrientedBox o{
                box.min, {box.max.x - box.min.x, 0, 0}, {0, box.max.y - box.min.y, 0}, {0, 0, box.max.z - box.min.z}};
            view.DrawGridBox(o, 10.0f, 255);
        }
    }
}
