// The program-wide travel flags the travel box goes by: how it was last opened in the
// world (from a portal, a bus journey, or by the taxi word) and whether a warp has been
// queued since the program started. The portals, the chat's taxi word, the shell's
// start warp and the travel box itself set them.
#pragma once

#include "platform/Types.h"

// BusMode and TaxiMode start at 1 (a journey counts as a bus journey until a portal or
// the taxi word says otherwise).
extern BYTE BusMode;
extern BYTE TaxiMode;
// The main window's travel box has been opened in the world since the program started
// (starts at 0; nothing clears it).
extern BYTE TravelOpenedInWorld;
// A warp has been queued since the program started (starts at 0): set by the start
// warp of the command line when it queues its command, and by the travel box whenever
// it queues one. The travel box's journeys go by it: the first entry from the front
// window, or bus and taxi in the world.
extern BYTE WarpQueued;
