/*
 * Runs the two modal boxes of a knock at a room: one for the user who knocks and may call it off,
 * one for the user who is asked to let somebody in. Run stores the other user's name before the
 * modal loop starts, because the button handlers pass it to the main window's game. The handlers
 * then close the box through the dialog's own accept or cancel command.
 */
#include "ui/KnockBoxes.h"

#include "tarvofox/FXApp.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXTarvoMainWindow.h"

static const FXMapEntry FXBellBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXBellBox::ID_CANCEL_KNOCK, FXBellBox::onCmdCancel),
};
TFX_IMPLEMENT(FXBellBox, FXDialogBox, FXBellBoxMap, TFX_COUNT(FXBellBoxMap))

static const FXMapEntry FXBellCallBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXBellCallBox::ID_ACCEPT_KNOCK, FXBellCallBox::onCmdAccept),
    TFX_MAPFUNC(SEL_COMMAND, FXBellCallBox::ID_REFUSE_KNOCK, FXBellCallBox::onCmdRefuse),
};
TFX_IMPLEMENT(FXBellCallBox, FXDialogBox, FXBellCallBoxMap, TFX_COUNT(FXBellCallBoxMap))

namespace {

FXButton* OneButton(FXDialogBox* box, const char* text, FXuint id)
{
    auto* frame = new FXVerticalFrame(box, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // The dialog itself is the button's target, so the id given here must have an entry in that
    // dialog's map.
    return new FXButton(frame, text, nullptr, box, id, BUTTON_NORMAL | LAYOUT_CENTER_X);
}

} // namespace

FXBellBox::FXBellBox(FXApp* app) : FXDialogBox(app, "") { m_button = OneButton(this, "Cancel", ID_CANCEL_KNOCK); }

void FXBellBox::Run(const std::string& owner)
{
    m_name = owner;
    show();
    // Without an application there is no modal loop, and Run returns with the box still showing.
    if (m_app) m_app->runModalFor(this);
}

void FXBellBox::hide()
{
    // The game window comes back here, not in the cancel handler, so that it also returns when the
    // box is hidden in another way.
    MainWindowGame().ShowGameWindow();
    FXDialogBox::hide();
}

long FXBellBox::onCmdCancel(FXObject*, FXSelector, void*)
{
    // The knock stops only when the server says it did.
    if (!MainWindowGame().StopKnock(m_name)) return 0;
    // The base class's cancel command ends the modal loop; when StopKnock fails it is not reached
    // and the box stays open.
    handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
    return 1;
}

FXBellCallBox::FXBellCallBox(FXApp* app) : FXDialogBox(app, "")
{
    m_button = OneButton(this, "Refresh", ID_ACCEPT_KNOCK);
}

void FXBellCallBox::Run(const std::string& knocker)
{
    m_name = knocker;
    show();
    if (m_app) m_app->runModalFor(this);
}

long FXBellCallBox::onCmdAccept(FXObject*, FXSelector, void*)
{
    // The box closes only if the acceptance went through; otherwise it stays open for another try.
    if (MainWindowGame().AcceptKnock(m_name, true)) handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
    return 1;
}

long FXBellCallBox::onCmdRefuse(FXObject*, FXSelector, void*)
{
    // The result is not looked at: a refusal closes the box even if it did not reach the server.
    MainWindowGame().AcceptKnock(m_name, false);
    handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
    return 1;
}
