/*
 * Builds two small pickers for the chat line. The icon dialog has one tab and list per icon group,
 * and reports a picked icon number to the target given at construction. The body-language box
 * lists five gestures and asks the host to play the chosen one. In both, the number to act on is
 * stored in the row itself, so the pick handlers need no lookup table.
 */
#include "chat/ChatPickers.h"

#include <cstdint>
#include <cstdio>

#include "chat/ChatIcons.h"
#include "chat/ChatLineHost.h"
#include "platform/Trace.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIconList.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTabBook.h"
#include "widgets/FXTableList.h"
#include "widgets/FXYItemList.h"

namespace {

constexpr int kBodyRows = 5;
// Runs in step with kBodyActions: row 2 shows string 395 and plays action 16. Reordering one array
// alone would give rows the wrong gesture.
constexpr int kBodyStrings[kBodyRows] = {393, 394, 395, 396, 397};
constexpr int kBodyActions[kBodyRows] = {33, 31, 16, 39, 18};

} // namespace

// The icon picker.

static const FXMapEntry FXChattingLanguageIconDialogMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXChattingLanguageIconDialog::ID_PICK, FXChattingLanguageIconDialog::onCmdPick),
};
TFX_IMPLEMENT(FXChattingLanguageIconDialog, FXDialogBox, FXChattingLanguageIconDialogMap,
              TFX_COUNT(FXChattingLanguageIconDialogMap))

FXChattingLanguageIconDialog::FXChattingLanguageIconDialog(FXApp* app, FXIcon* head, FXIcon* close,
                                                           const std::vector<FXIcon*>& chatIcons, FXObject* target,
                                                           chat::IChatLineHost& host)
    : FXDialogBox(app, "Chatting Icon", kOptions, 0, 0, kWidth, kHeight, 0, 0, 0, head, nullptr, close, 1, 0, nullptr,
                  nullptr, nullptr),
      m_host(&host), m_pickTarget(target)
{
    auto* outer = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* middle = new FXVerticalFrame(outer, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    middle->setBorderColor(0xFF1F66A6);
    auto* inner = new FXVerticalFrame(middle, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    inner->setBorderColor(0xFF000042);
    inner->setBackColor(0xFF2F694A);
    // The picker's widgets, and every widget made after them, take these colours.
    for (FXuint i = 0; i < 4; ++i) app->setColorSetting(i, kColours[i]);
    // Sends ID_CANCEL to the dialog itself, so the base class handles the closing.
    new FXButton(inner, "", close, this, FXDialogBox::ID_CANCEL, 0);
    m_tabs = new FXTabBook(inner, nullptr, 0, TABBOOK_TOPTABS | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    m_tabs->setBackColor(kTabColour);
    const std::string prefix = host.UiString(chat::kIconItemPrefixString);
    for (size_t g = 0; g < chat::kChatIconGroups.size(); ++g) {
        const chat::ChatIconGroup& group = chat::kChatIconGroups[g];
        // Gives null when the caller's icon vector is shorter than the group table, so an item
        // then has no picture instead of reading past the end.
        auto picture = [&](int icon) {
            return icon >= 0 && static_cast<size_t>(icon) < chatIcons.size() ? chatIcons[static_cast<size_t>(icon)]
                                                                             : nullptr;
        };
        // The tab shows its group's first icon. The tab book pairs its children by order, so each
        // tab item must be made just before its page.
        new FXTabItem(m_tabs, "", picture(group.first), 0);
        auto* page = new FXVerticalFrame(m_tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 0, 0);
        auto* list = new FXYItemList(page, this, ID_PICK,
                                     YLIST_BIG_ICONS | YLIST_COLUMNS | YLIST_FLOW_ROWS | ICONLIST_SINGLESELECT |
                                         LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                     0, 0, 0, 0);
        list->setBackColor(kListColour);
        // The rows' data are icon numbers, not game items.
        for (int k = 0; k < group.count; ++k) {
            char digits[24] = {};
            // Group from 1, then the place in two digits: the sixth icon of the second group gives
            // "205" after the prefix.
            std::snprintf(digits, sizeof digits, "%d%02d", static_cast<int>(g) + 1, k);
            const int icon = group.first + k;
            // The icon number itself is carried in the data pointer and must never be
            // dereferenced. Icon 0 becomes a null pointer, so null is a valid value here.
            list->appendItem(new FXYItem(prefix + digits, picture(icon), picture(icon),
                                         reinterpret_cast<void*>(static_cast<std::intptr_t>(icon))));
        }
        m_lists.push_back(list);
    }
}

// The group counts from 0 here, unlike the group ChatIconPlace gives; null when out of range.
FXYItemList* FXChattingLanguageIconDialog::getList(int group) const
{
    return group >= 0 && static_cast<size_t>(group) < m_lists.size() ? m_lists[static_cast<size_t>(group)] : nullptr;
}

// Serves the lists of every group, so it finds the right one from the sender. A sender that is not
// an icon list, or a list without a current item, ends the pick with no sound and no message.
long FXChattingLanguageIconDialog::onCmdPick(FXObject* sender, FXSelector, void*)
{
    const auto* list = dynamic_cast<const FXIconList*>(sender);
    if (!list) return 1;
    const FXIconItem* item = list->getItem(list->getCurrentItem());
    if (!item) return 1;
    const auto icon = reinterpret_cast<std::intptr_t>(item->getData());
    m_host->PlayUiSound(kPickSound);
    // The target sees this dialog as the sender, not the list, and gets the icon number in the
    // pointer argument; it must cast it back the same way.
    if (m_pickTarget) m_pickTarget->handle(this, FXSEL(SEL_COMMAND, ID_PICK), reinterpret_cast<void*>(icon));
    return 1;
}

// The body-language box.

static const FXMapEntry FXBodyLanguageBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXBodyLanguageBox::ID_PICK, FXBodyLanguageBox::onCmdPick),
    TFX_MAPFUNC(SEL_PAINT, 0, FXBodyLanguageBox::onPaint),
};
TFX_IMPLEMENT(FXBodyLanguageBox, FXDialogBox, FXBodyLanguageBoxMap, TFX_COUNT(FXBodyLanguageBoxMap))

FXBodyLanguageBox::FXBodyLanguageBox(FXApp* app, const Pictures& pictures, chat::IChatLineHost& host)
    : FXDialogBox(app, "", kOptions, 0, 0, kWidth, kHeight, 0, 0, 0, pictures.head, pictures.miniTitle, nullptr, 1, 0,
                  nullptr, nullptr, nullptr),
      m_host(&host), m_arrow(pictures.arrow)
{
    auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    static const FXint kColumns[1] = {kColumnWidth};
    m_list = new FXTableList(frame, kColumns, 1, kRowHeight, this, ID_PICK, LAYOUT_EXPLICIT, 11, 0, 69, 81,
                             TABLE_SELECTION_MARKER);
    m_list->setSelBackColour(0xFF76947B);
    m_list->setTextColour(0xFF141414);
    m_list->setLineColour(0xFFD7FFDC);
    m_list->setMarkerIcon(m_arrow);
    // The table's own green slider (range 0 to 0 while every row fits) is the box's.
    for (int row = 0; row < kBodyRows; ++row) {
        // The action is the row's one data value, read back by onCmdPick with getData(0).
        const std::uint32_t action = static_cast<std::uint32_t>(kBodyActions[row]);
        m_list->appendItem(new FXTableItem(host.UiString(kBodyStrings[row]), 1, &action));
    }
    // The three border pictures fit round the list, which covers x 11 to 79 and y 0 to 80: the
    // left one is 11 wide, the right one starts at 80 and the bottom one at 81. Moving or resizing
    // the list means changing these too, and the rectangle in onPaint.
    new FXLabel(frame, "", pictures.left, LAYOUT_EXPLICIT, 0, 0, 11, 90, 0, 0, 0, 0);
    new FXLabel(frame, "", pictures.right, LAYOUT_EXPLICIT, 80, 0, 9, 90, 0, 0, 0, 0);
    new FXLabel(frame, "", pictures.bottom, LAYOUT_EXPLICIT, 11, 81, 69, 9, 0, 0, 0, 0);
}

// Gives the action for a row number without needing a box; -1 when there is no such row.
int FXBodyLanguageBox::RowAction(int row) { return row >= 0 && row < kBodyRows ? kBodyActions[row] : -1; }

long FXBodyLanguageBox::onCmdPick(FXObject*, FXSelector, void*)
{
    const FXTableItem* row = m_list->getCurrentItem();
    // While m_emoteSwitch is 0 picks are swallowed: the message still counts as handled, but no
    // action starts.
    if (!row || m_emoteSwitch == 0) return 1;
    const int action = static_cast<int>(row->getData(0));
    platform::Trace("actionindex = %d\n", action);
    m_host->ChangeAction(action);
    return 1;
}

void FXBodyLanguageBox::show()
{
    int screenW = 0, screenH = 0;
    m_host->GameWindowSize(screenW, screenH);
    // A position of 0,0, as the constructor sets it, counts as not yet placed and puts the box at
    // the right edge, kBottomGap above the bottom. At any other position the box is centred, so a
    // place the user dragged it to is not kept.
    if (m_x == 0 && m_y == 0) position(screenW - m_width, screenH - m_height - kBottomGap, m_width, m_height, 0);
    else position((screenW - m_width) / 2, (screenH - m_height) / 2, m_width, m_height, 1);
    FXDialogBox::show();
    raise();
}

long FXBodyLanguageBox::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    // The base paints first; called later, it could cover the grid drawn below.
    FXDialogBox::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setForeground(kFillColour);
    // The same 69 by 81 size as the list, but 25 further down, since these coordinates are the
    // whole box's and the list's are its frame's.
    dc.fillRectangle(11, 25, 69, 81);
    dc.setForeground(kLineColour);
    dc.drawLine(11, 25, 70, 25);
    dc.drawLine(11, 25, 11, 105);
    // One line under each of the five rows, 16 apart: 41, 57, 73, 89 and 105, where 105 is 25 + 5
    // * 16.
    for (FXint y = 41; y <= 105; y += 16) dc.drawLine(11, y, 70, y);
    return 1;
}
