// The inventory's configuration lines: what the server knows of item templates and
// which two combine into a third.
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

// Passes the largest 32-bit value as the limit, so the cast to DWORD loses nothing: 4294967295
// still fits, one more would not. On failure out is left untouched.
bool Template(const std::string& text, DWORD& out)
{
    std::int64_t v = 0;
    if (!ReadWholeNumber(text, v, 0xFFFFFFFFll)) return false;
    out = static_cast<DWORD>(v);
    return true;
}

} // namespace

// Must name the same verbs as ReadInventoryConfigLine handles; a verb added to one needs adding to
// the other.
bool IsInventoryConfigVerb(const std::string& verb) { return verb == "price" || verb == "recipe"; }

// Reads one price or recipe line. For example, "price 500 100 30 bound food=7" gives template 500,
// price 100, a life of 30 days, the bound mark and food result 7.
bool ReadInventoryConfigLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    if (words.size() >= 4 && words[0] == "price") {
        PriceSeed p;
        if (!Template(words[1], p.templateId) || !ReadWholeNumber(words[2], p.price, 0x7FFFFFFF) ||
            !ReadWholeNumber(words[3], p.lifeDays, 100000)) {
            error = "price needs a template, a price and a life in days";
            return false;
        }
        for (size_t i = 4; i < words.size(); ++i) {
            std::int64_t food = 0;
            if (words[i] == "unsellable") p.unsellable = true;
            else if (words[i] == "bound") p.bound = true;
            else if (words[i].rfind("food=", 0) == 0 && ReadWholeNumber(words[i].substr(5), food, 0xFFFF))
                p.foodResult = static_cast<DWORD>(food);
            else {
                error = "bad price option " + words[i];
                return false;
            }
        }
        options.prices.push_back(p);
        return true;
    }
    if (words.size() >= 4 && words.size() <= 5 && words[0] == "recipe") {
        RecipeSeed r;
        if (!Template(words[1], r.first) || !Template(words[2], r.second) || !Template(words[3], r.result)) {
            error = "recipe needs three templates";
            return false;
        }
        if (words.size() == 5) {
            // The second test refuses a bare "kind=", which is exactly five characters long and
            // carries no value.
            if (words[4].rfind("kind=", 0) != 0 || words[4].size() == 5) {
                error = "bad recipe option " + words[4];
                return false;
            }
            r.resultKind = words[4].substr(5);
        }
        options.recipes.push_back(r);
        return true;
    }
    // Reached when the word count does not suit the verb, such as a price with three words or a
    // recipe with six.
    error = "price needs a template, a price and a life; recipe three templates";
    return false;
}

} // namespace gameserver
