/*
 * Turns the split words of a present line into the answer stored in the options, which stay
 * untouched when a word does not parse.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

bool ToLong(const std::string& text, LONG& out)
{
    // 2147483647 has ten digits, so the length cap keeps strtoll clear of overflow; the range
    // check below still turns away 2147483648.
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 0x7FFFFFFF) return false;
    out = static_cast<LONG>(v);
    return true;
}

} // namespace

// present <amount> [first=N]: every present box opened holds the amount.
bool ReadPresentLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    PresentAnswer a;
    a.ok = true;
    a.first = 1;
    if (words.size() < 2 || words.size() > 3 || !ToLong(words[1], a.amount)) {
        error = "present needs an amount";
        return false;
    }
    if (words.size() == 3) {
        // A bare "first=" leaves an empty string, which ToLong refuses.
        if (words[2].rfind("first=", 0) != 0 || !ToLong(words[2].substr(6), a.first)) {
            error = "bad present option";
            return false;
        }
    }
    options.present = a;
    return true;
}

} // namespace gameserver
