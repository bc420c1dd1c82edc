// The one recording fake of the avatars the chat speaks over: the user's own is `local`,
// another machine's is looked up in `byMachine`; each question is a line in `asked`
// ("local", "machine 7").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/MainWindowChat.h"

class RecordingChatAvatars : public IChatAvatars {
public:
    CYCharacter* Local() override
    {
        asked.emplace_back("local");
        return local;
    }
    CYCharacter* ByMachine(SSMACHINEID machine) override
    {
        asked.push_back("machine " + std::to_string(static_cast<DWORD>(machine)));
        const auto it = byMachine.find(machine);
        return it != byMachine.end() ? it->second : nullptr;
    }

    CYCharacter* local = nullptr;
    std::map<SSMACHINEID, CYCharacter*> byMachine;
    std::vector<std::string> asked;
};
