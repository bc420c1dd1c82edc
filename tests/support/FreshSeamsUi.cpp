// A fresh recording fake of the main window library's game services for every test
// that links it (FreshSeams.h).
#include <memory>

#include "FreshSeams.h"
#include "RecordingGameServices.h"

namespace {

std::unique_ptr<RecordingGameServices> g_services;

void Install() { g_services = std::make_unique<RecordingGameServices>(); } // installs itself

void Remove()
{
    g_services.reset(); // takes itself out
    SetGameServices(nullptr);
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
