// The messenger's copy-data codes as the main window answers them: the user's own
// avatar is the local character (g_localCharacter), and the window's hooks are its own.
#include "app/GameContext.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "ui/FXTarvoMainWindow.h"

bool FXTarvoMainWindow::HasLocalCharacter() { return g_localCharacter != nullptr; }

bool FXTarvoMainWindow::LocalCharacterHoldsFishingRod()
{
    const CYLocalCharacter* self = g_localCharacter;
    return self && self->IsHoldingFishRod();
}

void FXTarvoMainWindow::LocalCharacterChangeAction(int action, int argument)
{
    if (CYLocalCharacter* self = g_localCharacter) self->ChangeAction(action, argument != 0);
}
