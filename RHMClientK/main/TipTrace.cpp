/*
 * Traces where certain buttons are, and whether the chat history and exit question are shown. Each
 * Tell function builds a text for the present state, and TipTell prints it only when it differs
 * from the last one, so they can be called repeatedly without flooding the trace.
 */
#include "TipTrace.h"

#include <cstdio>
#include <string>

#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXTipDialogs.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "platform/Trace.h"
#include "tarvofox/FXButtonEx.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

// An empty text is remembered but not printed, so something that is hidden and then shown again at
// the same spot is told again.
void TipTell(std::string& last, const std::string& text)
{
    if (text == last) return;
    last = text;
    if (!text.empty()) platform::Trace("qvld: %s\n", text.c_str());
}

std::string Where(const char* what, const FXWindow* dialog, const FXWindow* control)
{
    // Gives the control's centre in root coordinates, or an empty text if it cannot be seen or has
    // no width yet. A control at x 100 with width 21 gives 110, as the half is rounded down.
    if (!dialog || !dialog->shown() || !control || !control->shown() || control->getWidth() <= 0) return std::string();
    return std::string(what) + " at " + std::to_string(control->getRootX() + control->getWidth() / 2) + "," +
           std::to_string(control->getRootY() + control->getHeight() / 2);
}

// One remembered text for each thing told, so a change in one does not repeat the others.
std::string g_beginner, g_levelUp, g_roomLight, g_environment, g_exit, g_history;

} // namespace

void TellTips(FXTarvoMainWindow* window)
{
    if (!window) return;
    // The beginner tip's corner button closes it on any page.
    if (const FXBeginerTipDialog* tip = window->GetBeginnerTip())
        TipTell(g_beginner, Where("the beginner tip's corner close", tip, tip->GetButton(FXDialogBox::ID_CANCEL)));
    if (const FXLevelUpTipDialog* tip = window->GetLevelUpTip())
        TipTell(g_levelUp, Where("the level-up tip's close", tip, tip->GetButton(FXLevelUpTipDialog::ID_CLOSE)));
    // The room's owner has the bar's room-light button; it toggles the environment box.
    if (const FXButtonEx* light = window->GetHomeLightButton())
        TipTell(g_roomLight, Where("the bar's room-light button", light, light));
    if (const FXEnvironmentInformationBox* box = window->GetEnvironmentBox())
        TipTell(g_environment, Where("the environment box's light button", box, box->button(FXEnvironmentInformationBox::ID_LIGHT)));
}

void TellChatHistory(FXTarvoMainWindow* window)
{
    const CMainWindowChat* chat = window ? window->GetChat() : nullptr;
    const FXChattingHistoryDialog* history = chat ? chat->History() : nullptr;
    // A missing window, chat or history counts as hidden and resets the remembered text.
    TipTell(g_history, history && history->shown() ? "the chat history is shown" : "");
}

void TellExitQuestion(FXTarvoMainWindow* window)
{
    const FXWindow* box = window ? window->GetExitBox() : nullptr;
    TipTell(g_exit, box && box->shown() ? "the exit question is shown" : "");
}
