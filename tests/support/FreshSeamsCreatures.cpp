// A fresh, empty sound list of the creatures for every test that links them
// (FreshSeams.h): what a creature hears starts with nothing.
#include <memory>

#include "FreshSeams.h"
#include "creatures/SoundList.h"

namespace {

std::unique_ptr<CSoundList> g_list;

void Install()
{
    g_list = std::make_unique<CSoundList>();
    g_list->Initialise(0);
    SetActiveSoundList(g_list.get());
}

void Remove()
{
    SetActiveSoundList(nullptr);
    g_list.reset();
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
