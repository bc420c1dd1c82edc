/*
 * Passes the server's trade calls on to the inventory window. Each handler asks inventory() for
 * the box and then calls one matching method; with no box the call is dropped and RPC_OK is still
 * returned. Requests and answers need only the inventory, while the later stages need its dealBox
 * as well.
 */
#include "items/TradeServerCalls.h"

#include "items/FXItemBox.h"

FXItemBox* CTradeServerCalls::inventory(bool withWindow) const
{
    // With withWindow set, an inventory without a dealBox counts as none, so a late abort or
    // result goes nowhere.
    if (!m_inventory || (withWindow && !m_inventory->dealBox)) return nullptr;
    return m_inventory;
}

RPCRESULT CTradeServerCalls::RequestTradeFromServer(SSMACHINEID, SSMACHINEID, const SSMACHINEID& requester)
{
    if (FXItemBox* box = inventory(false)) box->OnTradeRequested(static_cast<DWORD>(requester));
    return rhmrpc::RPC_OK;
}

RPCRESULT CTradeServerCalls::SendResponseToOrigin(SSMACHINEID, SSMACHINEID, const int& answer)
{
    if (FXItemBox* box = inventory(false)) box->OnTradeAnswer(answer);
    return rhmrpc::RPC_OK;
}

RPCRESULT CTradeServerCalls::TradeStarted(SSMACHINEID, SSMACHINEID)
{
    if (FXItemBox* box = inventory(true)) box->OnPartnerCommitted();
    return rhmrpc::RPC_OK;
}

RPCRESULT CTradeServerCalls::AbortTrade(SSMACHINEID, SSMACHINEID, const int& reason)
{
    if (FXItemBox* box = inventory(true)) box->OnTradeAborted(reason);
    return rhmrpc::RPC_OK;
}

RPCRESULT CTradeServerCalls::InformTradeResult(SSMACHINEID, SSMACHINEID, const int& code)
{
    if (FXItemBox* box = inventory(true)) box->OnTradeResult(code);
    return rhmrpc::RPC_OK;
}

RPCRESULT CTradeServerCalls::InformRecvPresentInfo(SSMACHINEID, SSMACHINEID, const CString& giver, const DWORD& present,
                                                   const int& code)
{
    if (FXItemBox* box = inventory(true)) box->OnPresentInfo(giver.str(), present, code);
    return rhmrpc::RPC_OK;
}
