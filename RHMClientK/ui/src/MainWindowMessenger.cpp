// The messenger's copy-data codes as the main window answers them: the user's own
// avatar is the game context's local character, and the window's hooks are its own.
#include "app/GameContext.h"
#include "objects/LocalCharacter.h"
#include "ui/FXTarvoMainWindow.h"

bool FXTarvoMainWindow::HasLocalCharacter() { return GetGameContext()->localCharacter != nullptr; }

bool FXTarvoMainWindow::LocalCharacterHoldsFishingRod()
{
    const CYLocalCharacter* self = GetGameContext()->localCharacter;
    return self && self->IsHoldingFishRod();
}

void FXTarvoMainWindow::LocalCharacterChangeAction(int action, int argument)
{
    if (CYLocalCharacter* self = GetGameContext()->localCharacter) self->ChangeAction(action, argument != 0);
}
