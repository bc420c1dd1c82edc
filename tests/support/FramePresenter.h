// The software renderer on one headless presenter for the whole test process, drawing
// into its 800 x 600 primary frame: the 2D origin at the frame's corner, clipped to the
// frame, and the renderer's own font drawn without a background, so that frames do not
// depend on the fonts a machine has.
#pragma once

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

namespace rhmtest {

inline platform::video::HeadlessPresenter& FramePresenter()
{
    static platform::video::HeadlessPresenter presenter;
    return presenter;
}

inline void StartRendererOnFramePresenter()
{
    flInit(&FramePresenter(), nullptr);
    flRenderPrimary();
    POINT origin{};
    flSet2DOrigin(origin);
    flsetClipRectangle(0, 0, 799, 599);
    flsetTextFont(nullptr);
    flsetTextBack(false);
}

} // namespace rhmtest
