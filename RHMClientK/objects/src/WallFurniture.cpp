/*
 * Lets one wall item switch between several furniture variants and keeps the server's copy of that
 * choice in step. The wall set owns its variants but borrows the shown one: it points at that
 * variant's mesh and works on copies of its element tables. GiveBackVariant ends the loan and has
 * to run before the variants are switched, cleared or destroyed. SetCurrentType switches locally,
 * SetCurrentTypeForNetwork also writes the choice to the replicated furniture, and SetEOInstanceID
 * goes the other way, showing what the replica holds.
 */
#include <cstdio>
#include <cstdlib>

#include "app/ErrorBox.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"
#include "world/GraphicObject.h"

using in_stage_client::CAppearance;

namespace {

Vec3 GraphicPosition(const CYGraphicObject* g)
{
    const CYNode* node = AsNode(g);
    return node ? node->transform.position : Vec3{};
}

// The appearance the server keeps for the shown variant: the stored one cut or padded
// to the element count, with the sets the variant shows.
CAppearance AppearanceOf(const CAppearance& stored, const std::vector<LONG>& sets)
{
    CAppearance v = stored;
    v.resize(sets.size(), 0);
    for (size_t i = 0; i < sets.size(); ++i) v[i] = static_cast<WORD>(sets[i]);
    return v;
}

// Calls fn for the other wall sets with self's id under the same parent, and does nothing without
// a parent. The walk reads nextSibling after fn returns, so fn must leave the sibling list alone.
template <class Fn>
void ForSameWallSets(CYWallSetFurnitureItemObject& self, Fn fn)
{
    if (!self.parent) return;
    for (CYBaseObject* o = self.parent->firstChild; o; o = o->nextSibling) {
        if (o == &self || !o->IsKindOf(CLASS_WALL_SET)) continue;
        auto& w = static_cast<CYWallSetFurnitureItemObject&>(*o);
        if (w.id == self.id) fn(w);
    }
}

} // namespace

CYWallSetFurnitureItemObject::CYWallSetFurnitureItemObject(const CYWallSetFurnitureItemObject& source)
    : KindOf(source), variantPrices(source.variantPrices)
{
    // The clone's own mesh and tables are never shown: a variant's take their place.
    delete graphic;
    graphic = nullptr;
    elementCount = 0;
    elements.clear();
    currentSets.clear();
    variants.resize(source.variants.size());
    for (size_t i = 0; i < source.variants.size(); ++i) {
        const CYFurnitureItemObject* v = source.variants[i].get();
        // An empty slot stays empty, so variant numbers and prices keep their positions.
        if (!v) continue;
        // From the item's own template when the table holds it.
        CYItemObject* copy = nullptr;
        if (const CYItemObject* t = FindItemTemplate(v->id); t && t->IsKindOf(CLASS_FURNITURE))
            copy = CloneItemObject(*t);
        else copy = v->Clone();
        variants[i].reset(static_cast<CYFurnitureItemObject*>(copy));
    }
    SetCurrentType(0, 0);
}

CYWallSetFurnitureItemObject::~CYWallSetFurnitureItemObject() { GiveBackVariant(); }

void CYWallSetFurnitureItemObject::GiveBackVariant()
{
    if (currentVariant < 0 || static_cast<size_t>(currentVariant) >= variants.size() ||
        !variants[static_cast<size_t>(currentVariant)])
        return;
    CYFurnitureItemObject& shown = *variants[static_cast<size_t>(currentVariant)];
    // Changes made while the variant was shown live in the wall set's copies, so they are stored
    // back before those are cleared.
    shown.elementCount = elementCount;
    shown.elements = elements;
    shown.currentSets = currentSets;
    elementCount = 0;
    elements.clear();
    currentSets.clear();
    graphic = nullptr; // the variant's
}

void CYWallSetFurnitureItemObject::SetVariantCount(LONG n)
{
    // The loan ends first, because graphic must not go on pointing at the mesh of a variant that
    // clear() destroys.
    GiveBackVariant();
    currentVariant = -1;
    const size_t count = static_cast<size_t>(n < 0 ? 0 : n);
    variants.clear();
    variants.resize(count);
    variantPrices.assign(count, 0);
}

void CYWallSetFurnitureItemObject::SetVariant(int index, const CYFurnitureItemObject* furniture, SHORT variantPrice)
{
    // The shown variant cannot be replaced, since graphic still points at its mesh. The slots come
    // from SetVariantCount, so that has to be called first.
    if (index < 0 || static_cast<size_t>(index) >= variants.size() || index == currentVariant) return;
    variants[static_cast<size_t>(index)].reset(furniture ? static_cast<CYFurnitureItemObject*>(furniture->Clone())
                                                         : nullptr);
    variantPrices[static_cast<size_t>(index)] = variantPrice;
}

const CYFurnitureItemObject* CYWallSetFurnitureItemObject::Variant(LONG index) const
{
    if (index < 0 || static_cast<size_t>(index) >= variants.size()) return nullptr;
    return variants[static_cast<size_t>(index)].get();
}

bool CYWallSetFurnitureItemObject::SetCurrentType(LONG index, int propagate)
{
    // A variant number from the server or a world file that names no variant is
    // ignored, never used as an index.
    if (variants.empty() || index == currentVariant || !Variant(index)) return false;
    // Read while graphic is still the old mesh, so that the new one appears in the same place.
    const Vec3 at = GraphicPosition(graphic);
    if (currentVariant >= 0) {
        GiveBackVariant();
    } else {
        delete graphic; // the wall set's own mesh, shown before any variant
        graphic = nullptr;
    }
    currentVariant = index;
    CYFurnitureItemObject& shown = *variants[static_cast<size_t>(index)];
    graphic = shown.graphic;
    if (CYNode* node = AsNode(graphic)) {
        node->SetPosition(at.x, at.y, at.z);
        node->SetRotationZ(azimuth);
    }
    if (entity) {
        entity->origin = at;
        entity->angles.y = azimuth * kDegreesPerRadian;
    }
    attach.icons = shown.AttachInfo().icons;
    elementCount = shown.elementCount;
    elements = shown.elements;
    currentSets = shown.currentSets;
    UpdateBounds(nullptr);
    const Matrix4x4 identity = Matrix4x4::Identity();
    UpdateBounds(&identity);
    if (propagate == 1) ForSameWallSets(*this, [&](CYWallSetFurnitureItemObject& w) { w.SetCurrentType(index, 0); });
    return true;
}

void CYWallSetFurnitureItemObject::SetCurrentTypeForNetwork(LONG index, int propagate)
{
    if (!Variant(index)) return;
    // A false result for a variant already shown does not end the method: the replica may still
    // hold another number.
    SetCurrentType(index, propagate);
    if (in_stage_client::Furniture* f = FindReplicatedFurniture(eoInstanceId)) {
        if (f->m_type2.value != static_cast<DWORD>(index)) {
            f->m_type2.value = static_cast<DWORD>(index);
            f->m_type2.changed = true;
            f->SetTextureSet(AppearanceOf(f->GetTextureSet(), currentSets));
        }
    } else {
        ShowErrorBox("EOGetObject has problem in CYWallSetFurnitureItemObject::SetCurrentTypeForNetwork");
    }
    // The siblings must get 0. Unlike SetCurrentType, this method does not stop when the variant
    // is already shown, so with 1 two wall sets would call each other without end.
    if (propagate == 1)
        ForSameWallSets(*this, [&](CYWallSetFurnitureItemObject& w) { w.SetCurrentTypeForNetwork(index, 0); });
}

void CYWallSetFurnitureItemObject::SetEOInstanceID(DWORD instanceId)
{
    CYItemObject::SetEOInstanceID(instanceId);
    in_stage_client::Furniture* f = FindReplicatedFurniture(instanceId);
    if (!f) {
        ShowErrorBox("EOGetObject ::  CYWallSetFurnitureItemObject::SetEOInstanceID has problem");
        return;
    }
    const DWORD c = f->m_type2.value;
    const CAppearance sets = f->GetTextureSet();
    const CYFurnitureItemObject* v = c < variants.size() ? Variant(static_cast<LONG>(c)) : nullptr;
    // Both the number and the set count must fit. With type2 at 2 and three sets, variant 2 is
    // taken if it has 3 elements; if it has 4, the fallback below shows variant 0 and resizes the
    // list to that variant's count.
    if (v && sets.size() == static_cast<size_t>(v->elementCount)) {
        SetCurrentType(static_cast<LONG>(c), 0);
        for (size_t i = 0; i < sets.size(); ++i) ApplyTextureSet(static_cast<int>(i), sets[i]);
        return;
    }
    // What the server holds fits no variant: the wall starts again from variant 0.
    if (!Variant(0)) return;
    SetCurrentType(0, 0);
    f->m_type2.value = 0;
    f->m_type2.changed = true;
    f->SetTextureSet(AppearanceOf(sets, currentSets));
}

bool CYWallSetFurnitureItemObject::SetKeyValue(const char* key, const char* text)
{
    if (!key || CString(key).CompareNoCase("Type") != 0) return KindOf::SetKeyValue(key, text);
    // Text without a leading number reads as 0 and so asks for variant 0. The key counts as
    // handled even when no such variant exists.
    SetCurrentType(static_cast<LONG>(std::strtol(text ? text : "", nullptr, 10)), 0);
    return true;
}

bool CYWallSetFurnitureItemObject::GetKeyValue(const char* key, char* text)
{
    if (!key || CString(key).CompareNoCase("Type") != 0) return KindOf::GetKeyValue(key, text);
    if (!text) return false;
    // The caller's buffer has to hold 16 bytes. The text is -1 after SetVariantCount or
    // ReleaseGraphics, until a variant is shown.
    std::snprintf(text, 16, "%d", static_cast<int>(currentVariant));
    return true;
}

void CYWallSetFurnitureItemObject::ReleaseGraphics()
{
    // Giving back clears graphic, so the base class does not receive the mesh of a variant that
    // clear() has already destroyed.
    GiveBackVariant();
    currentVariant = -1;
    variants.clear();
    variantPrices.clear();
    KindOf::ReleaseGraphics();
}
