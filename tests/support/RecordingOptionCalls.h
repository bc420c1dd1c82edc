// The one recording fake of the options dialog's server calls: each sound record and
// macro table sent is kept; `answer` is what the server says (and whether a stored
// record comes back), `connected` whether there is a connection at all.
#pragma once

#include <vector>

#include "rpc/Records.h"
#include "ui/MainWindowHost.h"

class RecordingOptionCalls : public IOptionCalls {
public:
    bool Connected() override { return connected; }
    bool connected = true;
    bool GetOptionSound(CSoundOptionRec& record) override
    {
        ++gets;
        if (!answer) return false;
        record = stored;
        return true;
    }
    bool SetOptionSound(const CSoundOptionRec& record) override
    {
        sent.push_back(record);
        return answer;
    }
    bool SetOptionMacro(const CSlotTable& macros) override
    {
        macroSent.push_back(macros);
        return answer;
    }
    bool answer = true;
    int gets = 0;
    CSoundOptionRec stored;
    std::vector<CSoundOptionRec> sent;
    std::vector<CSlotTable> macroSent;
};
