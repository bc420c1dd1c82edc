#pragma once

#include "ui/MainWindowServerCalls.h"

// The server's calls of the place join the main window's: the place loaded, the music
// an object plays, and four values nothing uses.
class CProgramServerCalls : public CMainWindowServerCalls {
public:
    RPCRESULT PortalLoaded(SSMACHINEID from, SSMACHINEID to) override;
    RPCRESULT PlayMusic(SSMACHINEID from, SSMACHINEID to, const EOOBJECTID& object, const DWORD& soundId) override;
    RPCRESULT Rpc20063(SSMACHINEID, SSMACHINEID, const float&) override { return rhmrpc::RPC_OK; }
    RPCRESULT Rpc20065(SSMACHINEID, SSMACHINEID, const float&) override { return rhmrpc::RPC_OK; }
    RPCRESULT Rpc20067(SSMACHINEID, SSMACHINEID, const float&) override { return rhmrpc::RPC_OK; }
    RPCRESULT Rpc20073(SSMACHINEID, SSMACHINEID, const float&) override { return rhmrpc::RPC_OK; }
    // A present sent to an object of the world: a balloon over it and its sound.
    RPCRESULT PresentArrived(SSMACHINEID from, SSMACHINEID to, const EOOBJECTID& object, const LONG& kind) override;
    RPCRESULT Rpc20075(SSMACHINEID, SSMACHINEID, const EOOBJECTID&) override { return rhmrpc::RPC_OK; }
    // The server's item balloon over the avatar (ItemBalloonCall.cpp).
    RPCRESULT InformItemBalloon(SSMACHINEID from, SSMACHINEID to, rhmrpc::HandlerParam<CString> text,
                                rhmrpc::HandlerParam<LONG> itemIndex, rhmrpc::HandlerParam<CString> second) override;
};
