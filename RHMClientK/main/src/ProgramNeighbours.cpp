#include "ProgramNeighbours.h"

#include "app/GameContext.h"
#include "app/GameWindow.h"
#include "app/YStream.h"
#include "objects/CameraControl.h"
#include "platform/Notice.h"
#include "platform/ShellOpen.h"
#include "platform/Trace.h"
#include "radedoziraze/KWDebug.h"
#include "scene/World.h"

// A box whether or not the in-game interface exists: the chat window's line for this
// notice is not wired yet.
void CProgramNeighbours::ShowChatNotice(const char* text) { MessageBoxA(nullptr, text, "", MB_OK); }

void CProgramNeighbours::ShowSystemNotice(const char* text) { ::ShowSystemNotice(text); }

rhmnet::WorldPlace CProgramNeighbours::CurrentPlace()
{
    rhmnet::WorldPlace place;
    if (const CYWorld* world = g_loadedWorld) {
        place.inWorld = true;
        place.worldNumber = world->worldNumber;
        place.placeCode = world->placeCode;
    }
    return place;
}

// The party dialog keeps no text of its own beside its party: nothing to clear.
void CProgramNeighbours::ClearPartyText() {}

// The world's trace entry, which has no effect.
void CProgramNeighbours::DebugTrace(const char* text) { ::DebugTrace("%s", text ? text : ""); }

// The game window's own handler, which does nothing.
void CProgramNeighbours::OnServerNotResponding() { ::OnServerNotResponding(); }

bool CProgramNeighbours::IsGameActive() { return g_gameWindow.gameActive; }

void CProgramNeighbours::ShowStatus(const char* text) { m_status.Show(text ? text : ""); }
void CProgramNeighbours::HideStatus() { m_status.Hide(); }

bool CProgramNeighbours::OpenWebPage(const char* url) { return platform::OpenWebAddress(url); }
bool CProgramNeighbours::WebPagePending() { return platform::WebOpenerRunning(); }

// The core's lines go to the debug monitor under the log-on source, and to the
// developer's trace as well.
void CProgramNeighbours::Trace(const char* text)
{
    dbgMon.Printf("Client Logon", "%s", text ? text : "");
    platform::Trace("[Client Logon] %s\n", text ? text : "");
}
