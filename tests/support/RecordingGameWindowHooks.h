// The one recording fake of the game window's hooks: the posted messages in `posted`,
// the messages handed to the toolkit in `toolkit`, the quit questions, repaints and
// idle-timer resets counted, the traces kept; the default handling answers
// `defaultResult`.
#pragma once

#include <string>
#include <vector>

#include "app/GameWindow.h"

class RecordingGameWindowHooks : public IGameWindowHooks {
public:
    LRESULT ToToolkit(const WindowMessage& msg) override
    {
        toolkit.push_back(msg.message);
        return 0;
    }
    LRESULT DefaultProcedure(const WindowMessage&) override { return defaultResult; }
    void Post(UINT message, WPARAM wParam, LPARAM lParam) override { posted.push_back({message, wParam, lParam}); }
    void ShowQuitDialog() override { ++quitDialogs; }
    void ResetIdleTimer() override { ++idleResets; }
    void Repaint() override { ++repaints; }
    void Trace(const char* text) override { traces.emplace_back(text ? text : ""); }

    // The messages posted, by number alone.
    std::vector<UINT> PostedMessages() const
    {
        std::vector<UINT> out;
        for (const WindowMessage& m : posted) out.push_back(m.message);
        return out;
    }

    std::vector<WindowMessage> posted;
    std::vector<UINT> toolkit;
    std::vector<std::string> traces;
    int quitDialogs = 0, idleResets = 0, repaints = 0;
    LRESULT defaultResult = 0;
};
