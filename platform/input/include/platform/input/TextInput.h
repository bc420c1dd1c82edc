// Keyboard text input of the window system: on while a text editor has the focus (the
// input method composes only then), with the editor's caret area for the candidate
// window. Needs SDL's video subsystem; without it these do nothing.
#pragma once

namespace platform::input {

void StartTextInput();
void StopTextInput();
bool IsTextInputActive();
// The caret area in game-window pixels, where the input method places its window.
void SetTextInputRect(int x, int y, int w, int h);

} // namespace platform::input
