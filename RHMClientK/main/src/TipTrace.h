// Where the tips' close controls are while a tip is shown, and the room owner's
// light controls (the bar's button and the environment box's light button) while
// they are shown, on standard error as they change: for a user reading along, and
// for tests that drive the running client with SDL events and close the tips as a new
// user would before doing something else.
#pragma once

class FXTarvoMainWindow;

void TellTips(FXTarvoMainWindow* window);
// The same for the exit question: once as it opens, so that keys answering it wait for it.
void TellExitQuestion(FXTarvoMainWindow* window);
// The travel box's page with where its places and buttons are, the building entrance
// box's building, mode and rooms, the avatar profile box with its close button and the
// world map, each as it shows and once as it goes.
void TellTravelAndProfile(FXTarvoMainWindow* window);
// The chat bar's buttons as they are placed, its chat mode as it changes, and the icon
// picker and the body-language box its buttons toggle, as each shows and once as it goes.
void TellChatBarState(FXTarvoMainWindow* window);
// The chat history, once as it opens.
void TellChatHistory(FXTarvoMainWindow* window);
