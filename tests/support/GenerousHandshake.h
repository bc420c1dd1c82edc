// The connect handshake's time-out while a test's server runs in the same process on
// a loaded machine: the server's thread may not run within the program's half second,
// which is not a server that does not answer. Generous while this lives, the
// program's own afterwards.
#pragma once

#include "EventWait.h"
#include "radedoziraze/KWSocket.h"

class GenerousHandshake {
public:
    GenerousHandshake() { kwframe::SetHandshakeTimeOutMs(kBoundMs); }
    ~GenerousHandshake() { kwframe::SetHandshakeTimeOutMs(kwframe::kHandshakeTimeOutMs); }
    GenerousHandshake(const GenerousHandshake&) = delete;
    GenerousHandshake& operator=(const GenerousHandshake&) = delete;

    // As long as the tests' other waits for their server.
    static constexpr DWORD kBoundMs = testwait::kEventWaitMs;
};
