// The recording interface sound for every test that links the toolkit (FreshSeams.h):
// what the widgets play is logged with what they draw (Recorder.h).
#include "FreshSeams.h"
#include "Recorder.h"
#include "tarvofox/ToolkitBridge.h"

namespace {

void Install() { SetToolkitUiSound(&rec::RecordUiSound); }
void Remove() { SetToolkitUiSound(nullptr); }

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
