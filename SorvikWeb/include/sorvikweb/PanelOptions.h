// The panel's command line: which board page, the parameter texts and the request a
// start carries (close, reload, minimise).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sorvikweb {

inline constexpr int kPageCount = 4;
inline constexpr std::size_t kWordBuffer = 72;   // one command-line word, with its terminator
inline constexpr std::size_t kParamBuffer = 100; // one parameter text, with its terminator
inline constexpr std::size_t kNpos = static_cast<std::size_t>(-1);

// The page names; each also names the page's shared record.
const char* PageName(int index); // nullptr outside 0..3

// Copies the word at pos (up to a blank or the end, cut to bufferSize - 1 bytes) into
// buffer, skips the blanks after it, and answers the position of the next word, or
// kNpos when nothing follows.
std::size_t NextWord(const std::string& line, std::size_t pos, char* buffer, std::size_t bufferSize);
// Writes the name of page 0..3 into buffer (at least 16 bytes); other indexes leave it.
void PageNameOfIndex(int index, char* buffer);
// The index of a page name, compared ignoring case; -1 when it is none.
int PageIndexOfName(const char* name);

struct PanelOptions {
    int pageIndex = -1;
    char pageName[16] = {};
    char params[4][kParamBuffer] = {{'0', '0'}, {'0', '0'}, {'0', '0'}, {'0', '0'}};
    bool same = false;
    bool close = false;
    bool minimise = false;
    bool alert = false; // never set by an option; a second start passes it on
};

enum class ParseResult { Go, EndNow };

// Reads the words of line into options. EndNow when the program must end at once
// ("+w" without a number, an unknown word before the last).
ParseResult ParseOptions(const std::string& line, PanelOptions& options);
// The program's arguments (without its name) joined by blanks, as one command line.
std::string CommandLineOf(int argc, const char* const* argv);

} // namespace sorvikweb
