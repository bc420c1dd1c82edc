#include "WidgetTestSupport.h"

#include "app/UiFormat.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"

namespace {

// Every picture a widget asks for gets a texture of its own, 40 x 20 pixels (the
// panels 280 x 90), so recorded sprites name what was drawn.
struct PictureStore {
    std::map<std::string, std::unique_ptr<FXIcon>> icons;
    std::map<int, std::string> names;
    int next = 500;
};
PictureStore* g_store = nullptr;

FXIcon* FakePicture(const char* name, bool)
{
    auto& slot = g_store->icons[name];
    if (!slot) {
        const std::string n = name;
        const bool panel = n.find("back") != std::string::npos;
        const int texture = g_store->next++;
        rec::SetTextureSize(texture, panel ? 280 : 40, panel ? 90 : 20);
        slot = std::make_unique<FXIcon>(FXApp::instance(), texture);
        slot->setName(n);
        g_store->names[texture] = n;
    }
    return slot.get();
}

} // namespace

WidgetFixture::WidgetFixture()
{
    platform::SetClock(&clock);
    // Without a language table every text misses its values; the traces say nothing here.
    SetUiFormatTraceSink([](const char*) {});
    rec::InstallRecordingTable();
    g_store = new PictureStore;
    SetWidgetPictureLoader(FakePicture);
    ResetMessageBoxPictures();
    // The main window's item boxes reach nothing until a test installs its services.
    SetItemBoxGame(&itemGame);
    app.setScreenSize(800, 600);
    app.create();
}

WidgetFixture::~WidgetFixture()
{
    DeleteAllMessageBoxes();
    ResetMessageBoxPictures();
    SetItemBoxGame(nullptr);
    SetWidgetPictureLoader(nullptr);
    delete g_store;
    g_store = nullptr;
    SetUiFormatTraceSink(nullptr);
    platform::SetClock(nullptr);
}

std::string WidgetFixture::PictureName(int texture)
{
    auto it = g_store->names.find(texture);
    return it == g_store->names.end() ? std::string() : it->second;
}

void WidgetFixture::Frame(DWORD ms)
{
    clock.Advance(ms);
    app.flush();
}
