#include <cstdio>

#include "core/RHMClient.h"
#include "platform/Seam.h"
#include "rpc/Records.h"
#include "ui/MainWindowHost.h"

namespace {

IGameServices* g_services = nullptr;
IOptionCalls* g_optionCalls = nullptr;

constexpr SSMACHINEID kNoMachine = SSMACHINEID::None;

class ClientCalls : public IOptionCalls {
public:
    bool Connected() override { return g_client != nullptr; }
    bool GetOptionSound(CSoundOptionRec& record) override
    {
        if (!g_client) return false;
        bool ok = false;
        CSoundOptionRec got;
        if (CRHMClient::Guarded([&] { return g_client->GetOptionSound(kNoMachine, kNoMachine, got, ok); }) != RPC_OK ||
            !ok)
            return false;
        record = got;
        return true;
    }
    bool SetOptionSound(const CSoundOptionRec& record) override
    {
        if (!g_client) return false;
        bool ok = false;
        return CRHMClient::Guarded([&] { return g_client->SetOptionSound(kNoMachine, kNoMachine, record, ok); }) ==
                   RPC_OK &&
               ok;
    }
    bool SetOptionMacro(const CSlotTable& macros) override
    {
        if (!g_client) return false;
        bool ok = false;
        return CRHMClient::Guarded([&] { return g_client->SetOptionMacro(kNoMachine, kNoMachine, macros, ok); }) ==
                   RPC_OK &&
               ok;
    }
};

} // namespace

IGameServices& GameServices() { return platform::InstalledSeam(g_services, "the game services (SetGameServices)"); }
void SetGameServices(IGameServices* services) { g_services = services; }

IOptionCalls& OptionCalls() { return platform::InstalledSeam(g_optionCalls, "the option calls (SetOptionCalls)"); }
void SetOptionCalls(IOptionCalls* calls) { g_optionCalls = calls; }

IOptionCalls& ClientOptionCalls()
{
    static ClientCalls calls;
    return calls;
}
