// The server's party, jail and location calls, passed on to the dialogs the main
// window holds (nothing happens while one is missing). Every other call goes on to
// the next handler of the client's chain.
#pragma once

#include <functional>

#include "core/ServerCallForwarder.h"

class FXPartyDialogBox;
class FXLoginInfoBox;
class FXGoToJailBox;

struct SocialDialogs {
    FXPartyDialogBox* party = nullptr;
    FXLoginInfoBox* location = nullptr;
    FXGoToJailBox* jail = nullptr;
};

class CSocialServerCalls : public CServerCallForwarder {
public:
    explicit CSocialServerCalls(std::function<SocialDialogs()> dialogs) : m_dialogs(std::move(dialogs)) {}

    RPCRESULT SetLoginInfoCount(SSMACHINEID from, SSMACHINEID to, const DWORD& count) override;
    RPCRESULT GoToJailRequested(SSMACHINEID from, SSMACHINEID to, const CString& text1, const CString& name,
                                const CString& text2, const int& value) override;
    RPCRESULT PT_PartyRequested(SSMACHINEID from, SSMACHINEID to, const CString& inviter, const CString& text) override;
    RPCRESULT PT_PartyResponded(SSMACHINEID from, SSMACHINEID to, const CString& name, const CString& text,
                                const bool& accepted) override;
    RPCRESULT PT_PartyResult(SSMACHINEID from, SSMACHINEID to, const DWORD& code) override;
    RPCRESULT PT_PartyChanged(SSMACHINEID from, SSMACHINEID to, const CString& name1, const CString& name2,
                              const int& value) override;

private:
    std::function<SocialDialogs()> m_dialogs;
};
