// What the client core needs of the client's other parts: notices, the current
// world, the party and hand-phone dialogs, the debug monitor and the shell's web-page
// opener. The program installs its own (CProgramNeighbours) before the core runs;
// tests install the recording or the quiet one of tests/support. The server the core
// is connected to is the core's own (CRHMClient::ServerAddress).
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

class CInStage;
class CEOClientObject;

namespace rhmnet {

// The place the player is in, as the warp routines need it.
struct WorldPlace {
    bool inWorld = false;
    LONG worldNumber = 0; // below 9999: an outdoor world
    LONG placeCode = 0;   // the current place's integer code
};

class CClientNeighbours {
public:
    virtual ~CClientNeighbours() = default;

    // A line in the chat window when the in-game interface exists, else a box.
    virtual void ShowChatNotice(const char* text) = 0;
    // A system notice when the in-game interface exists, else a box.
    virtual void ShowSystemNotice(const char* text) = 0;
    // The world the game context holds.
    virtual WorldPlace CurrentPlace() = 0;
    // The party dialog's current text is cleared after a server change.
    virtual void ClearPartyText() = 0;
    // The hand phone reloads its friend groups (after a server change, first warp).
    virtual void ReloadHandPhone() = 0;
    // The world's debug trace line ("%d\t\t\tWarpInto[%d]%s").
    virtual void DebugTrace(const char* text) = 0;
    // Called every 2 s while the window is active and the server does not respond.
    virtual void OnServerNotResponding() = 0;
    virtual bool IsGameActive() = 0;
    // Opens a web address in the user's browser (http and https only).
    virtual bool OpenWebPage(const char* url) = 0;
    // True while a page opened earlier is still being handed to the browser.
    virtual bool WebPagePending() = 0;
    // A developer trace of the client core: the program sends it to the debug monitor
    // with the source name "Client Logon" (and to platform::Trace, which writes it to
    // standard error when RHM_TRACE is set). The texts never carry the log-on record
    // or the password.
    virtual void Trace(const char* text) = 0;
    // The shut-down status box (string 117) and its end.
    virtual void ShowStatus(const char* text) = 0;
    virtual void HideStatus() = 0;
};

// The stage's notices about mirrored objects, owned by the world; results ignored.
class IStageNotices {
public:
    virtual ~IStageNotices() = default;
    virtual void OnObjectCreated(SSMACHINEID sender, CEOClientObject* object) = 0;
    virtual void OnObjectDestroyed(SSMACHINEID sender, CEOClientObject* object) = 0;
    virtual void OnObjectMovedIn(CEOClientObject* object) = 0;
    virtual void OnObjectMovedOut(CEOClientObject* object) = 0;
};

} // namespace rhmnet
