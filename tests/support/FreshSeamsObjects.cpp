// Fresh recording fakes of the game objects' seams for every test that links them
// (FreshSeams.h), and of the scene's hooks of the world below them: their recording
// fake switches the objects' lamps, so it comes with the objects.
#include <memory>

#include "../replica/ReplicaTestSupport.h"
#include "FreshSeams.h"
#include "RecordingBalloonCanvas.h"
#include "RecordingCharacterScene.h"
#include "RecordingFurnitureHost.h"
#include "RecordingPlaceScene.h"
#include "RecordingPlayerServicesUi.h"
#include "RecordingSceneHooks.h"
#include "objects/CharacterScene.h"
#include "objects/FurnitureHost.h"
#include "objects/LocalServices.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceScene.h"
#include "world/SceneHooks.h"

namespace {

std::unique_ptr<RecordingPlaceScene> g_placeScene;
std::unique_ptr<RecordingCharacterScene> g_characterScene;
std::unique_ptr<furniture_test::RecordingFurnitureHost> g_furnitureHost;
std::unique_ptr<RecordingPlayerServicesUi> g_servicesUi;
std::unique_ptr<RecordingBalloonCanvas> g_balloons;
// The replicated objects: an empty stage that records what it would send.
std::unique_ptr<replica_test::TestStage> g_replicas;
std::unique_ptr<RecordingSceneHooks> g_sceneHooks;

void Install()
{
    g_placeScene = std::make_unique<RecordingPlaceScene>();
    SetPlaceScene(g_placeScene.get());
    g_characterScene = std::make_unique<RecordingCharacterScene>();               // installs itself
    g_furnitureHost = std::make_unique<furniture_test::RecordingFurnitureHost>(); // installs itself
    g_servicesUi = std::make_unique<RecordingPlayerServicesUi>();
    SetPlayerServicesUi(g_servicesUi.get());
    g_balloons = std::make_unique<RecordingBalloonCanvas>(); // installs itself
    g_replicas = std::make_unique<replica_test::TestStage>();
    SetObjectReplicas(g_replicas.get());
    g_sceneHooks = std::make_unique<RecordingSceneHooks>();
    SetSceneHooks(g_sceneHooks.get());
}

void Remove()
{
    SetSceneHooks(nullptr);
    g_sceneHooks.reset();
    SetObjectReplicas(nullptr);
    g_replicas.reset();
    g_balloons.reset(); // takes itself out
    SetPlayerServicesUi(nullptr);
    g_servicesUi.reset();
    g_furnitureHost.reset(); // takes itself out
    SetFurnitureHost(nullptr);
    g_characterScene.reset(); // takes itself out
    SetCharacterScene(nullptr);
    SetPlaceScene(nullptr);
    g_placeScene.reset();
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
