// The toolkit drawing through the software renderer into its 800 x 600 primary frame,
// headless, on the test process's one presenter.
#pragma once

#include "FramePresenter.h"
#include "tarvofox/ToolkitTarvofl.h"

namespace rhmtest {

inline void StartToolkitOnRenderer()
{
    StartRendererOnFramePresenter();
    UseTarvoflForToolkit();
}

} // namespace rhmtest
