/*
 * Defines the four global travel flags; both modes start at 1.
 */
#include "app/TravelFlags.h"

BYTE BusMode = 1;
BYTE TaxiMode = 1;
BYTE TravelOpenedInWorld = 0;
BYTE WarpQueued = 0;
