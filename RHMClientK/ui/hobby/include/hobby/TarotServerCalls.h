// The server's tarot calls: a card sent by another user (20099) opens a receive box,
// the receipt of a card sent (20101) shows that it was seen. The other calls go on to
// the next handlers.
#pragma once

#include "core/ServerCallForwarder.h"

class CTarotReceiver;

class CTarotServerCalls : public CServerCallForwarder {
public:
    // The receiver the cards go to; null drops them. Not owned.
    void SetReceiver(CTarotReceiver* receiver) { m_receiver = receiver; }

    RPCRESULT TaroCardReceived(SSMACHINEID from, SSMACHINEID to, const CString& sender, const CString& second,
                               const int& card, const bool& reversed, const int& kind, const CString& text) override;
    RPCRESULT OKSignalReceived(SSMACHINEID from, SSMACHINEID to, const CString& name) override;

private:
    CTarotReceiver* m_receiver = nullptr;
};
