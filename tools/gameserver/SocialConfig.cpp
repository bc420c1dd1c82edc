// The profile line: "profile <account> [role=T] [points=L,B,C,F] [lover=N] [friend=N]
// [ratio=F] [mate=T] [houses=T]" ('_' stands for a blank in texts).
#include <cstdio>

#include "CallHelpers.h"

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {
// Parses a whole decimal number; value is written only on success, so a refused text leaves the
// caller's field as it was.
bool Number(const std::string& text, LONG& value)
{
    int v = 0;
    char tail = 0;
    // The %c catches trailing text: "12" converts one item and passes, "12x" converts two and
    // fails, an empty text converts none and fails.
    if (std::sscanf(text.c_str(), "%d%c", &v, &tail) != 1) return false;
    value = v;
    return true;
}
} // namespace

bool ReadProfileConfigLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    if (words.size() < 2) {
        error = "profile <account> [role=T] [points=L,B,C,F] [lover=N] [friend=N] [ratio=F] [mate=T] [houses=T]";
        return false;
    }
    // Built in a local and appended only after all words were read, so a bad option leaves options
    // unchanged.
    ProfileSeed p;
    p.account = words[1];
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Splits at the first '=', so a text value may itself contain one.
        const size_t eq = w.find('=');
        if (eq == std::string::npos) {
            error = "bad profile option " + w;
            return false;
        }
        const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        bool ok = true;
        if (key == "role") p.role = ConfigText(value);
        else if (key == "mate") p.mate = ConfigText(value);
        else if (key == "houses") p.houses = ConfigText(value);
        else if (key == "lover") ok = Number(value, p.lover);
        else if (key == "friend") ok = Number(value, p.friends);
        else if (key == "ratio") ok = std::sscanf(value.c_str(), "%f", &p.ratio) == 1;
        else if (key == "points") {
            int v[4] = {};
            char tail = 0;
            // Exactly four numbers pass: "1,2,3" converts three and "1,2,3,4x" five, and both are
            // refused.
            ok = std::sscanf(value.c_str(), "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &tail) == 4;
            for (size_t k = 0; k < 4; ++k) p.flowers[k] = v[k];
        } else ok = false;
        if (!ok) {
            error = "bad profile option " + w;
            return false;
        }
    }
    options.profiles.push_back(p);
    return true;
}

} // namespace gameserver
