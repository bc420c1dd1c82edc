// The log-on procedure's link to the server and the platform, scripted: which
// addresses answer and what each log-on returns, with every call recorded.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/LogonProcedure.h"

class ScriptedLink : public ILogonLink {
public:
    // A transport failure: the call never came back.
    static constexpr RPCRESULT RPC_TIMEOUT_OR_FAIL = static_cast<RPCRESULT>(1);

    int Connect(const char* address, LONG port) override
    {
        connects.push_back(address);
        ports.push_back(port);
        return reachable.count(address) ? 0 : 10061;
    }
    RPCRESULT Logon(LOGONRECORD& record, DWORD& result) override
    {
        sentIds.push_back(record.userId);
        sentPasswords.push_back(record.password);
        if (answers.empty()) return RPC_TIMEOUT_OR_FAIL;
        const auto [transport, code] = answers.front();
        answers.pop_front();
        result = code;
        record.accountMode = accountMode;
        return transport;
    }
    void Disconnect() override { ++disconnects; }
    void Sleep(DWORD ms) override { sleeps.push_back(ms); }
    unsigned Random() override { return random; }
    void OpenWebPage(const char* address) override { pages.push_back(address); }

    // The script: the addresses that accept a connection, the answers to the log-ons
    // in turn (transport result, server result), the account mode of a reply and
    // the random number the procedure draws.
    std::set<std::string> reachable{"127.0.0.1"};
    std::deque<std::pair<RPCRESULT, DWORD>> answers;
    LONG accountMode = 5;
    unsigned random = 0;

    std::vector<std::string> connects, sentIds, sentPasswords, pages;
    std::vector<LONG> ports;
    std::vector<DWORD> sleeps;
    int disconnects = 0;
};
