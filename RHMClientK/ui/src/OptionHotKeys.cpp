// The game's keyboard shortcuts: one table of registrations, and the actions they
// lead to in the options dialog.
#include <cstdio>
#include <cstring>

#include "hobby/FXFishBox.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXTopWindow.h"
#include "ui/FXCameraDialogBox.h"
#include "ui/FXOptionBox.h"
#include "ui/MainWindowHost.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

constexpr FXuint kShift = 1, kCtrl = 4, kAlt = 8;
constexpr FXuint Key(FXuint mods, FXuint sym) { return (mods << 16) | sym; }

// Ids of the actions (key-press messages unless said otherwise).
enum : FXuint {
    HK_CHAT_MODE = 79,
    HK_CHAT_ICONS = 80,
    HK_BODY_LANGUAGE = 81,
    HK_CHAT_HISTORY = 82,
    HK_HAND_PHONE = 87,
    HK_INVENTORY = 88,
    HK_CAMERA_BOX = 89,
    HK_MAP = 90,
    HK_OPTIONS = 91,
    HK_CAMERA_RESET = 92,
    HK_CAMERA_HEIGHT = 93,
    HK_ROTATE_CW = 94,
    HK_ROTATE_CCW = 95,
    HK_ZOOM = 96,
    HK_PHOTO = 97,
    HK_DISPLAY = 98,
    HK_EMPTY_COMMAND = 99,
    HK_FIX_BAR = 100,
    HK_EXIT = 101,
    HK_OWN_PROFILE = 111,
    HK_PASS_RIGHT = 113,
    HK_PASS_LEFT = 114,
    HK_ACCEPT = 115,
    HK_CANCEL = 116,
    HK_MENU_UP = 119,
    HK_MENU_DOWN = 120,
    HK_FISH_PRESS = 121,
    HK_FISH_RELEASE = 122,
};

} // namespace

const std::vector<HotKeyRegistration>& HotKeyRegistrations()
{
    static const std::vector<HotKeyRegistration> table = [] {
        std::vector<HotKeyRegistration> t;
        for (FXuint f = KEY::F1 + 4; f <= KEY::F12; ++f) t.push_back({1, f, 78, 0}); // F5 to F12: swallowed
        const HotKeyRegistration rest[] = {
            {1, KEY::F1 + 1, HK_CHAT_MODE, 0},
            {1, Key(kCtrl, 's'), HK_CHAT_ICONS, 0},
            {1, Key(kCtrl, 'a'), HK_BODY_LANGUAGE, 0},
            {1, Key(kCtrl, 'c'), HK_CHAT_HISTORY, 0},
            {1, Key(kCtrl, KEY::Up), 83, 0},
            {1, Key(kCtrl, KEY::Down), 84, 0},
            {1, Key(kCtrl, KEY::Left), 85, 0},
            {1, Key(kCtrl, KEY::Right), 86, 0},
            {1, Key(kCtrl, '1'), HK_HAND_PHONE, 0},
            {1, Key(kCtrl, '2'), HK_INVENTORY, 0},
            {1, Key(kCtrl, '3'), HK_CAMERA_BOX, 0},
            {1, Key(kCtrl, '4'), HK_MAP, 0},
            {1, Key(kCtrl, '5'), HK_OPTIONS, 0},
            {1, KEY::End, HK_CAMERA_RESET, 0},
            {1, KEY::Page_Up, HK_CAMERA_HEIGHT, 0},
            {1, KEY::Delete, HK_ROTATE_CW, 0},
            {1, KEY::Page_Down, HK_ROTATE_CCW, 0},
            {1, KEY::Home, HK_ZOOM, 0},
            {1, KEY::Insert, HK_PHOTO, 0},
            {1, KEY::F1 + 2, HK_DISPLAY, 0},
            {1, Key(kCtrl, '6'), HK_EMPTY_COMMAND, 0},
            {1, KEY::F1 + 3, HK_FIX_BAR, 0},
            {1, KEY::Escape, HK_EXIT, 0},
            {1, KEY::Left, 102, 0},
            {1, KEY::Right, 103, 0},
            {1, KEY::Up, 104, 0},
            {1, KEY::Down, 105, 0},
            {1, Key(kShift, KEY::Up), 106, 0},
            {1, Key(kShift, KEY::Down), 107, 0},
            {1, Key(kAlt, KEY::Alt_R), 108, 0},
            {1, Key(kCtrl, KEY::Return), 109, 0},
            {1, Key(kCtrl, 'q'), 110, 0},
            {1, Key(kAlt, KEY::Return), HK_OWN_PROFILE, 0},
            {1, KEY::Tab, 112, 0},
            {2, KEY::Right, HK_PASS_RIGHT, 0},
            {2, KEY::Left, HK_PASS_LEFT, 0},
            {2, KEY::Return, HK_ACCEPT, 0},
            {2, KEY::Escape, HK_CANCEL, 0},
            {1, KEY::F1, 117, 0},
            {1, Key(kCtrl | kAlt, KEY::Alt_R), 118, 0},
            {2, KEY::Up, HK_MENU_UP, 0},
            {2, KEY::Down, HK_MENU_DOWN, 0},
            {2, Key(kAlt, KEY::Alt_R), HK_FISH_PRESS, HK_FISH_PRESS},
            {2, KEY::Alt_R, 0, HK_FISH_RELEASE},
        };
        t.insert(t.end(), std::begin(rest), std::end(rest));
        return t;
    }();
    return table;
}

const std::vector<HotKeyReferenceRow>& HotKeyReferenceRows()
{
    static const std::vector<HotKeyReferenceRow> rows = [] {
        static const char* const names[] = {
            "F 2",           "Lctrl + s",    "Lctrl + a", "Lctrl + c",     "Lctrl + Up", "Lctrl + Down", "Lctrl + Left",
            "Lctrl + Right", "Lctrl + 1",    "Lctrl + 2", "Lctrl + 3",     "Lctrl + 4",  "Lctrl + 5",    "Lctrl + Lalt",
            "End",           "PageUp",       "Delete",    "PageDown",      "Home",       "Insert",       "F 3",
            "Lctrl + 6",     "F 4",          "Esc",       "Left",          "Right",      "Up",           "Down",
            "shift + Up",    "shift + Down", "Lalt",      "Lctrl + Enter", "Lctrl + q",  "Lalt + Enter", "Tab",
            "Right",         "Left",         "Enter",     "Esc",           "F 1",        "ctrl + alt",
        };
        std::vector<HotKeyReferenceRow> r;
        int text = 400;
        for (const char* name : names) {
            // The Escape row reads text 261; the texts run on from 423 after it.
            if (std::strcmp(name, "Esc") == 0 && r.size() == 23) {
                r.push_back({261, name});
                continue;
            }
            r.push_back({text++, name});
        }
        return r;
    }();
    return rows;
}

void FXOptionBox::registerHotKeys()
{
    for (const HotKeyRegistration& r : HotKeyRegistrations())
        AddHotKey(r.code, this, r.pressId ? FXSEL(SEL_KEYPRESS, r.pressId) : 0,
                  r.releaseId ? FXSEL(SEL_KEYRELEASE, r.releaseId) : 0, r.table);
}

void FXOptionBox::AddHotKey(FXuint code, FXObject* target, FXSelector press, FXSelector release, int table)
{
    FXAccelTable* t = table == 1 ? m_hotKeys : m_interfaceKeys;
    if (t->hasAccel(code)) {
        char text[96];
        std::snprintf(text, sizeof text, "%s:%d code is same..",
                      table == 1 ? "m_pMacroHotkeyTable" : "m_pInterfaceKeyTable", static_cast<int>(code));
        GameServices().ErrorBox(text);
        return;
    }
    t->addAccel(code, target, press, release);
    if (static_cast<int>(m_keys.size()) >= kMaxKeys) {
        fxwarning("the number of hot keys is exceeded (%d)\n", kMaxKeys);
        return;
    }
    m_keys.push_back(code);
}

// The window the key was struck in: the sender when it is a window, else the shell of
// the window that has the keyboard focus.
FXWindow* FXOptionBox::keySender(FXObject* sender) const
{
    if (auto* w = dynamic_cast<FXWindow*>(sender)) return w->getShell();
    FXWindow* focus = m_app ? m_app->getFocusWindow() : nullptr;
    return focus ? focus->getShell() : nullptr;
}

void FXOptionBox::toggleDialog(FXWindow* dialog)
{
    if (dialog) dialog->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_TOGGLESHOWN), nullptr);
}

long FXOptionBox::onHotKey(FXObject* sender, FXSelector sel, void* ptr)
{
    const FXuint id = FXSELID(sel);
    IGameServices& game = GameServices();
    FXWindow* camera = m_host ? m_host->DialogAt(kPlaceCamera) : nullptr;
    const bool trading = m_host && m_host->TradeOpen();
    const bool guest = m_host && m_host->AccountMode() == 1;
    switch (id) {
    case HK_CHAT_MODE: {
        int mode = 0;
        if (m_host && m_host->GetChatMode(mode)) m_host->SetChatMode(mode == 1 ? 0 : mode == 2 ? 4 : mode == 4 ? 2 : 1);
        return 1;
    }
    case HK_CHAT_ICONS: toggleDialog(m_host ? m_host->ChatIconPicker() : nullptr); return 1;
    case HK_BODY_LANGUAGE: toggleDialog(m_host ? m_host->DialogAt(kPlaceBodyLanguage) : nullptr); return 1;
    case HK_CHAT_HISTORY: toggleDialog(m_host ? m_host->DialogAt(kPlaceChatHistory) : nullptr); return 1;
    case HK_HAND_PHONE:
        if (!guest) toggleDialog(m_host ? m_host->HandPhone() : nullptr);
        return 1;
    case HK_INVENTORY:
        if (!guest) toggleDialog(m_host ? m_host->DialogAt(kPlaceInventory) : nullptr);
        return 1;
    case HK_CAMERA_BOX:
        if (!guest) toggleDialog(camera);
        return 1;
    case HK_MAP:
        if (!guest && m_host && m_host->MapButtonEnabled()) toggleDialog(m_host->DialogAt(kPlaceMap));
        return 1;
    case HK_OPTIONS: toggleDialog(this); return 1;
    case HK_CAMERA_RESET:
        if (camera) camera->handle(this, FXSEL(SEL_COMMAND, FXCameraDialogBox::ID_RESET), nullptr);
        return 1;
    case HK_CAMERA_HEIGHT:
        if (!trading) game.StepCameraHeight(true, true);
        return 1;
    case HK_ROTATE_CW:
        if (!trading) game.RotateCameraStep(0);
        return 1;
    case HK_ROTATE_CCW:
        if (!trading) game.RotateCameraStep(1);
        return 1;
    case HK_ZOOM:
        if (!trading)
            if (auto* box = dynamic_cast<FXCameraDialogBox*>(camera)) box->StepZoom(true, true);
        return 1;
    case HK_PHOTO: game.CaptureScreenPhoto(); return 1;
    case HK_DISPLAY: game.RequestDisplaySwitch(); return 1;
    case HK_FIX_BAR:
        if (m_host) m_host->FlipBarFix();
        return 1;
    case HK_EXIT:
        if (m_host) m_host->AskExit();
        return 1;
    case HK_OWN_PROFILE:
        if (m_host) m_host->ShowOwnProfile();
        return 1;
    case HK_PASS_RIGHT:
    case HK_PASS_LEFT: return 0;
    case HK_ACCEPT:
    case HK_CANCEL: {
        FXWindow* w = keySender(sender);
        bool isBox = w && std::strcmp(w->getClassName(), "FXTarvoMessageBox") == 0;
        for (FXTarvoMessageBox* b : OpenMessageBoxes()) isBox = isBox || b == w;
        if (isBox)
            return w->handle(this,
                             FXSEL(SEL_COMMAND, id == HK_ACCEPT ? FXTarvoMessageBox::ID_FIRST_BUTTON
                                                                : FXTarvoMessageBox::ID_SECOND_BUTTON),
                             nullptr);
        if (id == HK_ACCEPT) return 0;
        if (w) w->hide();
        return 1;
    }
    case HK_MENU_UP:
    case HK_MENU_DOWN: return 1; // the menu box's key handler does nothing
    case HK_FISH_PRESS:
    case HK_FISH_RELEASE: {
        FXWindow* w = keySender(sender);
        FXWindow* fish = m_host ? m_host->FishBox() : nullptr;
        if (!w || !fish || w != fish || std::strcmp(w->getClassName(), "FXFishBox") != 0) return 1;
        (void)ptr;
        // The press and the release reach the action button of the panel's page.
        const int page = static_cast<FXFishBox*>(fish)->CurrentPage();
        fish->handle(this, FXSEL(id == HK_FISH_PRESS ? SEL_BUTTON_HELD : SEL_COMMAND, FXFishBox::ID_THROW + page),
                     nullptr);
        return 1;
    }
    default: return 1; // consumed, no action
    }
}
