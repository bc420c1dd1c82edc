/*
 * Turns the window's present state into short texts and traces a text only when it differs from
 * the one told before. The public functions are made to be called over and over: they look up
 * their dialogs, build a text (Where, TravelLine and EntranceLine add screen positions) and pass
 * it to TipTell or TipTellShown with the string that remembers that line. An empty text means
 * nothing is there to tell; it prints nothing but resets the memory, so the same text can be told
 * again later. That memory is the group of global strings, which outlives any one window.
 */
#include "TipTrace.h"

#include <cstdio>
#include <string>

#include "StorageTrace.h"
#include "chat/ChatCodes.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXChattingText.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "chat/FXTipDialogs.h"
#include "estate/FXEnterBox.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "estate/FXWorldMoveBox.h"
#include "platform/Trace.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "ui/DialogPlaces.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

// `last` is updated before the empty check on purpose: a dialog that closes stores an empty text,
// and opening it again at the same place then counts as a change.
void TipTell(std::string& last, const std::string& text)
{
    if (text == last) return;
    last = text;
    if (!text.empty()) platform::Trace("qvld: %s\n", text.c_str());
}

// Gives the control's middle in root coordinates, a point a test can click: a control at x 100
// with width 31 gives 100 + 15 = 115. The result is empty when either window is null or hidden, or
// when the control has no width yet, and callers take empty as "leave this out".
std::string Where(const char* what, const FXWindow* dialog, const FXWindow* control)
{
    if (!dialog || !dialog->shown() || !control || !control->shown() || control->getWidth() <= 0) return std::string();
    return std::string(what) + " at " + std::to_string(control->getRootX() + control->getWidth() / 2) + "," +
           std::to_string(control->getRootY() + control->getHeight() / 2);
}

// A dialog's line while it shows; once it has gone, `gone` once.
void TipTellShown(std::string& last, const std::string& text, const char* gone)
{
    // Works as three steps over repeated calls: with "the world map is shown" in `last` and an
    // empty text, `gone` is told; on the next call `last` equals `gone`, so the empty text is
    // stored silently; after that `last` is empty and stays so. A dialog that never showed
    // therefore never reports that it went.
    TipTell(last, !text.empty() || last.empty() || last == gone ? text : gone);
}

// The travel box's page and title, each place shown on it and the buttons under it.
std::string TravelLine(FXWorldMoveBox* box)
{
    if (!box || !box->shown()) return std::string();
    std::string line = "the travel box shows page " + box->currentPage() + " \"" + box->titleLine()->getText() + "\"";
    for (int i = 0; i < FXWorldMoveBox::kPortalButtons; ++i) {
        const FXButtonEx* place = box->portalButton(i);
        // The button's tip text serves as the place's name, and places not shown on this page drop
        // out because Where returns an empty text for them.
        if (const std::string at = Where(place->getTipText().c_str(), box, place); !at.empty()) line += "; " + at;
    }
    // The move and close buttons are found by the command they send to the box. The cast gives
    // every pair the same type, which the braced list needs to be deduced.
    for (const auto& [what, control] :
         {std::pair{"its move button", SenderOf(box, box, FXWorldMoveBox::ID_MOVE)},
          std::pair{"its zoom out button", static_cast<const FXWindow*>(box->upperMapButton())},
          std::pair{"its close button", SenderOf(box, box, FXWorldMoveBox::ID_CLOSE_BOX)}})
        if (const std::string at = Where(what, box, control); !at.empty()) line += ", " + at;
    return line;
}

// The building entrance box's building and mode, with the rooms or shops of its list.
std::string EntranceLine(const FXEnterBox* box)
{
    if (!box || !box->shown()) return std::string();
    std::string line =
        "the building entrance box shows building " + box->buildingCode() + " in mode " + std::to_string(box->mode());
    if (box->mode() <= FXEnterBox::kShops) {
        // The list's id is reckoned from the mode, so the list ids must follow ID_GROUND_LIST in
        // the same order as the modes. Rows whose first cells are 101 and 102 give "with 2 rooms
        // (101 102)".
        const auto& rows = box->rows(FXEnterBox::ID_GROUND_LIST + box->mode());
        std::string numbers;
        for (const FXEnterBox::Row& row : rows) numbers += (numbers.empty() ? "" : " ") + row.cells[0];
        line += " with " + std::to_string(rows.size()) + " rooms (" + numbers + ")";
    }
    // Each mode has its own close button.
    for (const int id : {56, 60, 63, 69})
        if (const std::string at = Where("its close button", box, box->button(id)); !at.empty()) line += ", " + at;
    return line;
}

// One remembered text for each kind of line. Two kinds sharing a string would overwrite each other
// and be traced again on every call.
std::string g_beginner, g_levelUp, g_roomLight, g_mapButton, g_environment, g_exit, g_history, g_travel, g_entrance,
    g_profile, g_map, g_barButtons, g_barMode, g_picker, g_bodyLanguage;

const char* ModeName(int mode)
{
    switch (mode) {
    case chat::kModeYell: return "yell";
    case chat::kModeChat: return "chat";
    case chat::kModeWhisper: return "whisper";
    case chat::kModeParty: return "party";
    default: return "unknown";
    }
}

} // namespace

// The two tips and the environment box go silently when hidden, while the two bar buttons also
// tell when they have gone. The light button is passed as both dialog and control, since only its
// own visibility counts.
void TellTips(FXTarvoMainWindow* window)
{
    if (!window) return;
    // The beginner tip's corner button closes it on any page.
    if (const FXBeginerTipDialog* tip = window->GetBeginnerTip())
        TipTell(g_beginner, Where("the beginner tip's corner close", tip, tip->GetButton(FXDialogBox::ID_CANCEL)));
    if (const FXLevelUpTipDialog* tip = window->GetLevelUpTip())
        TipTell(g_levelUp, Where("the level-up tip's close", tip, tip->GetButton(FXLevelUpTipDialog::ID_CLOSE)));
    // The room's owner has the bar's room-light button, which toggles the environment
    // box; outdoors the map button stands at its place.
    if (const FXButtonEx* light = window->GetHomeLightButton())
        TipTellShown(g_roomLight, Where("the bar's room-light button", light, light),
                     "no room-light button is on the bar");
    // A disabled map button is treated like a missing one, so disabling it after it was told gives
    // the "no map button" line.
    if (const FXButtonEx* map = window->GetMapButton())
        TipTellShown(g_mapButton, map->isEnabled() ? Where("the bar's map button", map, map) : std::string(),
                     "no map button is on the bar");
    if (const FXEnvironmentInformationBox* box = window->GetEnvironmentBox())
        TipTell(g_environment,
                Where("the environment box's light button", box, box->button(FXEnvironmentInformationBox::ID_LIGHT)));
}

void TellChatHistory(FXTarvoMainWindow* window)
{
    const CMainWindowChat* chat = window ? window->GetChat() : nullptr;
    const FXChattingHistoryDialog* history = chat ? chat->History() : nullptr;
    TipTell(g_history, history && history->shown() ? "the chat history is shown" : "");
}

// The button places make up one text, so moving a single button traces the whole line again.
// Hiding the bar empties that text, and the places are told anew when it returns.
void TellChatBarState(FXTarvoMainWindow* window)
{
    auto* bar = window ? dynamic_cast<FXChattingTextFieldDialog*>(window->GetChatBar()) : nullptr;
    if (!bar) return;
    std::string buttons;
    for (const auto& [what, control] :
         {std::pair{"its icon button", static_cast<const FXWindow*>(bar->getIconButton())},
          std::pair{"its mode button", static_cast<const FXWindow*>(bar->getModeButton())},
          std::pair{"its body-language button", static_cast<const FXWindow*>(bar->getBodyLanguageButton())},
          std::pair{"its history button", static_cast<const FXWindow*>(bar->getHistoryButton())},
          std::pair{"its line", static_cast<const FXWindow*>(bar->getLine())}})
        if (const std::string at = Where(what, bar, control); !at.empty())
            buttons += (buttons.empty() ? "the chat bar's buttons: " : ", ") + at;
    TipTell(g_barButtons, buttons);
    // The mode is looked at only while the bar shows, and hiding the bar does not reset it: a bar
    // that comes back in the same mode adds no line.
    if (bar->shown()) TipTell(g_barMode, std::string("the chat bar is in ") + ModeName(bar->GetChatMode()) + " mode");
    const FXWindow* picker = bar->getIconPicker();
    TipTellShown(g_picker, picker && picker->shown() ? "the icon picker is shown" : "", "no icon picker is shown");
    const FXWindow* body = bar->getBodyLanguageBox();
    TipTellShown(g_bodyLanguage, body && body->shown() ? "the body-language box is shown" : "",
                 "no body-language box is shown");
}

void TellExitQuestion(FXTarvoMainWindow* window)
{
    const FXWindow* box = window ? window->GetExitBox() : nullptr;
    TipTell(g_exit, box && box->shown() ? "the exit question is shown" : "");
}

void TellTravelAndProfile(FXTarvoMainWindow* window)
{
    if (!window) return;
    TipTellShown(g_travel, TravelLine(window->GetTravelBox()), "no travel box is shown");
    TipTellShown(g_entrance, EntranceLine(window->GetEnterBox()), "no building entrance box is shown");
    // The cast makes a dialog of another type at this place count as no profile box.
    const auto* profile = dynamic_cast<const FXSkinDialog*>(window->DialogAt(dialogplace::kProfile));
    std::string shown;
    if (profile && profile->shown()) {
        // An empty place is put into words here, so the line still tells that the box is open when
        // its close button can't be clicked.
        const std::string close = Where("its close button", profile, profile->getCloseButton());
        shown = "the avatar profile box is shown, " + (close.empty() ? std::string("with no close button") : close);
    }
    TipTellShown(g_profile, shown, "no avatar profile box is shown");
    const FXWindow* map = window->DialogAt(kPlaceMap);
    TipTellShown(g_map, map && map->shown() ? "the world map is shown" : "", "no world map is shown");
}
