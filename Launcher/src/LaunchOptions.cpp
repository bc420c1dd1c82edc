#include "launcher/LaunchOptions.h"

#include <cstdlib>
#include <cstring>

#include "platform/PathResolver.h"
#include "platform/SecretArgs.h"

std::vector<std::string> SplitOptionWords(const std::vector<std::string>& args)
{
    std::string line;
    for (const auto& a : args) {
        if (!line.empty()) line.push_back(' ');
        line += a;
    }
    if (line.size() > kMaxParsedLine) line.resize(kMaxParsedLine);
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t start = line.find_first_not_of(" ,\t\n", pos);
        if (start == std::string::npos) break;
        size_t end = line.find_first_of(" ,\t\n", start);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions* out, bool restartOption)
{
    const auto words = SplitOptionWords(args);
    auto field = [](const std::string& v) { return v.substr(0, kMaxOptionValue); };
    auto number = [](const std::string& v) { return std::atoi(v.substr(0, 10).c_str()); };
    bool any = false;
    size_t i = 0;
    for (; i + 1 < words.size(); i += 2) {
        const std::string& key = words[i];
        const std::string& value = words[i + 1];
        any = true;
        if (platform::EqualsNoCase(key, "-i")) out->userId = field(value);
        else if (platform::EqualsNoCase(key, "-psw")) out->password = field(value);
        else if (platform::EqualsNoCase(key, "-a")) out->address = field(value);
        else if (platform::EqualsNoCase(key, "-p")) out->port = number(value);
        else if (platform::EqualsNoCase(key, "-u")) out->udpPort = number(value);
        else if (platform::EqualsNoCase(key, "-scr")) out->screenMode = platform::EqualsNoCase(value, "f") ? 1 : 0;
        else if (restartOption && platform::EqualsNoCase(key, "-r")) out->restart = true;
    }
    // The launcher appends "-r" as the last word of whatever line it got; after a line
    // of an odd number of words the pairs would take it as a value, so the last word
    // counts on its own.
    if (restartOption && !words.empty() && platform::EqualsNoCase(words.back(), "-r")) out->restart = true;
    return any;
}

std::vector<std::string> TakeArguments(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    platform::HideArgumentValues(argc, argv, {"-psw", "-rpsw"});
    // The launchers hand the password on to the client through the environment; the
    // block they started with stops showing it.
    platform::KeepEnvironmentSecretPrivate(platform::kPasswordVariable);
    return args;
}
