/*
 * Carries out the place scene's requests to the main window and its dialogs: the character editor,
 * the exit box and the jail box. The window is looked up afresh in each method and no pointer is
 * kept, so without a window a request does nothing and a question answers false. Setting the fog
 * colour is the one step that goes to the renderer instead.
 */
#include "ProgramScene.h"

#include <tarvofl/tarvofl.h>

#include "app/GameContext.h"
#include "social/FXCharacterEditDialog.h"
#include "social/LocationBoxes.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXTarvoMessageBox.h"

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
    // Reset comes before show, so the editor never appears with the state of its last use.
    editor->Reset();
    editor->show();
}

void CProgramPlaceScene::HideCharacterEditDialog()
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    FXCharacterEditDialog* editor = w ? w->GetCharacterEditor() : nullptr;
    if (!editor) return;
    // The editor is hidden before its preview is released, so it is not on screen without one.
    editor->hide();
    editor->ReleasePreview();
}

// Only the renderer's fog turns black: the world's own colour comes back with its
// light at the next place.
void CProgramPlaceScene::SetFogBlack()
{
    float black[3] = {0, 0, 0};
    flFogfv(GL_FOG_COLOR, black);
}

bool CProgramPlaceScene::QuitDialogShown() const
{
    const FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    return w && w->GetExitBox() && w->GetExitBox()->shown();
}

void CProgramPlaceScene::RunQuitDialog()
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->AskExit();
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
    // Filled again on each call; no jail box, no work.
    if (FXGoToJailBox* jail = w ? w->GetJailBox() : nullptr) jail->FillDurations();
}
