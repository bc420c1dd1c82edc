#include "ProgramServerCalls.h"
#include "items/ItemBalloon.h"

// The second text is not shown; the call always answers 0.
RPCRESULT CProgramServerCalls::InformItemBalloon(SSMACHINEID, SSMACHINEID, rhmrpc::HandlerParam<CString> text,
                                                 rhmrpc::HandlerParam<LONG> itemIndex, rhmrpc::HandlerParam<CString>)
{
    ::InformItemBalloon(CString(text).c_str(), itemIndex);
    return rhmrpc::RPC_OK;
}
