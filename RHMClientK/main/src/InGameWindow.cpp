#include "InGameWindow.h"

#include "AvatarTrace.h"
#include "FlowerTrace.h"
#include "PhoneTrace.h"
#include "ProgramFurnitureHost.h"
#include "ProgramItemBoxGame.h"
#include "ProgramServerCalls.h"
#include "ProgramWiring.h"
#include "StorageTrace.h"
#include "TipTrace.h"
#include "platform/Trace.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/GameContext.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "chat/HandPhoneServerCalls.h"
#include "core/RHMClient.h"
#include "hobby/TarotServerCalls.h"
#include "items/FXItemBox.h"
#include "items/ItemBoxServicesUi.h"
#include "items/TradeServerCalls.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "platform/video/Display.h"
#include "scene/GamePass.h"
#include "social/SocialServerCalls.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/ToolkitBridge.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/GameViewScene.h"
#include "ui/MainWindowChat.h"
#include "ui/MainWindowEvents.h"
#include "ui/MainWindowFlowers.h"
#include "ui/MainWindowHobbies.h"
#include "ui/MainWindowPhone.h"
#include "ui/MainWindowServerCalls.h"
#include "ui/MainWindowSocial.h"
#include "ui/ServerConnection.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/UDNDManager.h"
#include "widgets/WidgetPictures.h"
#include "world/RenderView.h"

namespace {

struct InGameWindow {
    FXApp* app = nullptr;
    FXMainWindow* main = nullptr;
    std::unique_ptr<ClientMainWindowGame> game;
    CProgramServerCalls calls;
    CMainWindowEvents events{ClientMainWindowEventHost()};
    chat::CHandPhoneServerCalls phoneCalls{[] { return MainWindowHandPhone(); }};
    CTarotServerCalls tarotCalls;
    CSocialServerCalls socialCalls{[] {
        FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
        return w ? SocialDialogs{w->GetPartyBox(), w->GetLocationBox(), w->GetJailBox()} : SocialDialogs{};
    }};
    // What the pointer over the 3D view picks and acts on: the world, the user's own
    // character and the other players, with the drag-and-drop manager's use check.
    CContextLocalCharacter local;
    CGameViewScene scene{local, [](CYBaseObject* o, int mode) { return CanUseObject(o, mode) != 0; }};
    bool barTold = false;
    // The main window's item boxes: their services, and the game objects' rebuild of
    // the inventory into them.
    std::unique_ptr<CProgramItemBoxGame> itemGame;
    std::unique_ptr<CItemBoxServicesUi> itemUi;
    // The server's trade calls and present notices, handed to the inventory.
    CTradeServerCalls tradeCalls;
    // What the window installs while it lives, and while its main window lives.
    std::unique_ptr<WindowSeams> seams;
    std::unique_ptr<MainWindowSeams> mainSeams;
};
InGameWindow* g_window = nullptr;

// Once the chat bar has been laid out and drawn, where its mode button is (for a
// user reading along, and for tests that drive the client with SDL events).
void TellChatBar()
{
    if (g_window->barTold || !g_window->main) return;
    auto* bar = dynamic_cast<FXChattingTextFieldDialog*>(static_cast<FXTarvoMainWindow*>(g_window->main)->GetChatBar());
    if (!bar || !bar->shown() || bar->getModeButton()->getWidth() <= 0) return;
    const FXWindow* mode = bar->getModeButton();
    platform::Trace("qvld: the chat bar is shown, its mode button at %d,%d\n", mode->getRootX() + mode->getWidth() / 2,
                    mode->getRootY() + mode->getHeight() / 2);
    g_window->barTold = true;
}

} // namespace

void StartInGameWindow(std::function<void()> endGame, platform::video::Presenter* presenter)
{
    if (g_window) return;
    g_window = new InGameWindow;
    ClientMainWindowGame::GameWindow window;
    if (presenter) {
        window.shown = [presenter] { return presenter->IsShown(); };
        window.show = [presenter] { presenter->Show(); };
    }
    g_window->game = std::make_unique<ClientMainWindowGame>(std::move(endGame), std::move(window));
    g_window->itemGame = std::make_unique<CProgramItemBoxGame>(ServerClient());
    g_window->seams =
        std::make_unique<WindowSeams>(WindowSeams{*g_window->game, g_window->scene, g_window->itemGame.get()});
    InstallWindowSeams(*g_window->seams);
    InstallToolkitRenderer();
    // Until the world's render view exists (it loads the interface pictures), the
    // renderer loads them directly.
    if (!g_renderView) UseRendererInterfacePictures();
    g_window->app = CreateToolkitApp(
        ToolkitAppHandles{}, [](FXApp* a) { return new FXTarvoMainWindow(a); }, &g_window->main);
    g_window->app->setScreenSize(800, 600);
    CYGameContext* context = GetGameContext();
    context->app = g_window->app;
    g_mainWindow = static_cast<FXTarvoMainWindow*>(g_window->main);
    if (g_window->main) g_window->main->show();
    if (FXItemBox* items = OpenMainWindow() ? OpenMainWindow()->GetItemBox() : nullptr) {
        g_window->itemUi = std::make_unique<CMainWindowServicesUi>(*items, *g_mainWindow);
        g_window->tradeCalls.SetInventory(items);
        if (g_window->itemGame) g_window->itemGame->SetDealBox(items->dealBox);
    }
    // The tarot cards go to the main window's tarot receiver.
    if (CMainWindowHobbies* hobbies = OpenMainWindow() ? OpenMainWindow()->GetHobbies() : nullptr)
        g_window->tarotCalls.SetReceiver(hobbies->TarotReceiver());
    // The server's calls pass down the chain, each link taking its own: the chat's, the
    // party, jail and location calls, the tarot cards and their receipts, the hand
    // phone's events, the trade's calls, the main window's events (warps, purges, owner,
    // fishing results, ...), and last the program's own.
    std::vector<CServerCallForwarder*> chain;
    if (CMainWindowChat* chat = OpenMainWindow() ? OpenMainWindow()->GetChat() : nullptr)
        chain.push_back(&chat->ServerCalls());
    chain.insert(chain.end(), {&g_window->socialCalls, &g_window->tarotCalls, &g_window->phoneCalls,
                               &g_window->tradeCalls, &g_window->events});
    g_window->mainSeams = std::make_unique<MainWindowSeams>(
        MainWindowSeams{g_mainWindow, g_window->itemUi.get(), &ServerClient(), std::move(chain), &g_window->calls});
    InstallMainWindowSeams(*g_window->mainSeams);
    // The world's change shows the chat bar; until the running client changes worlds
    // it comes up with the main window.
    if (FXTarvoMainWindow* shown = OpenMainWindow()) shown->ShowChatBar();
    platform::Trace("qvld: the main window is shown\n");
}

void StopInGameWindow()
{
    if (!g_window) return;
    RemoveMainWindowSeams(*g_window->mainSeams);
    g_window->tradeCalls.SetInventory(nullptr);
    if (g_window->itemGame) g_window->itemGame->SetDealBox(nullptr);
    CYGameContext* context = GetGameContext();
    g_mainWindow = nullptr;
    context->app = nullptr;
    // The furniture host outlives the window (the world's furniture is let go later);
    // the boxes it built on the application do not.
    if (auto* furniture = dynamic_cast<CProgramFurnitureHost*>(&FurnitureHost())) furniture->ReleaseWindows();
    DeleteAllMessageBoxes();
    ResetMessageBoxPictures(); // they were the application's
    delete g_window->main;
    delete g_window->app;
    ReleaseRendererInterfacePictures();
    RemoveWindowSeams(*g_window->seams);
    delete g_window;
    g_window = nullptr;
}

namespace {
// The in-game window's application: it lives from the window's building to its end, so
// before entering the world and after leaving it there is none, and nothing of the
// toolkit is due, drawn or told.
FXApp* InGameApp() { return g_window ? g_window->app : nullptr; }
} // namespace

void InGameWindowInput(const platform::input::InputEvent& ev)
{
    if (FXApp* app = InGameApp()) app->EventProc(ev);
}

void RefreshInGameWindow()
{
    if (FXApp* app = InGameApp()) app->refresh();
}

bool InGameWindowDue() { return InGameWindowMsUntilDue(1) == 0; }

DWORD InGameWindowMsUntilDue(DWORD none)
{
    const FXApp* app = InGameApp();
    if (app == nullptr) return none;
    if (app->updatesDue() || app->layoutDue()) return 0;
    return app->msUntilTimer(none);
}

void FlushInGameWindow()
{
    FXApp* app = InGameApp();
    if (app == nullptr) return;
    if (CMainWindowChat* chat = OpenMainWindow() ? OpenMainWindow()->GetChat() : nullptr)
        chat->ServerCalls().ShowQueuedNotice();
    FlushToolkitAndOverlay(app, static_cast<int>(GetGameContext()->debugLevel));
    // The lines for a reader of the trace are worked out only while somebody reads it.
    if (!platform::TraceOn()) return;
    TellChatBar();
    TellHandPhone(static_cast<FXTarvoMainWindow*>(g_window->main));
    TellTips(static_cast<FXTarvoMainWindow*>(g_window->main));
    TellExitQuestion(static_cast<FXTarvoMainWindow*>(g_window->main));
    TellTravelAndProfile(static_cast<FXTarvoMainWindow*>(g_window->main));
    TellChatHistory(static_cast<FXTarvoMainWindow*>(g_window->main));
    TellChatBarState(static_cast<FXTarvoMainWindow*>(g_window->main));
    TellAvatars();
    if (const auto* main = static_cast<FXTarvoMainWindow*>(g_window->main)) TellSelection(main->GetSelectedObject());
    TellStorage(static_cast<FXTarvoMainWindow*>(g_window->main));
    TellFlowers(static_cast<FXTarvoMainWindow*>(g_window->main));
}
