#include "radedoziraze/KWModule.h"

#include "platform/Thread.h"
#include "radedoziraze/KWThread.h"
#include "radedoziraze/RPCRuntime.h"
#include "radedoziraze/RPWMutex.h"

namespace {

void ThreadAttach()
{
    CKWThreadData::ThreadInit();
    CRPWMutex::InitTLS();
    CRPCModule::ThreadInit();
}

void ThreadDetach()
{
    CRPCModule::ThreadUninit();
    CRPWMutex::UninitTLS();
    CKWThreadData::ThreadUninit();
}

struct ProcessAttach {
    ProcessAttach()
    {
        CKWThreadData::ProcessInit();
        CKWThreadData::ThreadInit();
        CRPWMutex::ProcessInit();
        CRPWMutex::InitTLS();
        CRPCModule::ProcessInit();
        CRPCModule::ThreadInit();
        platform::AddThreadHooks(ThreadAttach, ThreadDetach);
        initialised = true;
    }
    ~ProcessAttach()
    {
        // The loading thread's records went with its thread-local storage, which
        // ends before the process's statics.
        platform::RemoveThreadHooks(ThreadAttach, ThreadDetach);
        CRPCModule::ProcessUninit();
        CRPWMutex::ProcessUninit();
        CKWThreadData::ProcessUninit();
    }
    bool initialised = false;
};

ProcessAttach& Attach()
{
    static ProcessAttach attach;
    return attach;
}

// Runs when the library is loaded, on the loading thread.
[[maybe_unused]] const bool g_loaded = Attach().initialised;

} // namespace

bool CKWModule::IsInitialised() { return Attach().initialised; }
