/*
 * Turns the command line into panel options. CommandLineOf joins the arguments into one line,
 * ParseOptions walks it word by word through NextWord, and the page index is worked out last from
 * the page name.
 */
#include "sorvikweb/PanelOptions.h"

#include <cstdint>
#include <cstring>

#include "platform/ByteText.h"

namespace sorvikweb {
namespace {

constexpr const char* kPageNames[kPageCount] = {"[Town Board]", "[Ambrel]", "[Help]", "[Board]"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The number of the word's leading digits (an optional sign first), kept within 32 bits.
int LeadingNumber(const char* word)
{
    std::int64_t value = 0;
    bool negative = false;
    if (*word == '-' || *word == '+') negative = *word++ == '-';
    while (*word >= '0' && *word <= '9') {
        value = value * 10 + (*word++ - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the word is.
        // -2147483648 also leaves here, with the right result.
        if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

const char* PageName(int index) { return index >= 0 && index < kPageCount ? kPageNames[index] : nullptr; }

std::size_t NextWord(const std::string& line, std::size_t pos, char* buffer, std::size_t bufferSize)
{
    std::size_t n = 0;
    while (pos < line.size() && !IsBlank(line[pos])) {
        // A word too long for the buffer is cut, but pos still passes all of it: with 4 bytes,
        // "+same" is stored as "+sa".
        if (n + 1 < bufferSize) buffer[n++] = line[pos];
        ++pos;
    }
    if (bufferSize > 0) buffer[n] = '\0';
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // kNpos tells the caller that the word just read was the last one.
    return pos < line.size() ? pos : kNpos;
}

void PageNameOfIndex(int index, char* buffer)
{
    // The buffer must hold the longest name and its zero byte, 13 bytes for "[Town Board]". An
    // unknown index leaves it as it was.
    if (const char* name = PageName(index)) std::strcpy(buffer, name);
}

int PageIndexOfName(const char* name)
{
    for (int i = 0; i < kPageCount; ++i)
        if (platform::EqualsNoCase(name, kPageNames[i])) return i;
    return -1;
}

ParseResult ParseOptions(const std::string& line, PanelOptions& options)
{
    std::size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size()) pos = kNpos;
    char word[kWordBuffer];
    while (pos != kNpos) {
        pos = NextWord(line, pos, word, sizeof word);
        if (platform::EqualsNoCase(word, "+same")) {
            options.same = true;
        } else if (platform::EqualsNoCase(word, "+w")) {
            // A missing page number ends the start, whereas a missing value after +a0 to +a3 just
            // stops the parsing.
            if (pos == kNpos) return ParseResult::EndNow;
            char number[kWordBuffer];
            pos = NextWord(line, pos, number, sizeof number);
            if (number[0] == '\0') return ParseResult::EndNow;
            PageNameOfIndex(LeadingNumber(number), options.pageName);
        } else if (platform::EqualsNoCaseUpTo(word, "+a", 2) && word[2] >= '0' && word[2] <= '3' && word[3] == '\0') {
            if (pos == kNpos) break;
            pos = NextWord(line, pos, options.params[word[2] - '0'], kParamBuffer);
        } else if (platform::EqualsNoCase(word, "+e")) {
            options.close = true;
        } else if (platform::EqualsNoCase(word, "+mini")) {
            options.minimise = true;
        } else {
            // An unknown word is tolerated only at the end of the line; with more words behind it,
            // it ends the start.
            if (pos == kNpos) break;
            return ParseResult::EndNow;
        }
    }
    // Looked up from the name, so a name already in the options counts when +w is absent or out of
    // range. An unknown name gives -1.
    options.pageIndex = PageIndexOfName(options.pageName);
    return ParseResult::Go;
}

std::string CommandLineOf(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        // Quoting is lost here: an argument with blanks inside becomes several words when parsed.
        line += argv[i];
    }
    return line;
}

} // namespace sorvikweb
