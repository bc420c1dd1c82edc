/*
 * Hands out interface pictures by name, through an installed loader function or, when none is set,
 * through LoadInterfaceIcon. The renderer's loader keeps one icon per name, each on its own
 * texture slot. Its icons live until ReleaseRendererInterfacePictures frees them, and the
 * generation number then changes so that holders of old pointers can notice.
 */
#include "widgets/WidgetPictures.h"

#include <map>
#include <memory>
#include <string>

#include "tarvofl/tarvofl.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXIcon.h"
#include "world/InterfaceIcons.h"

namespace {

WidgetPictureLoader g_loader = nullptr;
unsigned g_loaderGeneration = 0;

constexpr int kFirstPictureSlot = 14000;
// Both ends are usable: 14999 - 14000 + 1 = 1000 pictures fit, and further new names get null.
constexpr int kLastPictureSlot = 14999;

struct RendererPictures {
    std::map<std::string, std::unique_ptr<FXIcon>> icons;
    int nextSlot = kFirstPictureSlot;
};
RendererPictures* g_rendererPictures = nullptr;

// Registered by name; the renderer reads the file when the picture is first drawn or
// measured.
FXIcon* RendererPicture(const char* name, bool gif)
{
    if (!g_rendererPictures || !name) return nullptr;
    // A new name gets an empty entry, which stays null after a failed open, so the next request
    // tries again.
    auto& icon = g_rendererPictures->icons[name];
    if (icon) return icon.get();
    if (g_rendererPictures->nextSlot > kLastPictureSlot) return nullptr;
    const std::string file = std::string("Interface\\") + name + (gif ? ".gif" : ".jpg");
    const int slot = g_rendererPictures->nextSlot;
    if (!(gif ? flOpenGIF(file.c_str(), slot) : flOpenJPEG(file.c_str(), static_cast<unsigned>(slot)))) return nullptr;
    // Advances only after a successful open, so a failed one leaves its slot number for the next
    // picture.
    ++g_rendererPictures->nextSlot;
    icon = std::make_unique<FXIcon>(FXApp::instance(), slot);
    icon->setName(name);
    return icon.get();
}

} // namespace

void UseRendererInterfacePictures()
{
    if (!g_rendererPictures) g_rendererPictures = new RendererPictures;
    SetWidgetPictureLoader(RendererPicture);
}

void ReleaseRendererInterfacePictures()
{
    if (g_loader == RendererPicture) g_loader = nullptr;
    if (!g_rendererPictures) return;
    ++g_loaderGeneration;
    // After three pictures nextSlot is 14003, so 14000 to 14002 are released.
    for (int slot = kFirstPictureSlot; slot < g_rendererPictures->nextSlot; ++slot)
        flReleaseTexture(static_cast<unsigned>(slot));
    delete g_rendererPictures;
    g_rendererPictures = nullptr;
}

FXIcon* LoadWidgetPicture(const char* name, bool gif)
{
    if (g_loader) return g_loader(name, gif);
    return LoadInterfaceIcon(name, gif);
}

void SetWidgetPictureLoader(WidgetPictureLoader loader)
{
    // Setting the same loader again keeps the generation.
    if (loader != g_loader) ++g_loaderGeneration;
    g_loader = loader;
}

// Both only go up, so their sum changes whenever either does.
unsigned WidgetPictureGeneration() { return g_loaderGeneration + InterfaceIconGeneration(); }
