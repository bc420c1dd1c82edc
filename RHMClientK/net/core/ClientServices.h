// What the client core needs of the client's other parts: notices, the current
// world, the party and hand-phone dialogs, the debug monitor, the shell's web-page
// opener and its server address. The shell installs the real implementation when
// it builds those parts; until then (and in tests) the defaults below stand in.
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
    virtual void ShowChatNotice(const char* text);
    // A system notice when the in-game interface exists, else a box.
    virtual void ShowSystemNotice(const char* text);
    // The world the game context holds; no world by default.
    virtual WorldPlace CurrentPlace() { return {}; }
    // The party dialog's current text is cleared after a server change.
    virtual void ClearPartyText() {}
    // The hand phone reloads its friend groups (after a server change, first warp).
    virtual void ReloadHandPhone() {}
    // The world's debug trace line ("%d\t\t\tWarpInto[%d]%s").
    virtual void DebugTrace(const char* text) { (void)text; }
    // Called every 2 s while the window is active and the server does not respond.
    virtual void OnServerNotResponding() {}
    virtual bool IsGameActive() { return true; }
    // The shell's current server address, refreshed after every warp call.
    virtual void SetServerAddress(const CString& host, unsigned port);
    // Opens a web address in the user's browser (http and https only).
    virtual bool OpenWebPage(const char* url);
    // True while a page opened earlier is still being handed to the browser.
    virtual bool WebPagePending();
    // A line for the debug monitor under the source name "Client Logon". The texts
    // never carry the log-on record or the password.
    virtual void Trace(const char* text);
    // The shut-down status box (string 117) and its end.
    virtual void ShowStatus(const char* text) { (void)text; }
    virtual void HideStatus() {}

    CString serverAddress;
    unsigned serverPort = 0;
};

// The trace switch (RHM_CLIENT_TRACE set): the developer's lines on standard error,
// read once.
bool ClientTraceOn();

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
