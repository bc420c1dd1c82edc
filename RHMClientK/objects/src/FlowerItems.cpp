/*
 * Stands flower items in vases and flowerpots, takes them out again, and picks the picture a
 * flower is drawn with. Vase and pot share two helpers: one places the flower by the holder's
 * height, attaches it and marks the holder, the other deletes the flower and clears the marks. Bit
 * 0 of holdsFlower and the holder's kFlagHoldsFlower flag are set and cleared together. A vase
 * replaces the flower it holds, while a pot refuses a second one. The choice of picture waits
 * until a bloomed flower is drawn.
 */
#include "objects/FlowerItems.h"

#include <cmath>
#include <cstdio>

#include <tarvofox/FXIcon.h>

#include "objects/FurnitureObject.h"
#include "objects/PlaceScene.h"
#include "world/GraphicObject.h"

namespace {

// Counts only the 2D images among the direct children, so other nodes don't shift the index. Past
// the last image the result is null, which PictureCount uses as its end mark.
CY2DImage* Picture(const CYGraphicObject* graphic, int index)
{
    if (!graphic) return nullptr;
    int i = 0;
    for (CYGraphicObject* g = graphic->child; g; g = g->next)
        if (g->IsKindOf(kGraphic2DImage) && i++ == index) return static_cast<CY2DImage*>(g);
    return nullptr;
}

Vec3 NodePositionOf(const CYBaseObject& o)
{
    if (o.graphic && o.graphic->IsKindOf(kGraphicNode))
        return static_cast<const CYNode*>(o.graphic)->transform.position;
    return o.entity ? o.entity->origin : Vec3{};
}

// Attaches the flower standing at height h - sink in the holder.
void StandFlowerIn(CYFurnitureItemObject& holder, CYFlowerItemObject& flower, float sink, BYTE& holds)
{
    // The height is the box's z extent less the sink: a box from z 0 to 30 with a sink of 5.5
    // gives 24.5.
    const float h = std::fabs(holder.localBox.max.z - holder.localBox.min.z) - sink;
    flower.stemHeight = h;
    const Vec3 p = NodePositionOf(holder);
    ItemPlacement place;
    place.holder = &holder;
    place.offset = {p.x, p.y, p.z + h};
    flower.AttachTo(place);
    if (flower.graphic) flower.graphic->visible = 1;
    holds |= 1;
    flower.flags &= ~kItemFlagDefault;
    holder.flags |= kFlagHoldsFlower;
    PlaceScene().InvalidateBackground();
}

// Returns false and changes nothing when bit 0 is clear. Otherwise the flower is destroyed, not
// handed back, so callers must keep no pointer to it.
bool TakeFlowerOut(CYFurnitureItemObject& holder, BYTE& holds)
{
    if (!(holds & 1)) return false;
    // The selection goes first, since the selected object may be the flower deleted below.
    PlaceScene().DeselectObject();
    auto* flower = dynamic_cast<CYFlowerItemObject*>(holder.firstChild);
    if (flower) {
        flower->Detach();
        delete flower;
    }
    holds &= ~1;
    holder.flags &= ~kFlagHoldsFlower;
    PlaceScene().InvalidateBackground();
    return true;
}

} // namespace

CYFlowerItemObject::CYFlowerItemObject(const char* objectName, LONG listPrice, LONG clonePriceValue,
                                       const ItemAttachRecord* attachRecord)
    : KindOf(objectName, attachRecord), clonePrice(clonePriceValue), basePrice(listPrice)
{
    price = clonePriceValue;
    const auto& icons = AttachInfo().icons;
    // Icon 0 gets no picture: with three icons, picture 0 comes from icons[1] and picture 1 from
    // icons[2].
    if (icons.size() > 1) {
        auto* node = new CYNode("2D Object");
        for (size_t i = 1; i < icons.size(); ++i) {
            // A missing icon still gets an image, with texture -1, so that later pictures keep
            // their index.
            const LONG texture = icons[i] ? icons[i]->getTexture() : -1;
            char text[32];
            std::snprintf(text, sizeof text, "%dImage", static_cast<int>(texture));
            auto* image = new CY2DImage(text, texture);
            image->visible = 0;
            node->AddChild(image);
        }
        SetGraphic(node);
    }
    flags &= ~kItemFlagDefault;
}

CYFlowerItemObject::CYFlowerItemObject(const CYFlowerItemObject& source)
    : KindOf(source), flowerPlace(source.flowerPlace), flowerState(source.flowerState), flowerCount(source.flowerCount),
      flowerMessage(source.flowerMessage), flowerKind(source.flowerKind), clonePrice(source.clonePrice),
      basePrice(source.basePrice), stemHeight(source.stemHeight)
{
    price = clonePrice;
    // A clone chooses its picture anew, whatever the source had settled on.
    flags &= ~kFlagFlowerPictureChosen;
}

int CYFlowerItemObject::PictureCount() const
{
    int n = 0;
    while (Picture(graphic, n)) ++n;
    return n;
}

bool CYFlowerItemObject::PictureVisible(int index) const
{
    const CY2DImage* p = Picture(graphic, index);
    return p && p->visible;
}

void CYFlowerItemObject::ChoosePicture()
{
    CY2DImage* single = Picture(graphic, 0);
    CY2DImage* bunch = Picture(graphic, 1);
    // A flower with one picture shows it whatever its count.
    const bool showBunch = flowerCount > 1 && bunch;
    if (single) single->visible = showBunch ? 0 : 1;
    if (bunch) bunch->visible = showBunch ? 1 : 0;
    flags |= kFlagFlowerPictureChosen;
}

bool CYFlowerItemObject::DrawSelf(IObjectView& view)
{
    if (view.IsDrawingPrimary() && nextSibling) return true; // the walk goes on to the sibling
    if (!graphic || !graphic->visible || !parent) return true;
    // The flag makes this a one-time choice, so a later change of flowerCount needs another
    // ChoosePicture call to show.
    if (!(flags & kFlagFlowerPictureChosen) && flowerState == kFlowerBloomed) ChoosePicture();
    view.RenderGraphic(*graphic);
    return true;
}

CYFlowerItemObject* CYVaseItemObject::HeldFlower() const
{
    return (holdsFlower & 1) ? dynamic_cast<CYFlowerItemObject*>(firstChild) : nullptr;
}

void CYVaseItemObject::PutFlower(CYFlowerItemObject* flower)
{
    if (!flower) return;
    if (holdsFlower & 1) {
        if (const CYFlowerItemObject* held = HeldFlower(); held && held->flowerKind == flower->flowerKind)
            flower->flowerCount += 1;
        // This deletes the held flower, so its kind has to be read before, and the flower passed
        // in must not be the one already held.
        RemoveFlower();
    }
    StandFlowerIn(*this, *flower, 5.5f, holdsFlower);
}

bool CYVaseItemObject::RemoveFlower() { return TakeFlowerOut(*this, holdsFlower); }

// On false the flower is untouched and stays with the caller.
bool CYFlowerpotItemObject::PlantFlower(CYFlowerItemObject* flower)
{
    if (!flower || (holdsFlower & 1)) return false;
    StandFlowerIn(*this, *flower, 2.0f, holdsFlower);
    return true;
}

bool CYFlowerpotItemObject::RemoveFlower() { return TakeFlowerOut(*this, holdsFlower); }
