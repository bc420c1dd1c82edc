// Fresh recording fakes of the game objects' seams for every test that links them
// (FreshSeams.h).
#include <memory>

#include "FreshSeams.h"
#include "RecordingPlaceScene.h"
#include "objects/PlaceScene.h"

namespace {

std::unique_ptr<RecordingPlaceScene> g_placeScene;

void Install()
{
    g_placeScene = std::make_unique<RecordingPlaceScene>();
    SetPlaceScene(g_placeScene.get());
}

void Remove()
{
    SetPlaceScene(nullptr);
    g_placeScene.reset();
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
