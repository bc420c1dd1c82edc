// The windows of an application that held the keyboard focus, the latest last, each
// once: a dialog that closes with the focus gives it back to the window it was opened
// over, not to whatever window lies on top. Kept beside the application, not in it,
// so that the application's layout stays as every user of the toolkit compiled it.
#pragma once

class FXApp;
class FXWindow;

namespace focushistory {

// The window took the focus.
void Took(const FXApp* app, FXWindow* window);
// The window is gone (or the whole application, with a null window).
void Gone(const FXApp* app, const FXWindow* window);
// The window that held the focus most lately, other than `leaving`, that is shown
// and takes the focus; null when none.
FXWindow* Before(const FXApp* app, const FXWindow* leaving);

} // namespace focushistory
