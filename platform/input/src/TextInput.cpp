/*
 * Passes text input requests on to SDL only while its video subsystem is initialised; otherwise
 * the requests do nothing and the query answers false.
 */
#include "platform/input/TextInput.h"

#include <SDL.h>

namespace platform::input {

namespace {
bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
} // namespace

void StartTextInput()
{
    if (VideoUp()) SDL_StartTextInput();
}

void StopTextInput()
{
    if (VideoUp()) SDL_StopTextInput();
}

bool IsTextInputActive() { return VideoUp() && SDL_IsTextInputActive() == SDL_TRUE; }

void SetTextInputRect(int x, int y, int w, int h)
{
    if (!VideoUp()) return;
    SDL_Rect r{x, y, w, h};
    SDL_SetTextInputRect(&r);
}

} // namespace platform::input
