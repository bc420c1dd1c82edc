/*
 * Resets the shared travel flags and keeps the installed services pointer that the travel code
 * reaches through TravelServices().
 */
#include "estate/TravelServices.h"

#include "platform/Seam.h"

BYTE HasOwnRoom = 0;

namespace {
ITravelServices* g_services = nullptr;
}

// These values send the next town journey down the first-entry path.
void ResetTravelFlags()
{
    BusMode = 1;
    TaxiMode = 1;
    TravelOpenedInWorld = 0;
    WarpQueued = 0;
    HasOwnRoom = 0;
}

ITravelServices& TravelServices()
{
    return platform::InstalledSeam(g_services, "the travel services (SetTravelServices)");
}
void SetTravelServices(ITravelServices* services) { g_services = services; }
