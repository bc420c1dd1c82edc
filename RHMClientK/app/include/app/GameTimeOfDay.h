// The game's clock of the day for the passes that follow it.
#pragma once

#include "platform/OleDateTime.h"

// The game's time of day now: the local time, or with a start time set
// (SetGameStartTime), that time moved on by the time passed since.
COleDateTime GameTimeOfDay();
