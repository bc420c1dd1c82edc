// The creature steps read their frame clock from the game context; tests set it.
#pragma once

#include "app/GameContext.h"

inline void SetFrameTimes(float previous, float now)
{
    CYGameContext* c = GetGameContext();
    c->prevDrawTime = previous;
    c->drawTime = now;
}
