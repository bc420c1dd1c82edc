/*
 * Passes incoming remote calls on to the social dialogs: the count to the location card, the jail
 * request to the jail box and the party messages to the party dialog. Each handler asks
 * m_dialogs() anew, so a dialog that is not there is skipped, and the caller gets RPC_OK either
 * way. The two machine ids are not used.
 */
#include "social/SocialServerCalls.h"

#include "social/FXPartyDialogBox.h"
#include "social/LocationBoxes.h"

RPCRESULT CSocialServerCalls::SetLoginInfoCount(SSMACHINEID, SSMACHINEID, const DWORD& count)
{
    if (FXLoginInfoBox* box = m_dialogs().location) box->SetCount(count);
    return RPC_OK;
}

// Both texts and the value are not interpreted here; the jail box keeps them and returns them in
// AnswerGoToJail.
RPCRESULT CSocialServerCalls::GoToJailRequested(SSMACHINEID, SSMACHINEID, const CString& text1, const CString& name,
                                                const CString& text2, const int& value)
{
    if (FXGoToJailBox* box = m_dialogs().jail) box->AskGoToJail(text1.str(), name.str(), text2.str(), value);
    return RPC_OK;
}

RPCRESULT CSocialServerCalls::PT_PartyRequested(SSMACHINEID, SSMACHINEID, const CString& inviter, const CString& text)
{
    if (FXPartyDialogBox* party = m_dialogs().party) party->ReceiveParty(inviter.str(), text.str());
    return RPC_OK;
}

RPCRESULT CSocialServerCalls::PT_PartyResponded(SSMACHINEID, SSMACHINEID, const CString& name, const CString& text,
                                                const bool& accepted)
{
    if (FXPartyDialogBox* party = m_dialogs().party) party->SetPartyInfo(name.str(), text.str(), accepted);
    return RPC_OK;
}

RPCRESULT CSocialServerCalls::PT_PartyResult(SSMACHINEID, SSMACHINEID, const DWORD& code)
{
    if (FXPartyDialogBox* party = m_dialogs().party) party->ShowPartyResult(code);
    return RPC_OK;
}

RPCRESULT CSocialServerCalls::PT_PartyChanged(SSMACHINEID, SSMACHINEID, const CString& name1, const CString& name2,
                                              const int& value)
{
    if (FXPartyDialogBox* party = m_dialogs().party) party->UpdatePartyList(name1.str(), name2.str(), value);
    return RPC_OK;
}
