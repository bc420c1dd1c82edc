/*
 * Keeps the program's two exchangeable service pointers, one for the game services and one for the
 * option calls, and supplies option calls that ask the server. The setters store a bare pointer
 * and take no ownership, so the object must outlive its use, and it has to be set before the
 * getter is called.
 */
#include <cstdio>

#include "core/RHMClient.h"
#include "platform/Seam.h"
#include "rpc/Records.h"
#include "ui/MainWindowHost.h"
#include "ui/ServerConnection.h"

namespace {

IGameServices* g_services = nullptr;
IOptionCalls* g_optionCalls = nullptr;

constexpr SSMACHINEID kNoMachine = SSMACHINEID::None;

class ClientCalls : public IOptionCalls {
public:
    // The program's client lives for the whole run: there is always a server to ask.
    bool Connected() override { return true; }
    bool GetOptionSound(CSoundOptionRec& record) override
    {
        bool ok = false;
        // The answer lands in a local record first, so a failed call leaves the caller's record as
        // it was.
        CSoundOptionRec got;
        if (CRHMClient::Guarded([&] { return ServerClient().GetOptionSound(kNoMachine, kNoMachine, got, ok); }) !=
                RPC_OK ||
            !ok)
            return false;
        record = got;
        return true;
    }
    bool SetOptionSound(const CSoundOptionRec& record) override
    {
        bool ok = false;
        // Two things must hold: the call got through, and the server said yes. Since ok starts as
        // false, an answer that never came counts as a refusal.
        return CRHMClient::Guarded([&] { return ServerClient().SetOptionSound(kNoMachine, kNoMachine, record, ok); }) ==
                   RPC_OK &&
               ok;
    }
    bool SetOptionMacro(const CSlotTable& macros) override
    {
        bool ok = false;
        return CRHMClient::Guarded([&] { return ServerClient().SetOptionMacro(kNoMachine, kNoMachine, macros, ok); }) ==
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
    // Made on the first call and kept until the program ends, so its address can be given to
    // SetOptionCalls.
    static ClientCalls calls;
    return calls;
}
