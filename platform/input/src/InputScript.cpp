/*
 * Plays a growing text file into SDL's event queue, one line per call of Poll. Poll appends new
 * bytes to m_pending, cuts off the first complete line and either passes it to the program as a
 * request or gives it to Push, which turns it into SDL events. A request sets m_holding, and Poll
 * then neither reads nor takes lines until FrameKept or Resume clears it.
 */
#include "platform/input/InputScript.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace platform::input {
namespace {

// A line longer than this is not a line of ours: it is dropped.
constexpr size_t kMaxLine = 4096;
constexpr int kMaxCoordinate = 1 << 15;
constexpr int kMaxWaitFrames = 100000;

// SDL_PushEvent returns 0 for an event dropped by a filter and a negative value on error; only the
// error counts as failure here.
bool PushEvent(SDL_Event& ev) { return SDL_PushEvent(&ev) >= 0; }

// "ctrl+shift" gives KMOD_LCTRL | KMOD_LSHIFT. An empty string never enters the loop and gives no
// modifiers and true; one unknown word refuses the whole list.
bool Modifiers(const std::string& words, Uint16& mods)
{
    mods = 0;
    std::stringstream in(words);
    std::string word;
    while (std::getline(in, word, '+')) {
        if (word == "ctrl") mods |= KMOD_LCTRL;
        else if (word == "shift") mods |= KMOD_LSHIFT;
        else if (word == "alt") mods |= KMOD_LALT;
        else return false;
    }
    return true;
}

} // namespace

InputScript::InputScript(std::filesystem::path file) : m_file(std::move(file)) {}

InputScript::~InputScript()
{
    if (m_fd >= 0) ::close(m_fd);
}

std::unique_ptr<InputScript> InputScript::FromEnvironment()
{
    const char* file = std::getenv("RHM_INPUT_SCRIPT");
    if (!file || !*file) return nullptr;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
    return std::make_unique<InputScript>(file);
}

bool InputScript::Push(const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "text") {
        std::string text;
        // Only the blanks before the text are skipped; those inside and at the end are typed.
        std::getline(in >> std::ws, text);
        for (char c : text) {
            SDL_Event ev{};
            ev.type = SDL_TEXTINPUT;
            ev.text.text[0] = c;
            if (!PushEvent(ev)) return false;
        }
        return !text.empty();
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        std::string name, modWords;
        in >> name;
        // For keydown and keyup modWords stays empty, so mods is 0 and the modifier loops below
        // push nothing.
        if (verb == "key") in >> modWords;
        // Names with a blank ("Left Alt") are written with '_'.
        for (char& c : name)
            if (c == '_') c = ' ';
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        Uint16 mods = 0;
        if (key == SDLK_UNKNOWN || !Modifiers(modWords, mods)) return false;
        auto push = [](Uint32 type, SDL_Keycode sym, Uint16 modState) {
            SDL_Event ev{};
            ev.type = type;
            ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.sym = sym;
            ev.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
            ev.key.keysym.mod = modState;
            return PushEvent(ev);
        };
        // The modifiers go down before the key and come up after it, each with the
        // state it leaves, as a keyboard sends them.
        const std::pair<Uint16, SDL_Keycode> modifierKeys[] = {
            {KMOD_LCTRL, SDLK_LCTRL}, {KMOD_LSHIFT, SDLK_LSHIFT}, {KMOD_LALT, SDLK_LALT}};
        // For "key S ctrl+shift" the state goes ctrl, ctrl+shift while the modifiers go down, S
        // carries both, and then it goes shift, 0 as ctrl and shift come up in that same order.
        Uint16 held = 0;
        for (const auto& [mod, sym] : modifierKeys)
            if (mods & mod) {
                held = static_cast<Uint16>(held | mod);
                if (!push(SDL_KEYDOWN, sym, held)) return false;
            }
        if (verb != "keyup" && !push(SDL_KEYDOWN, key, mods)) return false;
        if (verb != "keydown" && !push(SDL_KEYUP, key, mods)) return false;
        for (const auto& [mod, sym] : modifierKeys)
            if (mods & mod) {
                held = static_cast<Uint16>(held & ~mod);
                if (!push(SDL_KEYUP, sym, held)) return false;
            }
        return true;
    }
    if (verb == "click" || verb == "rclick" || verb == "mousedown" || verb == "mouseup" || verb == "move") {
        int x = -1, y = -1;
        // Checked before anything is pushed, so a damaged line does not move the pointer. Both
        // limits are themselves accepted.
        if (!(in >> x >> y) || x < 0 || y < 0 || x > kMaxCoordinate || y > kMaxCoordinate) return false;
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        move.motion.y = y;
        if (!PushEvent(move)) return false;
        if (verb == "move") return true;
        std::vector<Uint32> types;
        // click and rclick pass both tests and get down, then up; mousedown and mouseup get one
        // each.
        if (verb != "mouseup") types.push_back(SDL_MOUSEBUTTONDOWN);
        if (verb != "mousedown") types.push_back(SDL_MOUSEBUTTONUP);
        for (Uint32 type : types) {
            SDL_Event ev{};
            ev.type = type;
            ev.button.button = verb == "rclick" ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
            ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.button.clicks = 1;
            ev.button.x = x;
            ev.button.y = y;
            if (!PushEvent(ev)) return false;
        }
        return true;
    }
    return false;
}

bool InputScript::Poll()
{
    if (m_holding) return false;
    // Looked at every time the program looks for input: the file is kept open once it
    // is there and read only once it has grown past what was read, so a script with
    // nothing new costs one look at its open descriptor's size, not a walk of its path.
    if (m_fd < 0) m_fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > m_offset) {
        char buffer[1024];
        for (;;) {
            // Reads at our own offset, so a failed or empty read leaves m_offset alone and a later
            // Poll tries again from the same byte.
            const ssize_t got = ::pread(m_fd, buffer, sizeof buffer, static_cast<off_t>(m_offset));
            if (got <= 0) break;
            m_pending.append(buffer, static_cast<size_t>(got));
            m_offset += static_cast<std::uint64_t>(got);
            // Tested after the append, so a Poll that finds new bytes takes at least one chunk
            // however full m_pending is; the rest stays in the file for later calls.
            if (m_pending.size() > 4 * kMaxLine) break;
        }
    }
    const size_t end = m_pending.find('\n');
    if (end == std::string::npos) {
        // An unfinished line is kept until its line feed arrives, but only up to kMaxLine bytes,
        // so a file without line feeds cannot grow m_pending without end.
        if (m_pending.size() > kMaxLine) m_pending.clear();
        return false;
    }
    std::string line = m_pending.substr(0, end);
    m_pending.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return true;
    if (line == "frame" && m_frameRequest) {
        // Set before the request runs, so a program that calls FrameKept from inside it is not
        // left holding.
        m_holding = true;
        m_frameRequest();
        return true;
    }
    if (line.compare(0, 5, "wait ") == 0 && m_waitRequest) {
        char* after = nullptr;
        const long frames = std::strtol(line.c_str() + 5, &after, 10);
        // The number must fill the rest of the line: "wait 12x" stops at x, and "wait " alone
        // gives 0. Both fall through to Push, which knows no such verb, and end in the warning.
        if (after && *after == '\0' && frames >= 1 && frames <= kMaxWaitFrames) {
            m_holding = true;
            m_waitRequest(static_cast<int>(frames));
            return true;
        }
    }
    // An overlong line is refused before Push sees it. A refused line is already out of m_pending,
    // so it still counts as taken and the script goes on with the next.
    if (line.size() > kMaxLine || !Push(line))
        std::fprintf(stderr, "input script: line not understood: %.80s\n", line.c_str());
    return true;
}

} // namespace platform::input
