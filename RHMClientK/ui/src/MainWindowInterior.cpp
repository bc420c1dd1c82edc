// The main window's interior dialog, over the room's furniture: a piece's elements
// and texture sets, a wall set's variants. The storage box opens it for its
// furniture when the user owns it.
#include "estate/FXInteriorDialogBox.h"
#include "ui/FurnitureInterior.h"
#include "widgets/FXYItemList.h"
#include "objects/FurnitureObject.h"
#include "ui/FXTarvoMainWindow.h"
#include "world/Frame.h"
#include "world/World.h"
#include "app/GameContext.h"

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
    m_interiorBox->SetRoom(std::make_unique<CFurnitureInterior>(*f), 1);
    m_interiorBox->show();
    m_interiorBox->position(400, 300, m_interiorBox->getWidth(), m_interiorBox->getHeight());
    // Nothing to choose: the dialog goes again.
    if (m_interiorBox->textureList()->getNumItems() == 0 && m_interiorBox->variantList()->getNumItems() == 0) m_interiorBox->hide();
}
