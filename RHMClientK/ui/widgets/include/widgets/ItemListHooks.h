// What the item lists ask of dialogs built elsewhere: the trade window clears its
// item description when the current row of its own list goes away.
#pragma once

#include <functional>

// Set by the trade window (none: nothing to clear).
void SetTradeDescriptionClearHook(std::function<void()> hook);
void ClearTradeDescription();
