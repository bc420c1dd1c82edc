// Every language string the client's code asks for is in the sample's tables, so no
// "Text <number>" stand-in reaches the screen. The numbers are collected from the code
// itself: the arguments of its string calls, as numbers or as named constants (and the
// constant arrays they index).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SampleStrings.h"

namespace {

struct Source {
    std::string path;
    std::string text;
};

std::vector<Source> ClientSources()
{
    std::vector<Source> out;
    for (const char* folder : {"RHMClientK", "toolkit"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(RHM_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out.push_back({entry.path().string(), text.str()});
        }
    return out;
}

std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> out;
    // String numbers are below 32768; longer digit runs are other values.
    static const std::regex number(R"(\b\d{1,5}\b)");
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
        out.push_back(std::stoi(it->str()));
    return out;
}

// Named constants: "kName = 12", "kName{12}", "kName[] = {1, 2, 3}" (the last may span
// lines). Lines are matched one by one: the library's matcher recurses per character.
using ConstantMap = std::map<std::string, std::vector<int>>;
ConstantMap Constants(const std::vector<Source>& sources)
{
    ConstantMap out;
    static const std::regex single(R"(\b(k[A-Z]\w*)\s*(?:=\s*|\{)(\d+)\b)");
    static const std::regex array(R"(\b(k[A-Z]\w*)\s*(?:\[[^\]]*\])+\s*=\s*\{)");
    for (const Source& s : sources) {
        std::size_t at = 0;
        while (at < s.text.size()) {
            const std::size_t eol = std::min(s.text.find('\n', at), s.text.size());
            const std::string line = s.text.substr(at, eol - at);
            for (std::sregex_iterator it(line.begin(), line.end(), single), end; it != end; ++it)
                if ((*it)[2].length() <= 5) out[(*it)[1].str()].push_back(std::stoi((*it)[2].str()));
            std::smatch m;
            if (std::regex_search(line, m, array)) {
                const std::size_t open = at + static_cast<std::size_t>(m.position(0) + m.length(0));
                const std::size_t close = s.text.find("};", open);
                if (close != std::string::npos)
                    for (int n : Numbers(s.text.substr(open, close - open))) out[m[1].str()].push_back(n);
            }
            at = eol + 1;
        }
    }
    return out;
}

// The argument text of each call of a string function: the bytes between its
// parentheses, nesting counted.
std::vector<std::pair<std::string, bool>> CallArguments(const std::string& text)
{
    std::vector<std::pair<std::string, bool>> out;
    for (const char* function : {"GetUiString(", "UiString(", "FormatUiString(", "LoadResString("}) {
        const std::string f = function;
        for (std::size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + 1)) {
            const bool wordStart =
                at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
            if (!wordStart) continue;
            std::size_t end = at + f.size();
            int depth = 1;
            while (end < text.size() && depth > 0) {
                if (text[end] == '(') ++depth;
                if (text[end] == ')') --depth;
                ++end;
            }
            if (depth == 0)
                out.emplace_back(text.substr(at + f.size(), end - 1 - (at + f.size())), f == "FormatUiString(");
        }
    }
    return out;
}

// Each asked number with the file that asks for it.
std::map<int, std::string> AskedNumbers()
{
    const std::vector<Source> sources = ClientSources();
    // A name is looked up in its own file first: files reuse names (kTitleText) for
    // different numbers.
    const ConstantMap everywhere = Constants(sources);
    std::map<int, std::string> asked;
    static const std::regex name(R"(\bk[A-Z]\w*)");
    // A comparison inside the argument tests a value, not a string number.
    static const std::regex comparison(R"(\w+\s*[=!<>]=\s*\d+)");
    for (const Source& s : sources) {
        const ConstantMap own = Constants({s});
        for (auto [argument, formatted] : CallArguments(s.text)) {
            if (formatted) argument = argument.substr(0, argument.find(','));
            if (argument.find('"') != std::string::npos) continue; // a declaration or a text, not a number
            argument = std::regex_replace(argument, comparison, "");
            for (int n : Numbers(argument))
                if (n > 0) asked.emplace(n, s.path);
            for (std::sregex_iterator k(argument.begin(), argument.end(), name), kend; k != kend; ++k) {
                auto found = own.find(k->str());
                if (found == own.end()) found = everywhere.find(k->str());
                if (found == everywhere.end()) continue;
                for (int n : found->second)
                    if (n > 0) asked.emplace(n, s.path);
            }
        }
    }
    return asked;
}

bool Given(int number)
{
    for (auto table : sampledata::SampleStringTables())
        for (const sampledata::SampleString& s : table())
            if (s.number == number) return true;
    return false;
}

TEST(SampleStringCoverage, EveryNumberTheCodeAsksForIsGiven)
{
    const std::map<int, std::string> asked = AskedNumbers();
    // The collector itself works: a few numbers known to be asked by their callers.
    for (int known : {35, 87, 669, 675, 1069, 1071})
        EXPECT_TRUE(asked.count(known)) << "the collector missed string " << known;
    for (const auto& [number, path] : asked)
        EXPECT_TRUE(Given(number)) << "string " << number << " asked in " << path << " is missing";
}

// Runs the code indexes by arithmetic: every member of each run is given.
TEST(SampleStringCoverage, IndexedRunsAreGiven)
{
    struct Run {
        const char* what;
        int first, count, stride;
    };
    const Run runs[] = {
        {"level-up tip text per level 1..98", 1072, 98, 1}, {"level-up tip detail, first body", 1171, 98, 1},
        {"level-up tip detail, second body", 1270, 98, 1},  {"card headings and readings, three per card", 808, 66, 1},
        {"card readings, two per card", 764, 44, 1},        {"card readings, one per card", 874, 22, 1},
        {"card table captions and positions", 920, 16, 1},  {"fishing results by their bit", 1397, 14, 1},
    };
    for (const Run& r : runs)
        for (int i = 0; i < r.count; ++i) {
            const int n = r.first + i * r.stride;
            EXPECT_TRUE(Given(n)) << r.what << ": string " << n;
            EXPECT_NE(sampledata::SampleUiString(n).rfind("Text ", 0), 0u) << n;
        }
}

} // namespace
