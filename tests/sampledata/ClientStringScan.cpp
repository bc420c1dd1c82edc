#include "ClientStringScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

namespace clientscan {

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
            // Comment lines are left out: they name numbers as examples.
            std::ifstream in(entry.path(), std::ios::binary);
            std::string code, line;
            while (std::getline(in, line)) {
                const std::size_t first = line.find_first_not_of(" \t");
                if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
                code += line;
                code += '\n';
            }
            out.push_back({entry.path().string(), code});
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

// The argument text of each call of `function` (its name and the opening parenthesis):
// the bytes between its parentheses, nesting counted.
std::vector<std::string> CallArguments(const std::string& text, const std::string& function)
{
    std::vector<std::string> out;
    for (std::size_t at = text.find(function); at != std::string::npos; at = text.find(function, at + 1)) {
        const bool wordStart =
            at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        if (!wordStart) continue;
        std::size_t end = at + function.size();
        int depth = 1;
        while (end < text.size() && depth > 0) {
            if (text[end] == '(') ++depth;
            if (text[end] == ')') --depth;
            ++end;
        }
        if (depth == 0) out.push_back(text.substr(at + function.size(), end - 1 - (at + function.size())));
    }
    return out;
}

// The argument up to its first comma outside parentheses.
std::string FirstArgument(const std::string& argument)
{
    int depth = 0;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] == '(') ++depth;
        if (argument[i] == ')') --depth;
        if (argument[i] == ',' && depth == 0) return argument.substr(0, i);
    }
    return argument;
}

// Reads string numbers out of calls' arguments: numbers as they stand and named
// constants, a name looked up in its own file first (files reuse names such as
// kTitleText for different numbers).
class Resolver {
public:
    Resolver() : m_sources(ClientSources()), m_everywhere(Constants(m_sources)) {}
    const std::vector<Source>& Sources() const { return m_sources; }

    void Add(const Source& s, std::string argument, std::map<int, std::string>& out) const
    {
        static const std::regex name(R"(\bk[A-Z]\w*)");
        // A comparison inside the argument tests a value, not a string number.
        static const std::regex comparison(R"(\w+\s*[=!<>]=\s*\d+)");
        if (argument.find('"') != std::string::npos) return; // a declaration or a text, not a number
        argument = std::regex_replace(argument, comparison, "");
        for (int n : Numbers(argument))
            if (n > 0) out.emplace(n, s.path);
        const ConstantMap& own = Own(s);
        for (std::sregex_iterator k(argument.begin(), argument.end(), name), kend; k != kend; ++k) {
            auto found = own.find(k->str());
            if (found == own.end()) found = m_everywhere.find(k->str());
            if (found == m_everywhere.end()) continue;
            for (int n : found->second)
                if (n > 0) out.emplace(n, s.path);
        }
    }

private:
    const ConstantMap& Own(const Source& s) const
    {
        auto found = m_own.find(s.path);
        if (found == m_own.end()) found = m_own.emplace(s.path, Constants({s})).first;
        return found->second;
    }

    std::vector<Source> m_sources;
    ConstantMap m_everywhere;
    mutable std::map<std::string, ConstantMap> m_own;
};

} // namespace

std::map<int, std::string> AskedNumbers()
{
    const Resolver resolver;
    std::map<int, std::string> asked;
    for (const Source& s : resolver.Sources()) {
        for (const char* function : {"GetUiString(", "UiString(", "LoadResString("})
            for (const std::string& argument : CallArguments(s.text, function)) resolver.Add(s, argument, asked);
        for (const char* function : {"FormatUiString(", "FormatUiStringOrValues("})
            for (const std::string& argument : CallArguments(s.text, function))
                resolver.Add(s, FirstArgument(argument), asked);
    }
    return asked;
}

std::map<int, std::string> FormattedNumbers()
{
    const Resolver resolver;
    std::map<int, std::string> formatted;
    for (const Source& s : resolver.Sources()) {
        for (const char* function : {"FormatUiString(", "FormatUiStringOrValues("})
            for (const std::string& argument : CallArguments(s.text, function))
                resolver.Add(s, FirstArgument(argument), formatted);
        // A text fetched by number and filled in place: FormatUiText(GetUiString(n), ...).
        for (const char* function : {"FormatUiText(", "FormatUiTextOrValues("})
            for (const std::string& argument : CallArguments(s.text, function)) {
                const std::string first = FirstArgument(argument);
                for (const char* fetch : {"GetUiString(", "UiString("})
                    for (const std::string& inner : CallArguments(first, fetch)) resolver.Add(s, inner, formatted);
            }
    }
    return formatted;
}

} // namespace clientscan
