// The main window's interior dialog, over the room's furniture: a piece's elements
// and texture sets, a wall set's variants. A double click on the owner's furniture
// and the storage box open it.
#include "app/GameContext.h"
#include "estate/FXInteriorDialogBox.h"
#include "objects/FurnitureObject.h"
#include "scene/World.h"
#include "ui/DialogPlaces.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/FurnitureInterior.h"
#include "ui/MainWindowPicking.h"
#include "widgets/FXYItemList.h"
#include "world/Frame.h"

namespace {

// The dialog as the main window's double click asks it, over the picked object.
class FXMainInteriorBox : public FXInteriorDialogBox, public IInteriorBox {
public:
    using FXInteriorDialogBox::FXInteriorDialogBox;
    void SetRoom(void* furniture) override
    {
        if (CYFurnitureItemObject* f = Furniture(furniture))
            FXInteriorDialogBox::SetRoom(std::make_unique<CFurnitureInterior>(*f), 1);
    }
    bool ListsEmpty() override { return textureList()->getNumItems() == 0 && variantList()->getNumItems() == 0; }
    bool Shows(void* furniture) override
    {
        const CYFurnitureItemObject* f = Furniture(furniture);
        return f && object() && object()->Identity() == f;
    }

private:
    // The picked object (a scene object) as furniture, or null.
    static CYFurnitureItemObject* Furniture(void* picked)
    {
        return picked ? dynamic_cast<CYFurnitureItemObject*>(static_cast<CYBaseObject*>(picked)) : nullptr;
    }
};

} // namespace

void FXTarvoMainWindow::buildInteriorBox()
{
    if (!m_app || m_interiorBox) return;
    FXInteriorDialogBox::Links links;
    links.worldNumber = [] {
        const CYWorld* world = g_loadedWorld;
        return world ? world->WorldNumber() : LONG{0};
    };
    links.invalidateBackground = [] { ::InvalidateBackground(); };
    m_interiorBox = new FXMainInteriorBox(m_app, std::move(links));
    if (!m_dialogTable[dialogplace::kInterior]) m_dialogTable[dialogplace::kInterior] = m_interiorBox;
}

void FXTarvoMainWindow::OpenInterior(CYBaseObject* furniture)
{
    auto* f = dynamic_cast<CYFurnitureItemObject*>(furniture);
    if (!f || !m_interiorBox || m_interiorBox->shown()) return;
    m_interiorBox->SetRoom(std::make_unique<CFurnitureInterior>(*f), 1);
    m_interiorBox->show();
    m_interiorBox->position(400, 300, m_interiorBox->getWidth(), m_interiorBox->getHeight());
    // Nothing to choose: the dialog goes again.
    if (m_interiorBox->textureList()->getNumItems() == 0 && m_interiorBox->variantList()->getNumItems() == 0)
        m_interiorBox->hide();
}

void FXTarvoMainWindow::CloseInteriorDialogs()
{
    if (!m_interiorBox) return;
    m_interiorBox->confirmation()->hide();
    if (m_interiorBox->object()) m_interiorBox->Cancelled();
    else m_interiorBox->hide();
}
