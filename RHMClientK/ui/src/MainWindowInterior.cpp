// The main window's interior dialog, over the room's furniture: a piece's elements
// and texture sets, a wall set's variants. The storage box opens it for its
// furniture when the user owns it.
#include <cstring>

#include "estate/FXInteriorDialogBox.h"
#include "widgets/FXYItemList.h"
#include "objects/FurnitureObject.h"
#include "ui/FXTarvoMainWindow.h"
#include "world/Frame.h"
#include "world/World.h"
#include "app/GameContext.h"

namespace {

// A furniture (or a wall set) as the dialog sees it.
class FurnitureInterior : public IInteriorObject {
public:
    explicit FurnitureInterior(CYFurnitureItemObject& f) : m_f(f), m_wallSet(dynamic_cast<CYWallSetFurnitureItemObject*>(&f)) {}

    const void* Identity() const override { return &m_f; }
    std::string Name() const override { return std::string(m_f.displayName, strnlen(m_f.displayName, sizeof m_f.displayName)); }
    LONG PurchaseId() const override { return static_cast<LONG>(m_f.eoInstanceId); }
    LONG ObjectId() const override { return static_cast<LONG>(m_f.eoInstanceId); }
    int PartCount() const override { return static_cast<int>(m_f.elements.size()); }
    std::string PartName(int p) const override { return Element(p) ? Element(p)->name : std::string(); }
    int TextureCount(int p) const override { return Element(p) ? static_cast<int>(Element(p)->setCount) : 0; }
    LONG TextureImage(int p, int t) const override
    {
        const auto* e = Element(p);
        const size_t at = e ? static_cast<size_t>(t) * static_cast<size_t>(std::max<LONG>(e->texturesPerSet, 1)) : 0;
        return e && t >= 0 && at < e->textures.size() ? e->textures[at] : -1;
    }
    int TexturePrice(int p, int t) const override
    {
        const auto* e = Element(p);
        return e && t >= 0 && static_cast<size_t>(t) < e->defaults.size() ? e->defaults[static_cast<size_t>(t)] : 0;
    }
    int TextureInUse(int p) const override
    {
        return p >= 0 && static_cast<size_t>(p) < m_f.currentSets.size() ? static_cast<int>(m_f.currentSets[static_cast<size_t>(p)]) : -1;
    }
    void ApplyTexture(int p, int t) override { m_f.ApplyTextureSetAll(p, t, m_wallSet ? 1 : 0); }
    bool IsWallSet() const override { return m_wallSet != nullptr; }
    int VariantCount() const override { return m_wallSet ? static_cast<int>(m_wallSet->VariantCount()) : 0; }
    std::string VariantName(int v) const override
    {
        const CYFurnitureItemObject* variant = m_wallSet ? m_wallSet->Variant(v) : nullptr;
        return variant ? std::string(variant->displayName, strnlen(variant->displayName, sizeof variant->displayName)) : std::string();
    }
    FXIcon* VariantIcon(int) const override { return nullptr; }
    int VariantPrice(int v) const override
    {
        return m_wallSet && v >= 0 && static_cast<size_t>(v) < m_wallSet->variantPrices.size()
                   ? m_wallSet->variantPrices[static_cast<size_t>(v)]
                   : 0;
    }
    int VariantInUse() const override { return m_wallSet ? static_cast<int>(m_wallSet->currentVariant) : -1; }
    void PreviewVariant(int v) override
    {
        if (m_wallSet) m_wallSet->SetCurrentType(v, 1);
    }
    void ApplyToSiblings() override
    {
        if (m_wallSet && m_wallSet->currentVariant >= 0) m_wallSet->SetCurrentType(m_wallSet->currentVariant, 1);
        for (int p = 0; p < PartCount(); ++p)
            if (TextureInUse(p) >= 0) m_f.ApplyTextureSetAll(p, TextureInUse(p), 1);
    }

private:
    const CYFurnitureItemObject::Element* Element(int p) const
    {
        return p >= 0 && static_cast<size_t>(p) < m_f.elements.size() ? &m_f.elements[static_cast<size_t>(p)] : nullptr;
    }
    CYFurnitureItemObject& m_f;
    CYWallSetFurnitureItemObject* m_wallSet = nullptr;
};

} // namespace

void FXTarvoMainWindow::buildInteriorBox()
{
    if (!m_app || m_interiorBox) return;
    FXInteriorDialogBox::Links links;
    links.worldNumber = [] {
        const CYWorld* world = GetGameContext()->world;
        return world ? world->WorldNumber() : LONG{0};
    };
    links.invalidateBackground = [] { ::InvalidateBackground(); };
    m_interiorBox = new FXInteriorDialogBox(m_app, std::move(links));
}

void FXTarvoMainWindow::OpenInterior(CYBaseObject* furniture)
{
    auto* f = dynamic_cast<CYFurnitureItemObject*>(furniture);
    if (!f || !m_interiorBox || m_interiorBox->shown()) return;
    m_interiorBox->SetRoom(std::make_unique<FurnitureInterior>(*f), 1);
    m_interiorBox->show();
    m_interiorBox->position(400, 300, m_interiorBox->getWidth(), m_interiorBox->getHeight());
    // Nothing to choose: the dialog goes again.
    if (m_interiorBox->textureList()->getNumItems() == 0 && m_interiorBox->variantList()->getNumItems() == 0) m_interiorBox->hide();
}
