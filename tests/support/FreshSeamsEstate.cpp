// Fresh recording estate and travel services for every test that links the estate
// dialogs (FreshSeams.h): every server call fails as a lost one would until the test
// says otherwise.
#include <memory>

#include "FreshSeams.h"
#include "RecordingEstateServices.h"
#include "RecordingTravelServices.h"

namespace {

std::unique_ptr<RecordingEstateServices> g_estate;
std::unique_ptr<RecordingTravelServices> g_travel;

void Install()
{
    g_estate = std::make_unique<RecordingEstateServices>();
    SetEstateServices(g_estate.get());
    g_travel = std::make_unique<RecordingTravelServices>();
    SetTravelServices(g_travel.get());
}

void Remove()
{
    SetTravelServices(nullptr);
    g_travel.reset();
    SetEstateServices(nullptr);
    g_estate.reset();
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
