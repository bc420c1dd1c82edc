// One pass of the front window with its travel box on a full town page, drawn through
// the software renderer with the sample installation's pictures; and, for scale,
// clearing the 960,000-byte frame in the same run.
#include <memory>

#include "DialogHarness.h"
#include "ToolkitFrame.h"
#include "app/Strings.h"
#include "estate/FXWorldMoveBox.h"
#include "tarvofox/FXApp.h"

namespace {

struct FrontMap {
    dialogtest::DialogHarness harness{[] {
        dialogtest::HarnessOptions o;
        o.renderer = true;
        return o;
    }()};
    FXWorldMoveBox* box = nullptr;

    FrontMap()
    {
        box = new FXWorldMoveBox(&harness.App(), GetUiString(1064), FXDialogSkin{}, true, nullptr);
        harness.App().create();
        box->ChangePage("t0", 0);
        box->show();
        harness.Pump(1, 0);
    }
};

void BM_FrontWindowPassTownPage(benchmark::State& state)
{
    FrontMap map;
    if (!map.harness.LoggedOn()) {
        state.SkipWithError(map.harness.Failure().c_str());
        return;
    }
    for (auto _ : state) map.harness.Pump(1, 16);
}
BENCHMARK(BM_FrontWindowPassTownPage)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_MemsetFrame960000)->Unit(benchmark::kMicrosecond);

} // namespace
