// The server's calls of a trade between two users and its present notices, handed to
// the inventory; every other call goes on to the next handlers. Without an inventory,
// or (for all but the request and the answer) without a trade window, a call is
// ignored.
#pragma once

#include "core/ServerCallForwarder.h"

class FXItemBox;

class CTradeServerCalls : public CServerCallForwarder {
public:
    explicit CTradeServerCalls(FXItemBox* inventory = nullptr) : m_inventory(inventory) {}
    void SetInventory(FXItemBox* inventory) { m_inventory = inventory; }

    RPCRESULT RequestTradeFromServer(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& requester) override;
    RPCRESULT SendResponseToOrigin(SSMACHINEID from, SSMACHINEID to, const int& answer) override;
    RPCRESULT TradeStarted(SSMACHINEID from, SSMACHINEID to) override;
    RPCRESULT AbortTrade(SSMACHINEID from, SSMACHINEID to, const int& reason) override;
    RPCRESULT InformTradeResult(SSMACHINEID from, SSMACHINEID to, const int& code) override;
    RPCRESULT InformRecvPresentInfo(SSMACHINEID from, SSMACHINEID to, const CString& giver, const DWORD& present,
                                    const int& code) override;

private:
    // The inventory, when it and (withWindow) its trade window exist.
    FXItemBox* inventory(bool withWindow) const;

    FXItemBox* m_inventory = nullptr;
};
