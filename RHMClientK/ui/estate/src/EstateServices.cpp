#include "estate/EstateServices.h"

namespace {
IEstateServices* g_estate = nullptr;
}

IEstateServices* EstateServices() { return g_estate; }
void SetEstateServices(IEstateServices* services) { g_estate = services; }
