/*
 * Passes incoming tarot calls on to the receiver, turning the reversed flag into orientation 1 or
 * 0, and answers RPC_OK even when no receiver is set.
 */
#include "hobby/TarotServerCalls.h"

#include "hobby/TarotBoxes.h"

RPCRESULT CTarotServerCalls::TaroCardReceived(SSMACHINEID, SSMACHINEID, const CString& sender, const CString& second,
                                              const int& card, const bool& reversed, const int&, const CString& text)
{
    if (m_receiver) m_receiver->Received(card, reversed ? 1 : 0, text.str(), sender.str(), second.str());
    return rhmrpc::RPC_OK;
}

RPCRESULT CTarotServerCalls::OKSignalReceived(SSMACHINEID, SSMACHINEID, const CString& name)
{
    if (m_receiver) m_receiver->ReceiptArrived(name.str());
    return rhmrpc::RPC_OK;
}
