// A call wait that records what the runtime asks of it: each turn's waited time and
// the wait's outcome. Each turn moves the installed fake clock on by `step`, so a
// reply wait of a minute passes in a few turns; `endAtTurn` makes it the user who
// ends the wait; `onTurn` runs first in each turn (an answer arriving meanwhile).
#pragma once

#include <functional>
#include <vector>

#include "platform/Clock.h"
#include "radedoziraze/RPCRuntime.h"

class RecordingCallWait final : public IRpcCallWait {
public:
    explicit RecordingCallWait(platform::FakeClock& clock, DWORD step) : m_clock(clock), m_step(step) {}

    bool KeepWaiting(DWORD waitedMs) override
    {
        waited.push_back(waitedMs);
        if (onTurn) onTurn(static_cast<int>(waited.size()));
        m_clock.Advance(m_step);
        return static_cast<int>(waited.size()) != endAtTurn;
    }
    void WaitOver(RPCRESULT outcome) override { outcomes.push_back(outcome); }

    std::vector<DWORD> waited;
    std::vector<RPCRESULT> outcomes;
    int endAtTurn = 0; // 0: never
    std::function<void(int)> onTurn;

private:
    platform::FakeClock& m_clock;
    DWORD m_step;
};
