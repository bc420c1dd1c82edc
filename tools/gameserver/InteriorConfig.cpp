// The configuration line of re-dressing prices.
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {
// Reads a number within low and high. The limit of 12 characters keeps the value well inside 64
// bits, and a lone minus sign passes the character test but makes stoll throw, which counts as a
// refusal.
bool Number(const std::string& text, std::int64_t& out, std::int64_t low, std::int64_t high)
{
    if (text.empty() || text.size() > 12 || text.find_first_not_of("-0123456789") != std::string::npos) return false;
    try {
        out = std::stoll(text);
    } catch (const std::exception&) {
        return false;
    }
    return out >= low && out <= high;
}
} // namespace

// Reads the template from words[1] and name=value options in any order from there on. For example,
// "interior-price 120 variant=3 price=500" gives template 120, part -1, item 3 and price 500.
bool ReadInteriorPriceLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    InteriorPriceSeed seed;
    std::int64_t templ = 0;
    if (words.size() < 4 || !Number(words[1], templ, 0, 0xFFFFFFFFll)) {
        error = "interior-price needs a template";
        return false;
    }
    seed.templateId = static_cast<DWORD>(templ);
    bool part = false, item = false, price = false;
    for (size_t i = 2; i < words.size(); ++i) {
        const size_t eq = words[i].find('=');
        // A word without an equals sign gets an empty value, which Number refuses, so it is
        // reported as a bad value.
        const std::string k = words[i].substr(0, eq), v = eq == std::string::npos ? "" : words[i].substr(eq + 1);
        std::int64_t n = 0;
        if (!Number(v, n, 0, 0x7FFFFFFF)) {
            error = "bad interior-price value: " + words[i];
            return false;
        }
        if (k == "part") seed.part = static_cast<LONG>(n), part = true;
        else if (k == "texture") seed.item = static_cast<LONG>(n), item = true;
        else if (k == "variant") seed.part = -1, seed.item = static_cast<LONG>(n), part = item = true;
        else if (k == "price") seed.price = n, price = true;
        else {
            error = "bad interior-price option: " + words[i];
            return false;
        }
    }
    if (!part || !item || !price) {
        error = "interior-price needs a part and texture (or a variant) and a price";
        return false;
    }
    // Reached only after every check, so a bad line adds nothing to the options.
    options.interiorPrices.push_back(seed);
    return true;
}

} // namespace gameserver
