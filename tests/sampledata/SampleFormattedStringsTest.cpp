// Every language text the client fills with values, filled by the real formatter from
// the sample's table with values of the kinds its caller passes: each directive takes a
// value of its own kind, no value is left over and nothing that looks like a directive
// stays in what a player reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ClientStringScan.h"
#include "SampleStrings.h"
#include "app/UiFormat.h"

namespace {

// One caller's values, of the kinds it passes (a count as an integer, a remaining life
// as a real, a name as text).
struct Filled {
    int number;
    const char* caller;
    std::vector<UiArg> values;
};

// Texts read through a variable (a text number handed in by the caller, a struct's
// field) are listed under each number that reaches them.
const std::vector<Filled>& FilledTexts()
{
    using I = std::int64_t;
    static const std::vector<Filled> kFilled = {
        // Shop and item rows.
        {28, "shop: bought", {"Red shirt"}},
        {43, "item row and item box: price, gold", {I{1200}}},
        {318, "item row: days of life left", {10.0}},
        {1049, "shop: buy question", {"Red shirt", I{1200}}},
        {288, "shop dialog: count", {I{3}}},
        {289, "shop dialog: price", {I{1200}}},
        // Inventory, trade and storage.
        {51, "inventory: present question", {"Mira", "Red shirt"}},
        {55, "inventory and fish box: sale question", {I{300}}},
        {1053, "inventory and fish box: sale question at a rate", {I{300}, I{50}}},
        {67, "inventory: present given", {"Mira"}},
        {68, "inventory: present refused", {"Mira"}},
        {69, "inventory: present not possible", {"Mira"}},
        {1370, "inventory: item used up", {"Red shirt"}},
        {79, "inventory: item received", {"Mira", "Red shirt"}},
        {81, "inventory: item received, one kind", {"Mira", "Red shirt"}},
        {82, "trade: asked to trade", {"Mira"}},
        {84, "trade: refused", {"Mira"}},
        {211, "trade: gold amount question", {I{500}}},
        {336, "trade window: side heading", {"Mira"}},
        {343, "trade window: partner agreed", {"Mira"}},
        {742, "trade window: gold", {I{500}}},
        {744, "trade window: second count", {0}},
        // Item union and repair.
        {1018, "item union: caption", {"Mira"}},
        {1022, "repair: caption", {"Mira"}},
        {1027, "repair: cost question", {I{250}}},
        {1031, "item union: made", {"Red shirt"}},
        // Main window, scene and notices.
        {103, "options: refused", {2}},
        {295, "knock on the door", {"Mira"}},
        {314, "fishing state (debug)", {0.5F, 0.25F, 1.0F}},
        {315, "fishing state (debug)", {0.5F, 0.25F}},
        {1010, "fishing state (debug)", {"Carp", 0.5F, 2, 1}},
        {317, "room owner", {"Mira"}},
        {251, "location refused", {"Mira"}},
        {1397, "fishing result of another", {"Mira", "a carp"}},
        {1410, "own fishing result", {"a carp"}},
        {324, "arrival notice", {"Mira"}},
        {330, "visitor left", {"Mira"}},
        {682, "waiting at a portal", {}},
        {683, "present balloon", {I{100}}},
        {664, "chat icon labels", {1, 2}},
        // Social boxes.
        {205, "log-on box: visitors", {12}},
        {206, "log-on box: visitors in total", {12}},
        {207, "log-on box: count", {I{5}}},
        {208, "log-on box: afternoon clock", {3}},
        {209, "log-on box: morning clock", {26, 12, 17, 9, 30}},
        {44, "location asked", {"Mira"}},
        {113, "jail box heading", {"Mira"}},
        {114, "jail box confirmation", {"Mira", 3, 12}},
        {249, "jail box hours", {"12"}},
        {250, "jail box days", {"3"}},
        {753, "profile title", {"Mira"}},
        {1059, "profile: invitation refused", {"Mira"}},
        {1040, "skill box: amount given; fish box: gold kept", {100}},
        {1044, "fish box: gold kept at a rate", {100, 50LL}},
        {1039, "fish box: gold from a sale", {100, 40}},
        {1043, "fish box: gold from a sale at a rate", {100, 50LL, 40}},
        {473, "fish box: sale at the end", {I{300}}},
        {1057, "fish box: sale at the end at a rate", {150LL, I{50}}},
        {479, "fish log: count", {4}},
        // Estate.
        {509, "estate box: kind", {"Small room"}},
        {514, "estate box: kind description", {"Room", 10000, 20, "Small room"}},
        {693, "estate box: price", {10000}},
        {736, "taxi text", {5, 5}},
        // Chat and phone.
        {284, "phone: friend logged on", {"Mira"}},
        {951, "phone: talk title", {"Mira"}},
        {1071, "level tip: name and level", {"Mira", 12}},
        // Hobbies.
        {942, "tarot: reading seen", {"Mira"}},
        {943, "tarot: reading sent", {"Mira"}},
        {444, "flower box: tip", {"Rose", 3}},
        {453, "flower box: not given", {"Mira"}},
        {454, "flower box: given", {"Mira"}},
    };
    return kFilled;
}

TEST(SampleFormattedStrings, EveryTextTheClientFillsTakesItsValues)
{
    // What a reader would take for a directive left unfilled ("50% off" is a text).
    static const std::regex directive(R"(%[-+#0-9.*$]*(hh|h|ll|l)?[diuxXfFeEgGscpn])");
    for (const Filled& f : FilledTexts()) {
        const std::string text = sampledata::SampleUiString(f.number);
        const std::string shown = FormatUiText(text, f.values);
        EXPECT_TRUE(UiTextTakesValues(text, f.values))
            << "string " << f.number << " (" << f.caller << "): \"" << text << "\" does not take its values";
        EXPECT_FALSE(std::regex_search(shown, directive))
            << "string " << f.number << " (" << f.caller << ") shows \"" << shown << "\"";
    }
}

TEST(SampleFormattedStrings, TheTableHoldsEveryNumberTheCodeFills)
{
    std::set<int> listed;
    for (const Filled& f : FilledTexts()) listed.insert(f.number);
    const std::map<int, std::string> formatted = clientscan::FormattedNumbers();
    // The collector itself works: numbers known to be filled by their callers.
    for (int known : {318, 43, 742, 1410})
        EXPECT_TRUE(formatted.count(known)) << "the collector missed string " << known;
    for (const auto& [number, path] : formatted)
        EXPECT_TRUE(listed.count(number)) << "string " << number << " filled in " << path << " is not in the table";
}

} // namespace
