// A call the game state cannot carry out is answered as refused; it never ends the
// server.
#pragma once

#include "GameState.h"

namespace gameserver {

// What `f` returns, or `refused` when the store throws a StateError.
template <typename F>
auto Guard(F&& f, decltype(f()) refused) -> decltype(f())
{
    try {
        return f();
    } catch (const StateError&) {
        return refused;
    }
}

} // namespace gameserver
