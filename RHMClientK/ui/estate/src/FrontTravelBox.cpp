/*
 * Puts the travel box window behind the IFrontTravelBox interface: the factory loads the skin
 * icons and builds the window, and the wrapper forwards its calls to it.
 */
#include "estate/FrontTravelBox.h"

#include "estate/FXWorldMoveBox.h"
#include "world/InterfaceIcons.h"

void CFrontTravelBox::WarpToStoredPlace() { m_box->WarpToStoredPlace(); }
// A null page becomes an empty string, and the page number passed along is 0.
void CFrontTravelBox::ChangePage(const char* page) { m_box->ChangePage(page ? page : "", 0); }
void CFrontTravelBox::Show() { m_box->show(); }
void CFrontTravelBox::SetBusyCursor(FXCursor* cursor) { m_box->setBusyCursor(cursor); }

std::unique_ptr<IFrontTravelBox> MakeFrontTravelBox(FXApp* app, FXTarvoFrontWindow*, const FrontTravelBoxArgs& args)
{
    FXDialogSkin skin;
    skin.header = LoadInterfaceIcon("movebox_head", false);
    skin.close = LoadInterfaceIcon("steel_xi", true);
    skin.closePressed = LoadInterfaceIcon("steel_xi_", true);
    auto* box = new FXWorldMoveBox(app, args.title, skin, true, args.cursor);
    return std::make_unique<CFrontTravelBox>(box);
}
