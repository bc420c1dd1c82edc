/*
 * Keeps one installed estate services pointer, without owning it, and hands it out as a reference.
 */
#include "estate/EstateServices.h"

#include "platform/Seam.h"

namespace {
IEstateServices* g_estate = nullptr;
}

IEstateServices& EstateServices()
{
    return platform::InstalledSeam(g_estate, "the estate services (SetEstateServices)");
}
void SetEstateServices(IEstateServices* services) { g_estate = services; }
