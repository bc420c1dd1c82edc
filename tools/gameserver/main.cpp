// rhm-gameserver: the stand-in game server for the demo and the tests.
//
//   rhm-gameserver [--config FILE] [--listen ADDRESS] [--port N] [--registry DIR]
//                  [--script FILE] [--state FILE]
//
// The configuration file's lines are described in Config.cpp; --script reads more
// lines of the same language (normally "on ..." rules). The command-line options
// override the file. --state names the game state's database file (created and
// filled from the configuration at the first start; instances naming one file share
// it); without it the state lives in a temporary file for this run only. It prints
// "listening on ADDRESS:PORT" and serves until it is interrupted or terminated.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "gameserver/GameServer.h"

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: rhm-gameserver [--config FILE] [--listen ADDRESS] [--port N] [--registry DIR] "
                         "[--script FILE] [--state FILE]\n");
}

} // namespace

int main(int argc, char** argv)
{
    gameserver::Options options;
    std::string error;
    std::string listen, port, registry, state;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--config" || a == "--script") {
            if (!gameserver::ReadConfig(v, options, error)) {
                std::fprintf(stderr, "rhm-gameserver: %s\n", error.c_str());
                return 2;
            }
        } else if (a == "--listen") {
            listen = v;
        } else if (a == "--port") {
            port = v;
        } else if (a == "--state") {
            state = v;
        } else if (a == "--registry") {
            registry = v;
        } else {
            Usage();
            return 2;
        }
    }
    if (!listen.empty() && !gameserver::ReadConfigLine("listen " + listen, options, error)) return 2;
    if (!port.empty() && !gameserver::ReadConfigLine("port " + port, options, error)) {
        std::fprintf(stderr, "rhm-gameserver: %s\n", error.c_str());
        return 2;
    }
    if (!registry.empty()) options.registry = registry;
    if (!state.empty()) options.state = state;

    // Wait for the end signal on this thread; the server's threads never see it.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    gameserver::GameServer server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "rhm-gameserver: %s\n", server.StartError().c_str());
        return 1;
    }
    if (options.accounts.empty()) std::fprintf(stderr, "rhm-gameserver: no accounts configured; nobody can log on\n");
    std::printf("listening on %s:%u\n", server.Address().c_str(), server.Port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    server.Stop();
    return 0;
}
