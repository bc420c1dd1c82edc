// Runs the scripted loopback server with its default behaviour (handshake and the
// start-up call, then it keeps each connection open until the client leaves) and
// prints the port it listens on.
#include <cstdio>
#include <vector>

#include "scriptserver/ScriptServer.h"

int main()
{
    scriptserver::ScriptServer server;
    server.SetScript([](scriptserver::Connection& c) {
        std::vector<BYTE> body;
        while (c.ReadFrame(body, INFINITE)) {}
    });
    if (!server.Start()) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u\n", server.Port());
    std::fflush(stdout);
    std::getchar();
    server.Stop();
    return 0;
}
