/*
 * Carries knocking and room traffic between the server and the main window, both ways. Incoming
 * knock messages are passed to the window if one exists and are acknowledged with RPC_OK either
 * way; outgoing requests go through the client connection and come back as a plain bool. The rest
 * answers the window's questions about the character, world and clock from the game's globals,
 * read afresh at each call.
 */
#include "ui/MainWindowServerCalls.h"

#include <ctime>

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "core/RHMClient.h"
#include "items/FXItemBox.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "objects/PlaceEntry.h"
#include "objects/PlaceScene.h"
#include "scene/World.h"
#include "ui/ServerConnection.h"

namespace {
constexpr SSMACHINEID kServerCallsNone = SSMACHINEID::None;
}

RPCRESULT CMainWindowServerCalls::KnockStarted(SSMACHINEID, SSMACHINEID, const char* knocker)
{
    // A null name becomes an empty string here, because the window takes a string and building one
    // from a null pointer is undefined.
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->KnockStarted(knocker ? knocker : "");
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowServerCalls::KnockStopped(SSMACHINEID, SSMACHINEID, const char* knocker)
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->KnockStopped(knocker ? knocker : "");
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowServerCalls::KnockAnswered(SSMACHINEID, SSMACHINEID, const char* roomCode, const bool& accepted)
{
    if (FXTarvoMainWindow* w = FXTarvoMainWindow::Instance()) w->KnockAnswered(roomCode ? roomCode : "", accepted);
    return rhmrpc::RPC_OK;
}

bool ClientMainWindowGame::AcceptKnock(const std::string& visitor, bool accept)
{
    // True means the answer was delivered to the server without an error; it says nothing about
    // the visitor having entered.
    return CRHMClient::Guarded([&] {
               return ServerClient().AcceptKnock(kServerCallsNone, kServerCallsNone, CString(visitor.c_str()), accept);
           }) == RPC_OK;
}

bool ClientMainWindowGame::StopKnock(const std::string& roomCode)
{
    bool ok = false;
    // Two things must hold: the call went through and the server set ok. The guarded call stands
    // on the left of && so that ok is read only after it has been filled.
    return CRHMClient::Guarded([&] {
               return ServerClient().StopKnock(kServerCallsNone, kServerCallsNone, CString(roomCode.c_str()), ok);
           }) == RPC_OK &&
           ok;
}

void ClientMainWindowGame::EndGame()
{
    // The sound is started before the callback, since ending the game may leave no later chance.
    // Without a callback only the sound plays.
    PlaySoundId(28, 1.0f, false, false);
    if (m_endGame) m_endGame();
}

bool ClientMainWindowGame::EnterPrivateRoom(const std::string& roomCode)
{
    // The call's zero is success, so it is turned into true here.
    return ServerClient().WarpIntoAnotherPortal(1, roomCode.c_str(), CString("")) == 0;
}

void ClientMainWindowGame::EndFishing()
{
    CYLocalCharacter* me = g_localCharacter;
    if (me && me->IsHoldingFishRod()) me->EndFishing();
}

// The inventory keeps the trade partner; it tells the partner the trade is off.
void ClientMainWindowGame::CancelOpenTrade()
{
    FXTarvoMainWindow* window = FXTarvoMainWindow::Instance();
    if (FXItemBox* box = window ? window->GetItemBox() : nullptr) box->CancelOpenTrade();
}

bool ClientMainWindowGame::HasLocalCharacter() { return g_localCharacter != nullptr; }

// Rooms have world numbers from 9999 up; without a world the user is outdoors.
bool ClientMainWindowGame::OutdoorWorld()
{
    const CYWorld* world = g_loadedWorld;
    // World 9998 is still outdoors, 9999 is the first that is not.
    return !world || world->worldNumber < 9999;
}

// The leading :: picks the free function; without it the method would look to itself.
void ClientMainWindowGame::EnterRoom(const std::string& roomCode, int portal) { ::EnterRoom(roomCode.c_str(), portal); }

void ClientMainWindowGame::DrawWholeFrame() { PlaceScene().SetFrameCallback(false); }

void ClientMainWindowGame::ShowGameWindow()
{
    if (m_window.show) m_window.show();
}

// Until the world keeps its own day, the game clock is the local time of day.
void ClientMainWindowGame::GameClock(int& hour, int& minute)
{
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct, so no buffer is shared with other callers of the time
    // functions.
    std::tm local{};
    localtime_r(&now, &local);
    hour = local.tm_hour;
    minute = local.tm_min;
}

void ClientMainWindowGame::OpenWebPanel(int page, const std::string& text) { OpenMainWindowWebPanel(page, text); }
