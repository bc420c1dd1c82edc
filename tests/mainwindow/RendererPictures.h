// The sample installation's skin pictures as textures of the real software renderer,
// for the main window's frame tests and its benchmark.
#pragma once

class FXApp;

// Installs the picture loader on the renderer; null app removes it and frees them.
void UseRendererPictures(FXApp* app);
