// The shops' configuration line: a good a place's merchants sell.
#include <cmath>
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

// The whole text must be one finite number: "1.5" passes, "1.5x" fails because stod uses only 3 of
// its 4 characters, and "inf" fails the isfinite test. stod throws on empty or out-of-range text,
// which also counts as a failure.
bool Real(const std::string& text, double& out)
{
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// Takes the place and template from fixed positions, then key=value words in any order, where a
// repeated key overwrites the earlier value. The good is added to options only after each word has
// passed, so a failed line leaves options unchanged and sets error.
bool ReadShopConfigLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    ShopSeed s;
    std::int64_t templ = 0;
    if (words.size() < 3 || words[1].empty() || !ReadWholeNumber(words[2], templ, 0xFFFFFFFFll)) {
        error = "shop needs a place and a template";
        return false;
    }
    s.place = words[1];
    s.templateId = static_cast<DWORD>(templ);
    for (size_t i = 3; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Stays false when no key matches, so an unknown word is rejected like a bad value.
        bool ok = false;
        if (w.rfind("code=", 0) == 0) {
            s.code = w.substr(5);
            ok = s.code.size() <= 8;
        } else if (w.rfind("count=", 0) == 0) {
            ok = ReadWholeNumber(w.substr(6), s.count, 0x7FFFFFFF);
        } else if (w.rfind("price=", 0) == 0) {
            ok = ReadWholeNumber(w.substr(6), s.price, 0x7FFFFFFF);
        } else if (w.rfind("durability=", 0) == 0) {
            ok = Real(w.substr(11), s.durability);
        } else if (w.rfind("level=", 0) == 0) {
            ok = ReadWholeNumber(w.substr(6), s.level, 0x7FFFFFFF);
        } else if (w.rfind("set=", 0) == 0) {
            std::int64_t set = 0;
            ok = ReadWholeNumber(w.substr(4), set, 0xFFFFFFFFll);
            s.setId = static_cast<DWORD>(set);
        } else if (w.rfind("flower=", 0) == 0) {
            // Flower kinds are signed bytes.
            const std::string v = w.substr(7);
            const bool negative = !v.empty() && v[0] == '-';
            // The size is read without its sign, because the two ends of the range differ: "-128"
            // reads as 128 and passes, while "128" fails the limit of 127.
            ok = ReadWholeNumber(negative ? v.substr(1) : v, s.flower, 128) && (negative || s.flower <= 127);
            if (negative) s.flower = -s.flower;
        }
        if (!ok) {
            error = "bad shop option " + w;
            return false;
        }
    }
    options.shopGoods.push_back(s);
    return true;
}

} // namespace gameserver
