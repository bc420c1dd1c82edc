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

// A drawing table whose every slot does nothing: the toolkit's own cost, without the
// renderer's.
inline const drawingfuncs_s& DoNothingTable()
{
    static const drawingfuncs_s table = {
        [](const FXPoint32*) {},
        [](FXPoint32* p) { *p = FXPoint32{}; },
        [](FXint, FXint) {},
        [](FXint, FXint, FXint, FXint, FXint, FXint) -> FXint { return 0; },
        [](FXint, FXint, FXint, FXint, FXint, FXint) -> FXint { return 0; },
        [](FXColor) {},
        [](FXint, FXint, FXint, FXint) {},
        [](FXint, FXint, FXint, FXint) {},
        [](FXint, FXint, FXint, FXint) {},
        [](FXint, FXint, FXint, FXint, FXint) {},
        [](FXFont*) {},
        [](FXint, FXint, const char*, FXint) {},
        [](FXint, FXint, const char*, FXint, FXint) {},
        [](FXint, FXint, FXint, FXint) {},
        [](const FXPoint*, FXint) {},
        [](FXuint) {},
        [](FXuint) {},
        [](FXint) {},
        [](void*, FXint, void*) {},
        [](FXushort* colour, FXbool* clip) {
            if (colour) *colour = 0;
            if (clip) *clip = false;
        },
        [](FXColor) {},
        [](FXint) -> FXint { return 0; },
        [](FXint) -> FXint { return 0; },
    };
    return table;
}

// The headless renderer for the life of a scene. toolkitOnly: the toolkit draws
// through the table above, which leaves the toolkit's own cost.
class ToolkitFrameRenderer {
public:
    explicit ToolkitFrameRenderer(bool toolkitOnly = false)
    {
        flInit(&m_presenter, nullptr);
        flRenderPrimary();
        if (toolkitOnly) {
            GiveFnptrsToInterface(&DoNothingTable());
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
