/*
 * Passes two calls from the server on to their handlers, drops the machine ids and answers RPC_OK.
 */
#include "ProgramServerCalls.h"

#include "objects/PlaceEntry.h"

RPCRESULT CProgramServerCalls::PortalLoaded(SSMACHINEID, SSMACHINEID)
{
    OnPortalLoaded();
    return rhmrpc::RPC_OK;
}

RPCRESULT CProgramServerCalls::PlayMusic(SSMACHINEID, SSMACHINEID, const EOOBJECTID& object, const DWORD& soundId)
{
    OnPlayMusic(object, soundId);
    return rhmrpc::RPC_OK;
}

