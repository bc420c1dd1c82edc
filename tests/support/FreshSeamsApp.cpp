// A fresh recording fake of the application shell's sound options for every test that
// links it (FreshSeams.h).
#include <memory>

#include "FreshSeams.h"
#include "RecordingSoundOptions.h"

namespace {

std::unique_ptr<RecordingSoundOptions> g_options;

void Install()
{
    g_options = std::make_unique<RecordingSoundOptions>();
    SetSoundOptions(g_options.get());
}

void Remove()
{
    SetSoundOptions(nullptr);
    g_options.reset();
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
