// A sample installation: the files a client needs to start, made from the formats
// (nothing is copied from anywhere). Used by the demo and the end-to-end tests.
#pragma once

#include <filesystem>
#include <string>

#include "SampleStrings.h"

namespace sampledata {

struct Options {
    std::string serverAddress = "127.0.0.1";
    int serverPort = 7001;
    std::string boardAddress = "http://127.0.0.1:8300"; // the web panel's board server
};

// Writes the installation into folder (created when missing). Returns false with a
// reason in *error when a file cannot be written.
bool WriteInstallation(const std::filesystem::path& folder, const Options& options, std::string* error);

// The stand-in server's lines that go with the installation: its places and rooms, the
// shops, the other accounts with their looks and things.
std::string ServerConfig();

} // namespace sampledata
