#include "ui/MainWindowWorld.h"

#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXTarvoMessageBox.h"

bool CMainWindowWorldSteps::HasMainWindow() { return FXTarvoMainWindow::Instance() != nullptr; }

void CMainWindowWorldSteps::DeselectObject()
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) {
        w->DeselectObject();
        w->ClearHoveredObject();
    }
}

void CMainWindowWorldSteps::ForgetObject(CYBaseObject* object)
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    if (!w || !object) return;
    if (w->GetSelectedObject() == object) w->DeselectObject();
    if (w->GetHoveredObject() == object) w->ClearHoveredObject();
}

void CMainWindowWorldSteps::ShowNotice(int kind, const char* text)
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->ShowNotice(kind, text ? text : "");
}

void CMainWindowWorldSteps::CloseInteriorDialogs()
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->CloseInteriorDialogs();
}

void CMainWindowWorldSteps::OnWorldKind(bool outdoor)
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    if (!w) return;
    if (outdoor) w->OnOutdoorWorld();
    else w->OnIndoorWorld();
}

void CMainWindowWorldSteps::ShowChatBar()
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->ShowChatBar();
}

void CMainWindowWorldSteps::HideDialogs()
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->HideDialogs(false);
    // A message box kept open through the journey still waits for its answer: the
    // newest one has the keyboard in the new place, as it had when it opened, and not
    // the chat line that called the taxi or the view that clicked the bus stop.
    for (FXTarvoMessageBox* box : OpenMessageBoxes())
        if (box->shown()) {
            box->TakeKeyboard();
            break;
        }
}
