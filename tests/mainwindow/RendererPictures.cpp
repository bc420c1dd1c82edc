/*
 * Uploads sample pictures as textures on first request and hands them out as icons, one per name.
 * UseRendererPictures sets up the shared store before it registers Make as the widget picture
 * loader, because Make works through g_store and needs it to exist. A null app unregisters the
 * loader first, then releases the textures and deletes the store, so icon pointers handed out
 * earlier end there.
 */
#include "RendererPictures.h"

#include <tarvofl/tarvofl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SampleMainWindow.h"
#include "tarvofox/FXIcon.h"
#include "widgets/WidgetPictures.h"

namespace {

struct Store {
    FXApp* app = nullptr;
    std::map<std::string, std::unique_ptr<FXIcon>> icons;
    int next = 12000;
};
Store* g_store = nullptr;

FXIcon* Make(const char* nameIn, bool)
{
    const std::string name = nameIn ? nameIn : "";
    // A new name gets an empty slot here; later requests return the same store-owned icon without
    // another upload.
    auto& slot = g_store->icons[name];
    if (slot) return slot.get();
    // The sample installation's picture of that name (16 x 16 for a name it lacks).
    sampledata::MainWindowPicture picture{name, 16, 16};
    for (const auto& p : sampledata::MainWindowPictures())
        if (p.name == name) picture = p;
    const sampledata::RgbImage image = sampledata::MainWindowPictureImage(picture);
    const int w = image.width, h = image.height;
    const std::vector<unsigned char>& texels = image.pixels;
    const int id = g_store->next++;
    flTexImage2D(GL_TEXTURE_2D, id, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    slot = std::make_unique<FXIcon>(g_store->app, id, w, h);
    slot->setName(name);
    return slot.get();
}

} // namespace

void UseRendererPictures(FXApp* app)
{
    if (!app) {
        SetWidgetPictureLoader(nullptr);
        if (g_store)
            for (auto& [name, icon] : g_store->icons) flReleaseTexture(static_cast<unsigned>(icon->getTexture()));
        delete g_store;
        g_store = nullptr;
        return;
    }
    if (!g_store) g_store = new Store;
    g_store->app = app;
    SetWidgetPictureLoader(Make);
}
