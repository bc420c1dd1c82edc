// The toolkit's seams for every test that links it (FreshSeams.h): the recording
// drawing table and extra functions, the bridge filled from the recording renderer,
// and the recording interface sound. What the widgets draw and play is logged
// (Recorder.h), fresh for each test.
#include "FreshSeams.h"
#include "Recorder.h"
#include "tarvofox/ToolkitBridge.h"

namespace {

void Install()
{
    // The bridge's renderer has no removal (the program fills it once for the run): the
    // next test's install fills it anew.
    FillToolkitDrawTable(rec::RecordingRenderer());
    rec::InstallRecordingTable();
    SetToolkitUiSound(&rec::RecordUiSound);
    rec::Clear();
}

void Remove()
{
    SetToolkitUiSound(nullptr);
    GiveETCfuncToInterface(nullptr);
    GiveFnptrsToInterface(nullptr);
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
