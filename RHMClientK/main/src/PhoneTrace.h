// Where the hand phone's controls and the open message boxes are once laid out and
// drawn, on standard error as they change: for a user reading along, and for tests
// that drive the running client with SDL events.
#pragma once

class FXTarvoMainWindow;

void TellHandPhone(FXTarvoMainWindow* window);
