/*
 * Receives the server's hand phone notices and hands them to the phone window, with CString
 * arguments turned into standard strings. The phone is asked for anew at each notice, since there
 * may be none; the notice is then dropped. The answer is RPC_OK either way, so the server cannot
 * learn from it whether a phone was there.
 */
#include "chat/HandPhoneServerCalls.h"

#include "chat/FXHandPhone.h"

namespace chat {

RPCRESULT CHandPhoneServerCalls::HP_InsertingFriendListRequested(SSMACHINEID, SSMACHINEID, const SSMACHINEID& requester,
                                                                 const CString& name)
{
    if (FXHandPhone* phone = m_phone()) phone->OnFriendRequest(requester, name.str());
    return RPC_OK;
}

// The machine id of the one who answered is not passed on; the phone works from the name and, on
// acceptance, looks up the account itself.
RPCRESULT CHandPhoneServerCalls::HP_InsertingFriendListResponded(SSMACHINEID, SSMACHINEID, const SSMACHINEID&,
                                                                 const CString& name, const bool& accepted)
{
    if (FXHandPhone* phone = m_phone()) phone->OnFriendResponse(name.str(), accepted);
    return RPC_OK;
}

RPCRESULT CHandPhoneServerCalls::HP_HandPhoneCallArrived(SSMACHINEID, SSMACHINEID, const CString& caller,
                                                         const CString& displayName)
{
    if (FXHandPhone* phone = m_phone()) phone->OnIncomingCall(caller.str(), displayName.str());
    return RPC_OK;
}

RPCRESULT CHandPhoneServerCalls::HP_HandPhoneCallAnswered(SSMACHINEID, SSMACHINEID, const CString& name,
                                                          const CString& displayName, const bool& accepted)
{
    if (FXHandPhone* phone = m_phone()) phone->OnCallAnswered(name.str(), displayName.str(), accepted);
    return RPC_OK;
}

RPCRESULT CHandPhoneServerCalls::HP_HandPhoneHungUp(SSMACHINEID, SSMACHINEID, const CString& name)
{
    if (FXHandPhone* phone = m_phone()) phone->OnHangUp(name.str());
    return RPC_OK;
}

RPCRESULT CHandPhoneServerCalls::HP_MessageOnPhoneArrived(SSMACHINEID, SSMACHINEID, const CString& sender,
                                                          const CString& displayName, const CString& text)
{
    if (FXHandPhone* phone = m_phone()) phone->OnPhoneMessage(sender.str(), displayName.str(), text.str());
    return RPC_OK;
}

// The message goes on whole, with its id and time, because the message list files it under them.
// HP_MessageOnPhoneArrived passes bare text instead.
RPCRESULT CHandPhoneServerCalls::HP_LeftMessageArrived(SSMACHINEID, SSMACHINEID, const CPhoneMessage& message)
{
    if (FXHandPhone* phone = m_phone()) phone->OnLeftMessage(message);
    return RPC_OK;
}

RPCRESULT CHandPhoneServerCalls::HP_CallStatusChanged(SSMACHINEID, SSMACHINEID, const CString& name,
                                                      const DWORD& status)
{
    if (FXHandPhone* phone = m_phone()) phone->OnCallStatus(name.str(), status);
    return RPC_OK;
}

// notice decides whether the log-on may be announced; the friend's row is coloured regardless of
// it.
RPCRESULT CHandPhoneServerCalls::HP_FriendLoggedOn(SSMACHINEID, SSMACHINEID, const CString& name, const bool& notice)
{
    if (FXHandPhone* phone = m_phone()) phone->OnFriendOnline(name.str(), notice);
    return RPC_OK;
}

RPCRESULT CHandPhoneServerCalls::HP_FriendLoggedOff(SSMACHINEID, SSMACHINEID, const CString& name)
{
    if (FXHandPhone* phone = m_phone()) phone->OnFriendOffline(name.str());
    return RPC_OK;
}

} // namespace chat
