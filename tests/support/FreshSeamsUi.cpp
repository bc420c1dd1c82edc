// Fresh recording fakes of the main window library's seams for every test that links
// it (FreshSeams.h): the game services, the view scene and the chat's avatars.
#include <memory>

#include "FreshSeams.h"
#include "RecordingChatAvatars.h"
#include "RecordingGameServices.h"
#include "RecordingViewScene.h"

namespace {

std::unique_ptr<RecordingGameServices> g_services;
std::unique_ptr<RecordingViewScene> g_viewScene;
std::unique_ptr<RecordingChatAvatars> g_avatars;

void Install()
{
    g_services = std::make_unique<RecordingGameServices>(); // installs itself
    g_viewScene = std::make_unique<RecordingViewScene>();   // installs itself
    g_avatars = std::make_unique<RecordingChatAvatars>();
    SetChatAvatars(g_avatars.get());
}

void Remove()
{
    SetChatAvatars(nullptr);
    g_avatars.reset();
    g_viewScene.reset(); // takes itself out
    g_services.reset();  // takes itself out
    SetGameServices(nullptr);
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
