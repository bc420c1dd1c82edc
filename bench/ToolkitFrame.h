// What the toolkit's frame benchmarks share: the software renderer made headless
// with the toolkit drawing through it, one flush of the application a frame, and the
// reference those frames are set beside in the same run: clearing the 960,000-byte
// frame (800 x 600 pixels of 16 bits).
#pragma once

#include <benchmark/benchmark.h>

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

#include <cstring>
#include <vector>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/ToolkitTarvofl.h"

// The headless renderer for the life of a scene. toolkitOnly: the toolkit draws
// through a table whose every slot does nothing, which leaves the toolkit's own cost.
class ToolkitFrameRenderer {
public:
    explicit ToolkitFrameRenderer(bool toolkitOnly = false)
    {
        flInit(&m_presenter, nullptr);
        flRenderPrimary();
        if (toolkitOnly) {
            GiveFnptrsToInterface(nullptr);
            fxSetFontService(nullptr);
        } else {
            UseTarvoflForToolkit();
        }
    }
    ~ToolkitFrameRenderer() { fxSetFontService(nullptr); }
    ToolkitFrameRenderer(const ToolkitFrameRenderer&) = delete;
    ToolkitFrameRenderer& operator=(const ToolkitFrameRenderer&) = delete;

private:
    platform::video::HeadlessPresenter m_presenter;
};

// The measured loop: one flush of the application (time-outs, layout, painting) a
// frame.
inline void FlushEachFrame(benchmark::State& state, FXApp& app)
{
    for (auto _ : state) {
        app.flush();
        benchmark::ClobberMemory();
    }
}

// The reference: clearing the frame once per iteration.
inline void BM_MemsetFrame960000(benchmark::State& state)
{
    std::vector<unsigned char> frame(960000);
    for (auto _ : state) {
        std::memset(frame.data(), static_cast<int>(state.iterations() & 0xFF), frame.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
