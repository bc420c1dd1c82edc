// The main window's way to the game server. The program's client lives for the whole
// run, so the program installs its connection before the first window and takes it out
// after the last; there is no window without one. Whether the server still answers is
// the connection's own state: a call made once it has ended fails as an unanswered
// one, and each caller treats that as it treats any failed call. Tests install a
// recording connection whose calls go nowhere.
#pragma once

class CRHMClient;

class IServerConnection {
public:
    virtual ~IServerConnection() = default;
    // The client whose proxy makes the calls and whose stage holds this machine's id.
    virtual CRHMClient& Client() = 0;
};

// The installed connection's client; asked for before one was installed, it stops the
// program naming the seam (platform/Seam.h).
CRHMClient& ServerClient();
void SetServerConnection(IServerConnection* connection);
