#include "InGameWindow.h"

#include "ProgramServerCalls.h"

#include <cstdio>
#include <memory>

#include "app/GameContext.h"
#include "core/RHMClient.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/ToolkitBridge.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/GameViewScene.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"

namespace {

struct InGameWindow {
    FXApp* app = nullptr;
    FXMainWindow* main = nullptr;
    std::unique_ptr<ClientMainWindowGame> game;
    CProgramServerCalls calls;
    // What the pointer over the 3D view picks and acts on. The user's own character
    // (its walks) and the use check of objects join it from their own parts.
    CGameViewScene scene;
};
InGameWindow* g_window = nullptr;

} // namespace

void StartInGameWindow(std::function<void()> endGame)
{
    if (g_window) return;
    g_window = new InGameWindow;
    g_window->game = std::make_unique<ClientMainWindowGame>(std::move(endGame));
    SetMainWindowGame(g_window->game.get());
    SetViewScene(&g_window->scene);
    UseTarvoflForToolkit();
    // Until the world's render view exists (it loads the interface pictures), the
    // renderer loads them directly.
    if (!GetGameContext()->renderView) UseRendererInterfacePictures();
    g_window->app = CreateToolkitApp(ToolkitAppHandles{}, [](FXApp* a) { return new FXTarvoMainWindow(a); },
                                     &g_window->main);
    g_window->app->setScreenSize(800, 600);
    CYGameContext* context = GetGameContext();
    context->app = g_window->app;
    context->mainWindow = static_cast<FXTarvoMainWindow*>(g_window->main);
    if (g_window->main) g_window->main->show();
    if (g_client) g_client->SetServerCallHandlers(&g_window->calls);
    std::fprintf(stderr, "qvld: the main window is shown\n");
}

void StopInGameWindow()
{
    if (!g_window) return;
    if (g_client && g_client->GetServerCallHandlers() == &g_window->calls) g_client->SetServerCallHandlers(nullptr);
    CYGameContext* context = GetGameContext();
    context->mainWindow = nullptr;
    context->app = nullptr;
    DeleteAllMessageBoxes();
    ResetMessageBoxPictures(); // they were the application's
    delete g_window->main;
    delete g_window->app;
    ReleaseRendererInterfacePictures();
    SetMainWindowGame(nullptr);
    if (ViewScene() == &g_window->scene) SetViewScene(nullptr);
    delete g_window;
    g_window = nullptr;
}

void InGameWindowInput(const platform::input::InputEvent& ev)
{
    if (g_window && g_window->app) g_window->app->EventProc(ev);
}

void FlushInGameWindow()
{
    if (g_window && g_window->app) FlushToolkitAndOverlay(g_window->app, static_cast<int>(GetGameContext()->debugLevel));
}
