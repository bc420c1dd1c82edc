#include "ui/MainWindowWorld.h"

#include "ui/FXTarvoMainWindow.h"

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
}
