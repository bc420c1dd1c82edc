/*
 * Builds SDL mouse events from zero, setting just the type, position, button and time, so a test
 * picks its own click times. The message map sends commands and held-button messages of any id to
 * one handler, which stores them in arrival order.
 */
#include "PointerEvents.h"

SDL_Event MouseButton(bool down, int x, int y, Uint32 time, Uint8 button)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = time;
    return e;
}

SDL_Event MouseMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

static const FXMapEntry ButtonMessagesMap[] = {
    TFX_MAPFUNCS(SEL_COMMAND, 0, 0xFFFF, ButtonMessages::onAny),
    TFX_MAPFUNCS(SEL_BUTTON_HELD, 0, 0xFFFF, ButtonMessages::onAny),
};
TFX_IMPLEMENT(ButtonMessages, FXObject, ButtonMessagesMap, TFX_COUNT(ButtonMessagesMap))

long ButtonMessages::onAny(FXObject*, FXSelector sel, void*)
{
    got.push_back({FXSELTYPE(sel), FXSELID(sel)});
    return 1;
}
