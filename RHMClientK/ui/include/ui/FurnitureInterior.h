// A furniture (or a wall set) of the room as the interior dialog sees it: its
// elements and their texture sets with the sets' prices, a wall set's variants, and
// the preview on the object itself (a wall set's on every sibling under the same
// holder).
#pragma once

#include "estate/FXInteriorDialogBox.h"
#include "objects/SceneObjectRef.h"

class CYFurnitureItemObject;
class CYWallSetFurnitureItemObject;

class CFurnitureInterior : public IInteriorObject {
public:
    explicit CFurnitureInterior(CYFurnitureItemObject& furniture);

    const void* Identity() const override { return m_f.get(); }
    std::string Name() const override;
    LONG PurchaseId() const override;
    LONG ObjectId() const override;
    int PartCount() const override;
    std::string PartName(int part) const override;
    int TextureCount(int part) const override;
    LONG TextureImage(int part, int texture) const override;
    int TexturePrice(int part, int texture) const override;
    int TextureInUse(int part) const override;
    void ApplyTexture(int part, int texture) override;
    bool IsWallSet() const override { return m_wallSet != nullptr; }
    int VariantCount() const override;
    std::string VariantName(int variant) const override;
    FXIcon* VariantIcon(int variant) const override;
    int VariantPrice(int variant) const override;
    int VariantInUse() const override;
    void PreviewVariant(int variant) override;
    void ApplyToSiblings() override;

private:
    ObjectRef<CYFurnitureItemObject> m_f;
    ObjectRef<CYWallSetFurnitureItemObject> m_wallSet;
};
