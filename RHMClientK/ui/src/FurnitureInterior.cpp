/*
 * Presents one piece of furniture to a settings box as numbered parts, texture sets and variants,
 * and answers numbers out of range with neutral values. Two pointers stand for the same object:
 * the plain one serves parts and textures, while the wall set one, null for other furniture,
 * serves variants. Trying a texture or variant changes the furniture itself. ApplyToSiblings then
 * reads back what is in use and spreads it, so it belongs after the choices are made.
 */
#include "ui/FurnitureInterior.h"

#include <algorithm>
#include <cstring>

#include "objects/FurnitureObject.h"

namespace {

std::string ShownName(const CYFurnitureItemObject& f)
{
    // The copy ends at the size of the array, so a name that fills it without a closing zero is
    // not read past its end.
    return std::string(f.displayName, strnlen(f.displayName, sizeof f.displayName));
}

// The result points into the furniture's own list, so it must not be kept once that list may
// change.
const CYFurnitureItemObject::Element* ElementOf(const CYFurnitureItemObject* f, int p)
{
    return f && p >= 0 && static_cast<size_t>(p) < f->elements.size() ? &f->elements[static_cast<size_t>(p)] : nullptr;
}

} // namespace

CFurnitureInterior::CFurnitureInterior(CYFurnitureItemObject& furniture)
    : m_f(&furniture), m_wallSet(dynamic_cast<CYWallSetFurnitureItemObject*>(&furniture))
{
}

// A furniture that left the scene while the box showed it has no name, parts or
// variants; whatever the box asks of it then does nothing.
std::string CFurnitureInterior::Name() const { return m_f ? ShownName(*m_f) : std::string(); }
LONG CFurnitureInterior::PurchaseId() const { return m_f ? static_cast<LONG>(m_f->eoInstanceId) : 0; }
LONG CFurnitureInterior::ObjectId() const { return m_f ? static_cast<LONG>(m_f->eoInstanceId) : 0; }
int CFurnitureInterior::PartCount() const { return m_f ? static_cast<int>(m_f->elements.size()) : 0; }

std::string CFurnitureInterior::PartName(int p) const
{
    const auto* e = ElementOf(m_f, p);
    return e ? e->name : std::string();
}

int CFurnitureInterior::TextureCount(int p) const
{
    const auto* e = ElementOf(m_f, p);
    return e ? static_cast<int>(e->setCount) : 0;
}

LONG CFurnitureInterior::TextureImage(int p, int t) const
{
    // A set's picture is its first texture.
    const auto* e = ElementOf(m_f, p);
    // With 3 textures per set, set 2 starts at index 6. A count of 0 is raised to 1, otherwise
    // each set would show the picture at index 0. A negative t gives a meaningless index here,
    // which the test of t below discards.
    const size_t at = e ? static_cast<size_t>(t) * static_cast<size_t>(std::max<LONG>(e->texturesPerSet, 1)) : 0;
    return e && t >= 0 && at < e->textures.size() ? e->textures[at] : -1;
}

int CFurnitureInterior::TexturePrice(int p, int t) const
{
    const auto* e = ElementOf(m_f, p);
    // Prices are held per set, so t is used as it is, without the multiplication needed for
    // pictures.
    return e && t >= 0 && static_cast<size_t>(t) < e->defaults.size() ? e->defaults[static_cast<size_t>(t)] : 0;
}

int CFurnitureInterior::TextureInUse(int p) const
{
    // Here -1 means that no set is known for the part; ApplyToSiblings passes over such parts.
    return m_f && p >= 0 && static_cast<size_t>(p) < m_f->currentSets.size()
               ? static_cast<int>(m_f->currentSets[static_cast<size_t>(p)])
               : -1;
}

void CFurnitureInterior::ApplyTexture(int p, int t)
{
    if (m_f) m_f->ApplyTextureSetAll(p, t, m_wallSet ? 1 : 0);
}

int CFurnitureInterior::VariantCount() const { return m_wallSet ? static_cast<int>(m_wallSet->VariantCount()) : 0; }

std::string CFurnitureInterior::VariantName(int v) const
{
    const CYFurnitureItemObject* variant = m_wallSet ? m_wallSet->Variant(v) : nullptr;
    return variant ? ShownName(*variant) : std::string();
}

FXIcon* CFurnitureInterior::VariantIcon(int v) const
{
    // A variant shows the first icon of its item.
    const CYFurnitureItemObject* variant = m_wallSet ? m_wallSet->Variant(v) : nullptr;
    if (!variant) return nullptr;
    const std::vector<FXIcon*>& icons = variant->AttachInfo().icons;
    return icons.empty() ? nullptr : icons.front();
}

int CFurnitureInterior::VariantPrice(int v) const
{
    return m_wallSet && v >= 0 && static_cast<size_t>(v) < m_wallSet->variantPrices.size()
               ? m_wallSet->variantPrices[static_cast<size_t>(v)]
               : 0;
}

int CFurnitureInterior::VariantInUse() const { return m_wallSet ? static_cast<int>(m_wallSet->currentVariant) : -1; }

void CFurnitureInterior::PreviewVariant(int v)
{
    if (m_wallSet) m_wallSet->SetCurrentType(v, 1);
}

void CFurnitureInterior::ApplyToSiblings()
{
    // Kept: the shown variant and textures go to the replicated furniture, on every
    // sibling of the same item.
    if (m_wallSet && m_wallSet->currentVariant >= 0) m_wallSet->SetCurrentTypeForNetwork(m_wallSet->currentVariant, 1);
    // PartCount is 0 once the furniture is gone, so the body never reaches a null m_f.
    for (int p = 0; p < PartCount(); ++p)
        if (TextureInUse(p) >= 0) m_f->ChangeNewSetInElementAll(p, TextureInUse(p), 1);
}
