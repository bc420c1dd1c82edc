// QV: the program the user starts. Applies the staged files of the last update
// and starts the launcher QVl with the same command line.
#include <filesystem>

#include "kickoff/KickoffApp.h"
#include "launcher/LaunchOptions.h"

int main(int argc, char** argv)
{
    const auto args = TakeArguments(argc, argv);
    std::error_code ec;
    const auto self = std::filesystem::canonical("/proc/self/exe", ec);
    CKickoffApp app;
    return app.InitInstance(ec ? std::filesystem::path() : self, args);
}
