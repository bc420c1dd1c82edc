/*
 * Receives three server calls and hands each to the game's own handler. The machine ids are
 * ignored, and RPC_OK is returned whatever the handler did.
 */
#include "ProgramServerCalls.h"

#include "app/GameContext.h"
#include "objects/ItemObject.h"
#include "objects/PlaceEntry.h"
#include "scene/World.h"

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

RPCRESULT CProgramServerCalls::PresentArrived(SSMACHINEID, SSMACHINEID, const EOOBJECTID& object, const LONG&)
{
    ::PresentArrived(g_loadedWorld, ObjectIdValue(object));
    // The LONG that comes with the call is not used.
    return rhmrpc::RPC_OK;
}
