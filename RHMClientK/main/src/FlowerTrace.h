// What the flower box holds and where its flower buttons are, where the vases and the
// other players' avatars can be picked on the screen and how many flowers each vase
// shows, on standard error as they change: for a user reading along, and for tests
// that drag a flower onto a vase or an avatar in the running client.
#pragma once

class FXTarvoMainWindow;

void TellFlowers(FXTarvoMainWindow* window);
