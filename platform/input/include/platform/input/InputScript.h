// Input for a client that runs without anyone at the keyboard: a text file whose
// lines become SDL events in the program's own queue, read as the file grows, so a
// test can drive a running client step by step as a user would. One line is one
// input; lines are taken one per poll, in order:
//   text WORDS...        typed text (UTF-8), one text event a byte
//   key NAME [MODS]      a key pressed and released; NAME as SDL names keys
//                        ("Return", "F2", "S"; "Left_Alt" for "Left Alt"), MODS "ctrl", "shift", "alt" joined by '+',
//                        their left keys pressed before it and released after it
//   click X Y            the pointer moves there, the left button goes down and up
//   rclick X Y           the same with the right button
//   keydown NAME         a key pressed and held (NAME as for "key")
//   keyup NAME           a held key released
//   mousedown X Y        the pointer moves there and the left button goes down and stays
//   mouseup X Y          the pointer moves there and the left button comes up
//   move X Y             the pointer moves there, the buttons as they are (a drag's way)
// Unknown or damaged lines are skipped with a warning.
// A line "frame" has the program keep the frame it shows next (SetFrameRequest); the
// lines after it wait until it has. A line "wait N" (N frames, 1 to 100000) asks the
// program to let N frames pass (SetWaitRequest); the lines after it wait for Resume.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform::input {

class InputScript {
public:
    explicit InputScript(std::filesystem::path file);
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // The script named by RHM_INPUT_SCRIPT; null when the variable is not set.
    static std::unique_ptr<InputScript> FromEnvironment();

    // Reads what the file gained since the last call and pushes the next complete
    // line's events; true when a line was taken.
    bool Poll();
    // A whole line was read and waits for a later Poll: the program looks again at
    // once instead of waiting for news.
    bool HasLineWaiting() const { return !m_holding && m_pending.find('\n') != std::string::npos; }
    // What a "frame" line asks of the program; without it the line is not understood.
    // The lines after it wait for FrameKept.
    void SetFrameRequest(std::function<void()> request) { m_frameRequest = std::move(request); }
    void FrameKept() { m_holding = false; }
    // What a "wait N" line asks of the program: let N frames pass, then call Resume.
    // Without it the line is not understood.
    void SetWaitRequest(std::function<void(int)> request) { m_waitRequest = std::move(request); }
    void Resume() { m_holding = false; }

    // The events of one line, pushed into SDL's queue (exposed for tests); false for
    // a line that is not understood.
    static bool Push(const std::string& line);

private:
    std::filesystem::path m_file;
    std::uint64_t m_offset = 0;
    int m_fd = -1; // the file, once it could be opened
    std::string m_pending;
    std::function<void()> m_frameRequest;
    std::function<void(int)> m_waitRequest;
    bool m_holding = false;
};

} // namespace platform::input
