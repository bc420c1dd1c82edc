/*
 * Gives furniture its mesh, texture sets, rotation and link to the replicated furniture. An item
 * has a number of elements, each with a table of texture sets, and currentSets holds the chosen
 * set of each element. ApplyTextureSet changes that choice locally and remaps the mesh, while
 * ChangeNewSetInElement also writes it to the replica. SetEOInstanceID works the other way and
 * takes the replica's sets when the item gets its instance id. The "TextureSet" key reads and
 * writes the same choices as text.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ErrorBox.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"
#include "world/GraphicObject.h"
#include "world/ZMeshObject.h"

using in_stage_client::CAppearance;

namespace {

// Sixteen steps make a full turn.
constexpr float kRotationStep = 0.3926991f; // pi / 8

// Finds the mesh when it is the graphic itself or a direct child, as LoadZMesh builds it. Deeper
// levels are not searched, and the first match wins.
CYASEGraphicObject* MeshOf(CYGraphicObject* g)
{
    if (!g) return nullptr;
    if (g->IsKindOf(kGraphicZMesh)) return static_cast<CYASEGraphicObject*>(g);
    for (CYGraphicObject* c = g->GetChild(); c; c = c->GetNext())
        if (c->IsKindOf(kGraphicZMesh)) return static_cast<CYASEGraphicObject*>(c);
    return nullptr;
}

} // namespace

// A negative number keeps the present graphic. Otherwise the old graphic is deleted and its place
// taken by a new node that holds the mesh, so pointers into the old one must not be kept.
void CYItemObject::LoadZMesh(LONG n)
{
    if (n < 0) return;
    char text[32];
    std::snprintf(text, sizeof text, "%dZMesh", static_cast<int>(n));
    auto* node = new CYNode("Z Mesh Object");
    node->AddChild(new CYASEGraphicObject(text, static_cast<int>(n)));
    delete graphic;
    graphic = node;
}

// A negative count becomes 0. Members are initialised in the order of their declaration, so
// elementCount has to be declared ahead of elements, which takes its size from it.
CYFurnitureItemObject::CYFurnitureItemObject(const char* objectName, LONG model, LONG count, const ItemAttachRecord* a)
    : KindOf(objectName, a), modelSlot(model), elementCount(count < 0 ? 0 : count),
      elements(static_cast<size_t>(elementCount))
{
    LoadZMesh(model);
    // Measured once here: every clone copies the box, and picks and drawing need it.
    if (graphic) UpdateBounds(nullptr);
    SetUpInstance();
}

CYFurnitureItemObject::CYFurnitureItemObject(const CYFurnitureItemObject& source)
    : KindOf(source), modelSlot(source.modelSlot), elementCount(source.elementCount), elements(source.elements),
      soundKey(source.soundKey)
{
    SetUpInstance();
}

// Runs for a new item and for a copy alike, so a copy also starts with set 0 in every element and
// azimuth 0, not with the source's choices. Derived constructors run later and may replace the
// callback or clear the 0x8 flag set here.
void CYFurnitureItemObject::SetUpInstance()
{
    currentSets.assign(static_cast<size_t>(elementCount), 0);
    azimuth = 0;
    flags |= 0x8;
    const char* nightless = GetUiString(323);
    // The name is compared without regard to case. An empty text is passed over, since it would
    // match an item with an empty name.
    if (nightless && *nightless && name.CompareNoCase(nightless) == 0) flags |= 0x40000000u;
    if (id == kSoundItemId) useCallback = static_cast<UseFn>(&CYFurnitureItemObject::OnSoundItemUse);
}

LONG CYFurnitureItemObject::OnSoundItemUse(LONG, LONG, LONG, LONG)
{
    PlaySoundId(243, 1.0f, false, true);
    return 0;
}

// Returns true only when the element's set has changed. False covers both a refused value and a
// set that is already current, so it doesn't by itself mean an error.
bool CYFurnitureItemObject::ApplyTextureSet(int element, LONG set)
{
    // A row or set outside the tables (a server's appearance, a world file's text)
    // leaves the element as it is.
    if (element < 0 || element >= elementCount || static_cast<size_t>(element) >= elements.size()) return false;
    const Element& e = elements[static_cast<size_t>(element)];
    if (set < 0 || set >= e.setCount) return false;
    LONG& current = currentSets[static_cast<size_t>(element)];
    if (current == set) return false;
    // The mapping always starts from the textures of set 0, not from those of the current set.
    // With 3 textures per set, set 2 is read from textures[6] to textures[8].
    if (CYASEGraphicObject* mesh = MeshOf(graphic); mesh && e.texturesPerSet > 0) {
        const LONG* from = e.textures.data();
        const LONG* to = e.textures.data() + static_cast<size_t>(set) * static_cast<size_t>(e.texturesPerSet);
        mesh->RemapMaterials(e.texturesPerSet, from, to);
    }
    // The choice is recorded even when there is no mesh to remap.
    current = set;
    return true;
}

// Applies the set locally first, then brings the replica into line. Without a replica the local
// change stays and an error box is shown.
void CYFurnitureItemObject::ChangeNewSetInElement(int element, LONG set)
{
    ApplyTextureSet(element, set);
    in_stage_client::Furniture* f = FindReplicatedFurniture(eoInstanceId);
    if (!f) {
        ShowErrorBox("EOGetObject ::  CYFurnitureItemObject::ChangeNewSetInElement has problem");
        return;
    }
    // ApplyTextureSet's result can't be used here, as it is also false for a set already in place.
    // Comparing with currentSets lets that case through and stops a refused set from reaching the
    // replica.
    if (element < 0 || element >= elementCount || currentSets[static_cast<size_t>(element)] != set) return;
    CAppearance v = f->GetTextureSet();
    // An element beyond the replica's row is skipped, and a value it already holds isn't written
    // again.
    if (static_cast<size_t>(element) < v.size() && v[static_cast<size_t>(element)] != static_cast<WORD>(set)) {
        v[static_cast<size_t>(element)] = static_cast<WORD>(set);
        f->SetTextureSet(v);
    }
}

namespace {

// With all equal to 1 and a parent present, fn runs on the parent's direct furniture children with
// the same id. Any other value, or no parent, limits it to self.
template <class Fn>
void ForSameItems(CYFurnitureItemObject& self, int all, Fn fn)
{
    if (all != 1 || !self.parent) {
        fn(self);
        return;
    }
    for (CYBaseObject* o = self.parent->firstChild; o; o = o->nextSibling) {
        if (!o->IsKindOf(CLASS_FURNITURE)) continue;
        auto& f = static_cast<CYFurnitureItemObject&>(*o);
        if (f.id == self.id) fn(f);
    }
}

} // namespace

void CYFurnitureItemObject::ApplyTextureSetAll(int element, LONG set, int all)
{
    ForSameItems(*this, all, [&](CYFurnitureItemObject& f) { f.ApplyTextureSet(element, set); });
}

void CYFurnitureItemObject::ChangeNewSetInElementAll(int element, LONG set, int all)
{
    ForSameItems(*this, all, [&](CYFurnitureItemObject& f) { f.ChangeNewSetInElement(element, set); });
}

void CYFurnitureItemObject::RotateLeft()
{
    azimuth += kRotationStep;
    if (graphic && graphic->IsKindOf(kGraphicNode)) static_cast<CYNode*>(graphic)->SetRotationZ(azimuth);
    // The azimuth is in radians and is never wrapped, so it keeps growing over repeated turns. The
    // entity takes degrees, 22.5 for one step.
    entity->angles.y = azimuth * kDegreesPerRadian;
}

void CYFurnitureItemObject::RotateRight()
{
    azimuth -= kRotationStep;
    if (graphic && graphic->IsKindOf(kGraphicNode)) static_cast<CYNode*>(graphic)->SetRotationZ(azimuth);
    entity->angles.y = azimuth * kDegreesPerRadian;
}

void CYFurnitureItemObject::GetTextureNames(std::string& text)
{
    CYASEGraphicObject* mesh = MeshOf(graphic);
    if (!mesh) return;
    for (LONG i = 0; i < elementCount && static_cast<size_t>(i) < elements.size(); ++i) {
        const Element& e = elements[static_cast<size_t>(i)];
        const LONG set = currentSets[static_cast<size_t>(i)];
        // An element with no sets still has 0 in currentSets, and since 0 is not below a setCount
        // of 0 it is passed over here.
        if (e.texturesPerSet <= 0 || set < 0 || set >= e.setCount) continue;
        mesh->GetMaterialNames(text, e.texturesPerSet,
                               e.textures.data() + static_cast<size_t>(set) * static_cast<size_t>(e.texturesPerSet));
    }
}

void CYFurnitureItemObject::SetEOInstanceID(DWORD instanceId)
{
    CYItemObject::SetEOInstanceID(instanceId);
    in_stage_client::Furniture* f = FindReplicatedFurniture(instanceId);
    if (!f) {
        ShowErrorBox("EOGetObject ::  CYFurnitureItemObject::SetEOInstanceID has problem");
        return;
    }
    CAppearance v = f->GetTextureSet();
    // The replica's row is taken only when it has one entry per element. An entry that
    // ApplyTextureSet refuses leaves that element at its present set.
    if (v.size() == static_cast<size_t>(elementCount)) {
        for (LONG i = 0; i < elementCount; ++i) ApplyTextureSet(static_cast<int>(i), v[static_cast<size_t>(i)]);
        return;
    }
    // For an ad tower or a menu, a row of another length is left alone. For other furniture it is
    // replaced with the item's present sets.
    if (IsKindOf(CLASS_ADTOWER) || IsKindOf(CLASS_MENU)) return;
    v.assign(static_cast<size_t>(elementCount), 0);
    for (LONG i = 0; i < elementCount; ++i)
        v[static_cast<size_t>(i)] = static_cast<WORD>(currentSets[static_cast<size_t>(i)]);
    f->SetTextureSet(v);
}

// Reads one number per element, in order: "2 0 1" sets elements 0, 1 and 2. Reading stops at the
// first text that isn't a number, the remaining elements keep their sets, and numbers beyond the
// last element are ignored. Each value goes through ChangeNewSetInElement, so the replica is
// updated too.
bool CYFurnitureItemObject::SetKeyValue(const char* key, const char* text)
{
    if (!key || CString(key).CompareNoCase("TextureSet") != 0) return CYItemObject::SetKeyValue(key, text);
    const char* p = text ? text : "";
    for (LONG i = 0; i < elementCount; ++i) {
        while (*p == ' ' || *p == '\t') ++p;
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        p = end;
        ChangeNewSetInElement(static_cast<int>(i), static_cast<LONG>(v));
    }
    return true;
}

// Writes each set followed by a space, so sets 2, 0 and 1 give "2 0 1 ", which SetKeyValue can
// read back. The caller's buffer must have room for the whole text and its terminator.
bool CYFurnitureItemObject::GetKeyValue(const char* key, char* text)
{
    if (!key || CString(key).CompareNoCase("TextureSet") != 0) return CYItemObject::GetKeyValue(key, text);
    if (!text) return false;
    text[0] = '\0';
    std::string out;
    for (LONG i = 0; i < elementCount; ++i) out += std::to_string(currentSets[static_cast<size_t>(i)]) + " ";
    std::memcpy(text, out.c_str(), out.size() + 1);
    return true;
}
