// Where the avatars come to rest and what their balloons say, on standard error as it
// changes: for a user reading along, and for tests that drive two running clients and
// must know that one client's avatar has stopped, or its line arrived, in the other's
// view before they keep a frame of it.
#pragma once

// The user's own avatar once it stops after walking to a clicked target ("the avatar
// stands at X Y Z", as at the entry) and each action it takes ("the avatar's action is
// N"); each other player's avatar whenever it comes to
// rest ("NAME's avatar stands at X Y Z"); each new balloon over another player ("NAME's
// balloon says ..." for a line, "NAME's sign says ..." for a public sign).
// A player's avatar that went from the place ("NAME's avatar has left") is told by
// TellAvatars too.
void TellAvatars();
// Another player's avatar selected in the main window ("NAME's avatar is selected"),
// each time the selection changes to one.
void TellSelection(const void* selected);
