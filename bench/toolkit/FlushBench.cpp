// The per-frame flush of the toolkit: a main bar, four open dialogs and a 200-row
// list, drawn through the real software renderer; and, for scale, clearing the
// 960,000-byte frame in the same run.
#include <string>
#include <vector>

#include "ToolkitFrame.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXSkinDialog.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXTopWindow.h"

namespace {

// Builds one fixed window tree and passes it to FlushEachFrame, so widget creation and the first
// layout stay out of the measured loop. Scene uploads plain one-colour textures under ids 900 to
// 903, wraps them in icons and hangs the bar and dialogs on a single FXApp. Two benchmarks share
// that tree and differ in the renderer flag alone, which separates the toolkit's own work from the
// drawing.
void Texture(int id, int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> texels(static_cast<std::size_t>(w * h * 3));
    for (std::size_t i = 0; i < texels.size(); i += 3) {
        texels[i] = r;
        texels[i + 1] = g;
        texels[i + 2] = b;
    }
    flTexImage2D(GL_TEXTURE_2D, id, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
}

struct Scene {
    ToolkitFrameRenderer renderer;
    FXApp* app = nullptr;

    // The flag is inverted on its way to the renderer: Scene(true) passes false. As the first
    // member, the renderer exists before the textures are uploaded and outlives the app deleted in
    // the destructor.
    explicit Scene(bool realRenderer) : renderer(!realRenderer)
    {
        Texture(900, 800, 40, 40, 60, 120); // bar
        Texture(901, 60, 30, 200, 200, 60); // bar button
        Texture(902, 300, 24, 60, 120, 60); // dialog header
        Texture(903, 20, 20, 200, 60, 60);  // close button
        app = new FXApp("", "Default");
        FXIcon* bar = new FXIcon(app, 900);
        FXIcon* button = new FXIcon(app, 901);
        FXIcon* header = new FXIcon(app, 902);
        FXIcon* close = new FXIcon(app, 903);

        auto* main = new FXMainWindow(app, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);
        auto* top = new FXHorizontalFrame(main, LAYOUT_EXPLICIT, 0, 0, 800, 40, 4, 4, 4, 4, 2, 0);
        new FXLabel(top, "", bar, LAYOUT_EXPLICIT, 0, 0, 800, 40, 0, 0, 0, 0);
        // Ten buttons of 60 pixels take 600 of the bar's 800, which leaves the notice label the
        // rest.
        for (int i = 0; i < 10; ++i)
            new FXButtonEx(top, "menu", button, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 60, 30);
        new FXLabel(top, "notice line text of the day", nullptr, LAYOUT_FILL_X);

        FXDialogSkin skin;
        skin.header = header;
        skin.close = close;
        // Dialogs are 300 wide but only 180 apart, so neighbours overlap by 120 pixels. The last
        // spans 580 to 880 and passes the main window's right edge at 800.
        for (int d = 0; d < 4; ++d) {
            auto* dlg = new FXSkinDialog(app, "Dialog " + std::to_string(d), skin, DECOR_NONE, 40 + d * 180,
                                         80 + d * 40, 300, 360, 8, 4, 260, 18);
            auto* body = new FXVerticalFrame(dlg, LAYOUT_EXPLICIT, 4, 28, 292, 320, 4, 4, 4, 4, 4, 4);
            for (int i = 0; i < 4; ++i) new FXLabel(body, "A label with some text " + std::to_string(i));
            new FXTextField(body, 20, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_FILL_X);
            auto* row = new FXHorizontalFrame(body, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
            new FXButton(row, "OK");
            new FXButton(row, "Cancel");
            if (d == 0) {
                auto* list = new FXList(body, nullptr, 0, LIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
                // The body is 320 pixels high, so 200 rows of text can't all be visible at once.
                for (int i = 0; i < 200; ++i) list->appendItem("Row " + std::to_string(i) + " of the list");
            }
            dlg->show();
        }
        app->create();
        main->show();
        // This first flush takes the one-time work of the new windows before timing begins.
        app->flush();
    }
    ~Scene() { delete app; }
};

void BM_FlushMainBarFourDialogsAndList(benchmark::State& state)
{
    Scene scene(true);
    FlushEachFrame(state, *scene.app);
}
BENCHMARK(BM_FlushMainBarFourDialogsAndList)->Unit(benchmark::kMicrosecond);

void BM_FlushToolkitOnly(benchmark::State& state)
{
    Scene scene(false);
    FlushEachFrame(state, *scene.app);
}
BENCHMARK(BM_FlushToolkitOnly)->Unit(benchmark::kMicrosecond);

// The size equals 800 * 600 pixels at 2 bytes each.
BENCHMARK(BM_MemsetFrame960000)->Unit(benchmark::kMicrosecond);

} // namespace
