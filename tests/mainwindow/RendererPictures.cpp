#include "RendererPictures.h"

#include <tarvofl/tarvofl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tarvofox/FXIcon.h"
#include "widgets/WidgetPictures.h"

namespace {

struct Size {
    const char* prefix;
    int w, h;
};
// The sizes the dialogs lay their pictures out at (longest matching prefix wins).
constexpr Size kSizes[] = {
    {"zmmsg_back", 240, 100}, {"zmmsg_newback", 260, 100}, {"zmmsg_", 60, 22},
    {"camerabox_left", 11, 120}, {"camerabox_right", 12, 120}, {"camerabox_bottom", 145, 10},
    {"camerabox_head", 168, 26}, {"camerabox_highbtn", 27, 30}, {"camerabox_lowbtn", 27, 27},
    {"camerabox_cwbtn", 31, 27}, {"camerabox_ccwbtn", 30, 27}, {"camerabox_defaultbtn", 47, 47},
    {"camerabox_snapbtn", 34, 36}, {"camerabox_modebtn", 34, 37}, {"camerabox_zoombtn", 34, 37},
    {"camerabox_zoomminusbtn", 14, 14}, {"camerabox_zoomplusbtn", 13, 14},
    {"optionbox_head", 284, 20}, {"optionbox_pattern", 284, 22}, {"optionbox_soundbtn", 42, 18},
    {"optionbox_macrobtn", 41, 18}, {"optionbox_hotkeybtn", 50, 18}, {"optionbox_soundleft", 8, 179},
    {"optionbox_soundright", 8, 179}, {"optionbox_soundbottom", 268, 8}, {"optionbox_macroleft", 8, 179},
    {"optionbox_macroright", 8, 179}, {"optionbox_macrobottom", 268, 8}, {"optionbox_check", 16, 16},
    {"optionbox_notcheck", 16, 16}, {"optionbox_combo", 14, 16}, {"optionbox_playbtn", 28, 16},
    {"optionbox_stopbtn", 28, 16}, {"optionbox_", 56, 18},
    {"notify_plane8", 255, 43}, {"notify_", 21, 21}, {"btn_top8", 278, 5}, {"btn_bottom8", 278, 8},
    {"btn_right8", 30, 43}, {"environment_top8", 203, 9}, {"environment_roll", 408, 26},
    {"environment_bottom8", 203, 10}, {"monthday8", 34, 43}, {"main_close", 16, 17}, {"menu_", 16, 17},
    {"help_btn", 31, 30}, {"webboard_btn", 31, 30}, {"telepbox", 31, 30}, {"bag", 31, 30},
    {"main_camera", 31, 30}, {"main_option", 31, 30}, {"umap", 31, 30}, {"interior_dis", 31, 30},
    {"homelight_btn", 31, 30}, {"flowerbox", 31, 30}, {"move_btn", 31, 30},
};

struct Store {
    FXApp* app = nullptr;
    std::map<std::string, std::unique_ptr<FXIcon>> icons;
    int next = 12000;
};
Store* g_store = nullptr;

bool Pressed(const std::string& n)
{
    auto ends = [&](const char* s) {
        const std::string e = s;
        return n.size() > e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0;
    };
    return ends("_on") || ends("_pr") || (ends("_") && n.find("zoom") == std::string::npos);
}

FXIcon* Make(const char* nameIn, bool)
{
    const std::string name = nameIn ? nameIn : "";
    auto& slot = g_store->icons[name];
    if (slot) return slot.get();
    int w = 16, h = 16;
    std::size_t best = 0;
    for (const Size& s : kSizes) {
        const std::string p = s.prefix;
        if (name.compare(0, p.size(), p) == 0 && p.size() > best) {
            best = p.size();
            w = s.w;
            h = s.h;
        }
    }
    unsigned hash = 2166136261u;
    for (char c : name.substr(0, Pressed(name) ? name.find_last_of("_") : name.size())) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    unsigned char rgb[3] = {static_cast<unsigned char>(96 + (hash & 0x7F)), static_cast<unsigned char>(96 + ((hash >> 8) & 0x7F)),
                            static_cast<unsigned char>(96 + ((hash >> 16) & 0x7F))};
    if (Pressed(name))
        for (auto& c : rgb) c = static_cast<unsigned char>(c / 2);
    std::vector<unsigned char> texels(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            unsigned char* t = &texels[static_cast<std::size_t>((y * w + x) * 3)];
            for (int k = 0; k < 3; ++k) t[k] = edge ? static_cast<unsigned char>(rgb[k] / 3) : rgb[k];
        }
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
