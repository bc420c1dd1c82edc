// Where the room's storage furniture stands on the screen, what an open storage box
// holds and where its rows and close button are, and what the inventory's shown page
// holds, on standard error as they change: for a user reading along, and for tests
// that drive the running client with SDL events (open a wardrobe by a double click,
// take an item out, drag one in) and wait for each step to show.
#pragma once

class FXTarvoMainWindow;

void TellStorage(FXTarvoMainWindow* window);
