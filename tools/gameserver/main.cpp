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
// "listening on ADDRESS:PORT" and serves until it is interrupted, terminated or hung up
// on (status 0) or can serve no longer (status 1); either way its last line, on
// standard error and standard output, says why it ended.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "gameserver/GameServer.h"

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: rhm-gameserver [--config FILE] [--listen ADDRESS] [--port N] [--registry DIR] "
                         "[--script FILE] [--state FILE]\n");
}

// The last word, on both streams: standard error for whoever watches, standard
// output for the log the server's lines are kept in.
void Ended(const std::string& why)
{
    std::fprintf(stderr, "rhm-gameserver: %s\n", why.c_str());
    std::printf("%s\n", why.c_str());
    std::fflush(stdout);
}

std::string SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
    }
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

    // A reader that went away must not end the server silently: writes to it fail instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Nor may anything unforeseen: it says so before the process aborts.
    std::set_terminate([] {
        std::fprintf(stderr, "rhm-gameserver: ended by an unexpected error\n");
        std::abort();
    });
    // Wait for the end signal on this thread; the server's threads never see it.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    gameserver::GameServer server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "rhm-gameserver: %s\n", server.StartError().c_str());
        return 1;
    }
    if (options.accounts.empty()) std::fprintf(stderr, "rhm-gameserver: no accounts configured; nobody can log on\n");
    std::printf("listening on %s:%u\n", server.Address().c_str(), server.Port());
    std::fflush(stdout);
    // A signal, or a look every quarter second whether the server can still serve.
    const timespec step{0, 250 * 1000 * 1000};
    for (;;) {
        const int signal = sigtimedwait(&stop, nullptr, &step);
        if (signal > 0) {
            server.Stop();
            Ended("stopped: asked to by " + SignalName(signal));
            return 0;
        }
        const std::string failure = server.Failure();
        if (!failure.empty()) {
            server.Stop();
            Ended("stopped: " + failure);
            return 1;
        }
    }
}
