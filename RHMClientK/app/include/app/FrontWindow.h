// The front window phase between the log-on and the first world: the travel map in a
// toolkit top window, a loop that keeps the network alive and draws it, and the
// loader thread working beside it. Its result says whether the game goes on.
#pragma once

#include "app/GameWindow.h"

// What the front phase needs of the toolkit, the travel box and the game window.
class IFrontHost {
public:
    virtual ~IFrontHost() = default;
    // The toolkit's drawing and extra tables.
    virtual void InstallToolkitTables() = 0;
    // The toolkit application (its six colours) with the front window and its travel
    // box, initialised and created, with the default cursor and the keyboard focus.
    virtual void CreateFrontWindow() = 0;
    // The travel box: the user's stored place (queues a bridge command when allowed),
    // or one of its pages shown.
    virtual void WarpToStoredPlace() = 0;
    virtual void ShowTravelPage(const char* page) = 0;
    virtual bool PeekMessage(WindowMessage& msg) = 0;
    virtual void DispatchMessage(const WindowMessage& msg) = 0;
    // The toolkit drawn into the frame and the frame copied into the game window.
    virtual void Present() = 0;
    virtual void ShowMessage(const char* text) = 0;
    virtual void DeleteToolkitApp() = 0;
    // The status box of a stopping front phase.
    virtual void ShowStatus(const char* text) = 0;
    virtual void HideStatus() = 0;
    virtual void DeleteFont() = 0;
};

// True to go on into the game; false after the scene has been shut down and the font
// deleted. With the start warp queued the loop does not run.
bool ClientMain(IGameCore& core, IFrontHost& host, bool startWarpQueued);

// The account word of the kept log-on record that sends the user straight to the
// stored place (1 or 2).
bool GoesToStoredPlace(LONG accountWord);

// The game window's life once the window exists, in order: the renderer, the start
// warp ("-auto"), the front window, the end of the loading, the first bridge run and
// the game loop, then the game's shut-down once.
#include <functional>

#include "app/ClientApp.h"
#include "app/StartWarp.h"

enum class SessionEnd {
    badPlaceType,   // "-auto" with a place type outside 0..4: before the front window
    frontQuit,      // the user quit in the front window (the scene is released)
    loaderFailed,   // the world data could not be loaded (its text was shown)
    firstRunFailed, // the first move failed: disconnected, string 11 shown
    loopEnded,
};
// `startWarp` runs only when the command line asked for it.
SessionEnd RunGameSession(IClientCore& core, IGameHost& host, IFrontHost& front,
                          const std::function<StartWarp()>& startWarp);
