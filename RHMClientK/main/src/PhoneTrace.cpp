/*
 * Works out where the hand phone's controls, its list rows and the open message boxes sit in
 * root-window coordinates, and reports them as text. Each call of TellHandPhone builds the present
 * state afresh and passes it to Tell, which compares it with the string kept for that subject and
 * prints only a difference. Those strings are globals that outlive the call, so what is printed
 * depends on what earlier calls saw.
 */
#include "PhoneTrace.h"

#include <cstdio>
#include <string>

#include "chat/FXFriendTreeList.h"
#include "chat/FXHandPhone.h"
#include "chat/FXMemoList.h"
#include "core/ClientServices.h"
#include "platform/Trace.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXText.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

std::string Centre(const FXWindow* w)
{
    return std::to_string(w->getRootX() + w->getWidth() / 2) + "," + std::to_string(w->getRootY() + w->getHeight() / 2);
}

bool Drawn(const FXWindow* w)
{
    // The window and its ancestors must be shown. The climb ends at the root, which has no parent
    // and is not asked. The width test then drops a window that has no width yet.
    for (const FXWindow* p = w; p && p->getParent(); p = p->getParent())
        if (!p->shown()) return false;
    return w->getWidth() > 0;
}

// The window under `under` that toggles `target` (the bar's phone button).
FXWindow* ToggleOf(FXWindow* under, FXObject* target)
{
    if (!under) return nullptr;
    // In FOX a button that shows and hides a window has it as target and ID_TOGGLESHOWN as
    // selector, so this pair finds the button without knowing its name. The search goes depth
    // first and stops at the first match.
    if (under->getTarget() == target && under->getSelector() == FXWindow::ID_TOGGLESHOWN) return under;
    for (FXWindow* c = under->getFirst(); c; c = c->getNext())
        if (FXWindow* found = ToggleOf(c, target)) return found;
    return nullptr;
}

// Prints the text when it differs from what this key printed last.
void Tell(std::string& last, const std::string& text)
{
    if (text == last) return;
    // Kept even when empty: a closed phone prints nothing but clears the memory, so opening it
    // again on the same page prints the line again.
    last = text;
    if (!text.empty()) platform::Trace("qvld: %s\n", text.c_str());
}

std::string g_button, g_page, g_rows, g_boxes;

} // namespace

void TellHandPhone(FXTarvoMainWindow* window)
{
    auto* phone = window ? dynamic_cast<FXHandPhone*>(window->HandPhone()) : nullptr;
    if (!phone) return;
    FXWindow* button = ToggleOf(window, phone);
    if (button && Drawn(button)) Tell(g_button, "the hand phone button at " + Centre(button));

    std::string page, rows;
    if (phone->shown() && Drawn(phone->GetButton(FXHandPhone::ID_FRIENDS))) {
        page = "the hand phone shows page " + std::to_string(phone->GetMode()) + ", its friends button at " +
               Centre(phone->GetButton(FXHandPhone::ID_FRIENDS)) + ", its messages button at " +
               Centre(phone->GetButton(FXHandPhone::ID_MESSAGES));
        if (Drawn(phone->GetTalkInput()))
            page += ", its talk input at " + Centre(phone->GetTalkInput()) + ", its conversation holds " +
                    std::to_string(phone->GetConversation()->getNumItems()) + " rows";
        // Rows are joined by a newline and the trace prefix, so one Trace call gives each row its
        // own prefixed line. getYPosition is the scroll offset, zero or negative in FOX, so adding
        // it follows the scrolling.
        FXFriendTreeList* tree = phone->GetFriendTree();
        if (phone->GetMode() == FXHandPhone::kFriends && Drawn(tree))
            for (FXTreeItem* g = tree->getFirstItem(); g; g = g->getNext())
                for (FXTreeItem* f = g->getFirst(); f; f = f->getNext())
                    rows += "the hand phone's friend " + f->getText() + " at " +
                            std::to_string(tree->getRootX() + f->getX() + 8) + "," +
                            std::to_string(tree->getRootY() + tree->getYPosition() + f->getY() +
                                           tree->friendRowHeight() / 2) +
                            "\nqvld: ";
        // The y is the row's middle: with rows 20 high, row 2 lies 2 * 20 + 10 = 50 below the top
        // of the content.
        FXList* list = phone->GetMessageList();
        if (phone->GetMode() == FXHandPhone::kMessages && Drawn(list))
            for (FXint i = 0; i < list->getNumItems(); ++i)
                rows += "the hand phone's message " + std::to_string(i) + " at " +
                        std::to_string(list->getRootX() + 20) + "," +
                        std::to_string(list->getRootY() + list->getYPosition() + i * list->getItemHeight() +
                                       list->getItemHeight() / 2) +
                        "\nqvld: ";
    }
    // The size test matters with no rows, where size() - 7 would wrap round to a huge number.
    if (rows.size() >= 7) rows.resize(rows.size() - 7); // the last "\nqvld: "
    Tell(g_page, page);
    Tell(g_rows, rows);

    // The boxes' lines are the trace's: a server sending notice after notice would
    // otherwise fill standard error with them.
    if (!platform::TraceOn()) return;
    std::string boxes;
    for (FXTarvoMessageBox* box : OpenMessageBoxes()) {
        FXWindow* first = box->GetButtonOf(FXTarvoMessageBox::ANSWER_FIRST);
        if (box->shown() && first && Drawn(first))
            boxes += (boxes.empty() ? "" : "\nqvld: ") + std::string("a message box says \"") + box->GetText() +
                     "\", its first button at " + Centre(first);
    }
    // Once the last box has gone, that once.
    constexpr const char* kNoBox = "no message box is shown";
    // After a box closes, g_boxes still holds its text, so kNoBox is printed. On the next call
    // g_boxes equals kNoBox and the empty text is stored silently. From then on both are empty and
    // nothing is printed until a box appears.
    Tell(g_boxes, !boxes.empty() || g_boxes.empty() || g_boxes == kNoBox ? boxes : kNoBox);
}
