// rhm-sampledata FOLDER [--server ADDRESS] [--port N] [--board URL] [--update-server DIR --update-url URL
//                [--launcher QVl] [--ca PEM]] [--server-config FILE]: writes a sample installation (and
//                its update server; and the stand-in server's lines that match its travel map).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SampleFiles.h"
#include "SampleInstall.h"
#include "UpdateServerData.h"

// Exit codes tell the caller how far the run got: 2 for a bad command line, given before anything
// is written; 1 when a write fails; 0 when every requested part is done. The installation goes
// first, because the update server's folder is made from an installation already on disk.
int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(
            stderr,
            "usage: %s FOLDER [--server ADDRESS] [--port N] [--board URL] [--update-server DIR --update-url URL "
            "[--launcher QVl] [--ca PEM]] [--server-config FILE]\n",
            argv[0]);
        return 2;
    }
    sampledata::Options options;
    sampledata::UpdateServerOptions update; // --update-server DIR --update-url URL [--launcher QVl] [--ca PEM]
    std::string serverConfig;               // --server-config FILE
    // argv[1] is the folder, so options start at 2 and are read as name and value pairs; a
    // repeated option keeps its last value.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--server") == 0) {
            options.serverAddress = argv[i + 1];
        } else if (std::strcmp(argv[i], "--board") == 0) {
            options.boardAddress = argv[i + 1];
        } else if (std::strcmp(argv[i], "--port") == 0) {
            char* end = nullptr;
            const long port = std::strtol(argv[i + 1], &end, 10);
            // The whole value must be a number: "80x" leaves end at the x and is refused. An empty
            // value parses as 0 and fails the lower bound, and a number too big for long is
            // clamped by strtol and fails the upper one.
            if (!end || *end || port <= 0 || port > 65535) {
                std::fprintf(stderr, "rhm-sampledata: bad port '%s'\n", argv[i + 1]);
                return 2;
            }
            options.serverPort = static_cast<int>(port);
        } else if (std::strcmp(argv[i], "--update-server") == 0) {
            update.server = argv[i + 1];
        } else if (std::strcmp(argv[i], "--update-url") == 0) {
            update.url = argv[i + 1];
        } else if (std::strcmp(argv[i], "--launcher") == 0) {
            update.launcher = argv[i + 1];
        } else if (std::strcmp(argv[i], "--ca") == 0) {
            update.caFile = argv[i + 1];
        } else if (std::strcmp(argv[i], "--server-config") == 0) {
            serverConfig = argv[i + 1];
        } else {
            std::fprintf(stderr, "rhm-sampledata: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    std::string error;
    if (!sampledata::WriteInstallation(argv[1], options, &error)) {
        std::fprintf(stderr, "rhm-sampledata: %s\n", error.c_str());
        return 1;
    }
    update.installation = argv[1];
    // An empty folder path means the option was not given, so the step is skipped.
    if (!update.server.empty() && !sampledata::WriteUpdateServer(update, &error)) {
        std::fprintf(stderr, "rhm-sampledata: %s\n", error.c_str());
        return 1;
    }
    if (!serverConfig.empty() && !sampledata::WriteBytes(serverConfig, sampledata::ServerConfig(), &error)) {
        std::fprintf(stderr, "rhm-sampledata: %s\n", error.c_str());
        return 1;
    }
    std::printf("sample installation written to %s\n", argv[1]);
    return 0;
}
