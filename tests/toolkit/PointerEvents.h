// SDL pointer events for the input translator, and a target that keeps the messages
// a button sends it, for the toolkit tests that click through the input path.
#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "tarvofox/FXObject.h"

SDL_Event MouseButton(bool down, int x, int y, Uint32 time, Uint8 button = SDL_BUTTON_LEFT);
SDL_Event MouseMotion(int x, int y);

// Keeps every (type, id) of the commands and held-button messages it receives.
class ButtonMessages : public FXObject {
    TFX_DECLARE(ButtonMessages)
public:
    long onAny(FXObject*, FXSelector sel, void*);
    std::vector<std::pair<FXuint, FXuint>> got;
};
