/*
 * Lets the place scene show, hide and query the main window and its dialogs. The window is looked
 * up anew on each call, and without it the methods do nothing or answer false.
 */
#include "ProgramScene.h"

#include "app/GameContext.h"
#include "social/FXCharacterEditDialog.h"
#include "social/LocationBoxes.h"
#include "ui/FXTarvoMainWindow.h"

void CProgramPlaceScene::ShowMainWindow(bool show)
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    if (!w) return;
    if (show) w->show();
    else w->hide();
}

void CProgramPlaceScene::HideOwnedDialogs()
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->HideDialogs(true);
}

void CProgramPlaceScene::ShowCharacterEditDialog()
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    FXCharacterEditDialog* editor = w ? w->GetCharacterEditor() : nullptr;
    if (!editor) return;
    // Reset before showing, so the editor does not open with its earlier state.
    editor->Reset();
    editor->show();
}

bool CProgramPlaceScene::CharacterEditDialogShown() const
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    const FXCharacterEditDialog* editor = w ? w->GetCharacterEditor() : nullptr;
    return editor && editor->shown();
}

void CProgramPlaceScene::RefillJailReasons()
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    // The jail box may be missing even when the window exists, so both are checked.
    if (FXGoToJailBox* jail = w ? w->GetJailBox() : nullptr) jail->FillDurations();
}
