// Fresh recording fakes of the main window library's seams for every test that links
// it (FreshSeams.h): the game services, the view scene, the chat's avatars, the
// options dialog's calls and the server connection.
#include <memory>

#include "FreshSeams.h"
#include "RecordingChatAvatars.h"
#include "RecordingGameServices.h"
#include "RecordingOptionCalls.h"
#include "RecordingServerConnection.h"
#include "RecordingViewScene.h"

namespace {

std::unique_ptr<RecordingGameServices> g_services;
std::unique_ptr<RecordingViewScene> g_viewScene;
std::unique_ptr<RecordingChatAvatars> g_avatars;
std::unique_ptr<RecordingOptionCalls> g_optionCalls;
std::unique_ptr<RecordingServerConnection> g_connection;

void Install()
{
    g_services = std::make_unique<RecordingGameServices>();       // installs itself
    g_viewScene = std::make_unique<RecordingViewScene>();         // installs itself
    g_connection = std::make_unique<RecordingServerConnection>(); // installs itself
    g_avatars = std::make_unique<RecordingChatAvatars>();
    SetChatAvatars(g_avatars.get());
    // A main window built alone has no connection: its options dialog keeps its own
    // values and asks nothing.
    g_optionCalls = std::make_unique<RecordingOptionCalls>();
    g_optionCalls->connected = false;
    SetOptionCalls(g_optionCalls.get());
}

void Remove()
{
    SetOptionCalls(nullptr);
    g_optionCalls.reset();
    SetChatAvatars(nullptr);
    g_avatars.reset();
    g_connection.reset(); // takes itself out
    g_viewScene.reset();  // takes itself out
    g_services.reset();   // takes itself out
    SetGameServices(nullptr);
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
