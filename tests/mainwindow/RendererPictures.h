// Skin pictures of known sizes as textures of the real software renderer, made from
// their names (a colour of the name, a dark outline, pressed faces darker), for the
// main window's frame tests and its benchmark.
#pragma once

class FXApp;

// Installs the picture loader on the renderer; null app removes it and frees them.
void UseRendererPictures(FXApp* app);
