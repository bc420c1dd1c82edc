/*
 * Builds the chat bar, with four picture buttons beside the text line, and keeps the line, the
 * chat mode and the bar's width in step. Button commands arrive through the message map and open
 * the icon picker, body language or history windows, or move to the next mode. SetChatMode carries
 * a mode to both the button and the line, which does the sending itself. The bar resizes on
 * updates to fit what is typed. The history and body language windows may be absent, and their
 * buttons then open nothing.
 */
#include "chat/FXChattingTextFieldDialog.h"

#include <algorithm>
#include <cstdint>

#include "chat/ChatCalls.h"
#include "chat/ChatCodes.h"
#include "chat/ChatLineHost.h"
#include "chat/ChatPickers.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXChattingText.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"

namespace {

constexpr int kIconButtonString = 620;
constexpr int kBodyButtonString = 622;
constexpr int kHistoryButtonString = 623;
constexpr int kChatTipString = 621;
constexpr int kWhisperTipString = 624;
constexpr int kPartyTipString = 625;
constexpr int kYellTipString = 626;
// Refusing an icon: the yell limit leaves room for no more icon codes at this length.
constexpr FXint kYellIconLimit = 22;
constexpr FXint kMaxRowsForIcons = 5;
constexpr FXuint kLineOptions = 0x1858D00;
constexpr FXuint kRichTextStyle = 0x2000000;

// An unknown mode gets the chat tip.
int TipOf(int mode)
{
    switch (mode) {
    case chat::kModeYell: return kYellTipString;
    case chat::kModeWhisper: return kWhisperTipString;
    case chat::kModeParty: return kPartyTipString;
    default: return kChatTipString;
    }
}

// The mode is the index into the table; one outside its five entries gives no picture instead of
// reading past the end.
FXIcon* ModePicture(const std::array<FXIcon*, 5>& table, int mode)
{
    return (mode >= 0 && mode < static_cast<int>(table.size())) ? table[static_cast<size_t>(mode)] : nullptr;
}

} // namespace

// The entries with id 0 catch messages sent to the dialog itself: a click puts the focus in the
// line, and an update refits the width.
static const FXMapEntry FXChattingTextFieldDialogMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXChattingTextFieldDialog::ID_INSERT_ICON, FXChattingTextFieldDialog::onCmdInsertIcon),
    TFX_MAPFUNC(SEL_COMMAND, FXChattingTextFieldDialog::ID_ICON_PICKER,
                FXChattingTextFieldDialog::onCmdToggleIconPicker),
    TFX_MAPFUNC(SEL_COMMAND, FXChattingTextFieldDialog::ID_CYCLE_MODE, FXChattingTextFieldDialog::onCmdCycleMode),
    TFX_MAPFUNC(SEL_COMMAND, FXChattingTextFieldDialog::ID_BODY_LANGUAGE,
                FXChattingTextFieldDialog::onCmdToggleBodyLanguage),
    TFX_MAPFUNC(SEL_COMMAND, FXChattingTextFieldDialog::ID_HISTORY, FXChattingTextFieldDialog::onCmdToggleHistory),
    TFX_MAPFUNC(SEL_CLICKED, 0, FXChattingTextFieldDialog::onCmdFocusText),
    TFX_MAPFUNC(SEL_UPDATE, 0, FXChattingTextFieldDialog::onUpdateWidth),
    TFX_MAPFUNC(SEL_COMMAND, FXChattingTextFieldDialog::ID_LINE_SENT, FXChattingTextFieldDialog::onCmdLineSent),
};
TFX_IMPLEMENT(FXChattingTextFieldDialog, FXDialogBox, FXChattingTextFieldDialogMap,
              TFX_COUNT(FXChattingTextFieldDialogMap))

FXChattingTextFieldDialog::FXChattingTextFieldDialog(FXApp* app, const FXChatBarPictures& pictures,
                                                     chat::IChatLineHost& host, chat::IChatCalls& calls,
                                                     FXFont* lineFont)
    : FXDialogBox(app, "Chatting Text Field", kOptions, 0, 0, kEmptyWidth, 0, 0, 0, 0, pictures.title, nullptr, nullptr,
                  0, 0, nullptr, nullptr, nullptr),
      m_host(&host), m_calls(&calls), m_pictures(pictures)
{
    auto* frame = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    frame->setBorderColor(kBorderColour);
    auto* buttons = new FXMatrix(frame, 2, MATRIX_BY_COLUMNS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // A button is as big as its picture, its label drawn over it: the empty bar is the
    // two columns of pictures, so every button stays inside it.
    auto makeButton = [&](const std::string& label, FXIcon* icon, FXIcon* pressed, FXuint id) {
        // Without a picture the size is not fixed, so the zeros passed below do not shrink the
        // button to nothing.
        const FXuint fixed = icon ? LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT : 0;
        auto* b = new FXButtonEx(buttons, label, icon, this, id, TEXT_OVER_ICON | fixed, 0, 0,
                                 icon ? icon->getWidth() : 0, icon ? icon->getHeight() : 0);
        return fxDressPictureButton(b, pressed, nullptr, kLargeButtonSounds);
    };
    m_iconButton = makeButton(host.UiString(kIconButtonString), pictures.icon, pictures.iconPressed, ID_ICON_PICKER);
    m_modeButton =
        makeButton("", ModePicture(pictures.modes, m_mode), ModePicture(pictures.modesPressed, m_mode), ID_CYCLE_MODE);
    m_modeButton->setTipText(host.UiString(kChatTipString));
    m_bodyButton =
        makeButton(host.UiString(kBodyButtonString), pictures.animation, pictures.animationPressed, ID_BODY_LANGUAGE);
    m_historyButton =
        makeButton(host.UiString(kHistoryButtonString), pictures.history, pictures.historyPressed, ID_HISTORY);
    constexpr FXint kTopPad = 2, kBottomPad = 3;
    auto* outer =
        new FXVerticalFrame(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, kTopPad, kBottomPad, 0, 0);
    m_inner = new FXVerticalFrame(outer, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The line's target is this dialog, so its notification on sending arrives at onCmdLineSent.
    m_line = new FXChattingText(m_inner, host, calls, this, ID_LINE_SENT, kLineOptions | LAYOUT_FIX_WIDTH, 0, 0,
                                kLineWidth, 0);
    m_line->setTextStyle(kRichTextStyle);
    if (lineFont) m_line->setFont(lineFont);
    m_line->setMarginLeft(1);
    m_line->setMarginTop(0);
    m_line->setMarginBottom(0);
    m_line->setTextColor(kLineTextColour);
    // The line's text is light whatever the scheme, while the scheme's back colour for
    // text areas is light too: the line stands on the scheme's darkest colour instead.
    if (app) m_line->setBackColor(app->getBorderColor());
    m_picker = new FXChattingLanguageIconDialog(app, pictures.pickerHead, pictures.pickerClose, pictures.chatIcons,
                                                this, host);
}

// Both need the pointer: the dialog to open and close the window, the line to add what was sent.
// Null is accepted, as toggle and the line each test for it.
void FXChattingTextFieldDialog::setHistoryDialog(FXChattingHistoryDialog* history)
{
    m_history = history;
    m_line->SetHistory(history);
}

void FXChattingTextFieldDialog::FocusLine() { m_line->setFocus(); }

// Gives the line the focus and also hands it the key already pressed, so that the first character
// typed elsewhere is not lost.
long FXChattingTextFieldDialog::TakeKey(FXObject* sender, void* keyEvent)
{
    FocusLine();
    return m_line->handle(sender, FXSEL(SEL_KEYPRESS, 0), keyEvent);
}

void FXChattingTextFieldDialog::SetChatMode(int mode)
{
    m_mode = mode;
    m_modeButton->setTipText(m_host->UiString(TipOf(mode)));
    m_modeButton->setIcon(ModePicture(m_pictures.modes, mode));
    m_modeButton->setPressedIcon(ModePicture(m_pictures.modesPressed, mode));
    // The line decides by its own copy of the mode, so the two must change together. Setting
    // m_mode alone would show one mode and send in another.
    m_line->mode = mode;
    // A standing yell sign ends with any call, even one that sets yell again. The sign is removed
    // on this side whether or not the shutdown call succeeds.
    if (m_host->HasAvatar() && m_host->HasYellSign()) {
        if (!m_calls->ShutdownPublicInformation()) m_host->ErrorBox("ShutdownPublicInformation rpc error");
        m_host->RemoveYellSign();
    }
}

long FXChattingTextFieldDialog::onCmdInsertIcon(FXObject*, FXSelector, void* ptr)
{
    // The pointer carries the icon number itself, not an address, and must not be dereferenced.
    const auto icon = static_cast<int>(reinterpret_cast<std::intptr_t>(ptr));
    const FXint length = m_line->getLength();
    // A yell of 21 bytes still takes an icon, one of 22 does not. The focus goes back to the line
    // on a refusal too, so typing can continue.
    if (m_line->mode == chat::kModeYell && length >= kYellIconLimit) {
        m_host->PlayUiSound(FXChattingText::kTooLongSound);
        FocusLine();
        return 1;
    }
    if (length > FXChattingText::kMaxBytes || m_line->getNumRows() >= kMaxRowsForIcons) {
        m_host->PlayUiSound(FXChattingText::kTooManySound);
        FocusLine();
        return 1;
    }
    const std::string code = chat::IconCode(icon);
    // Leaves before the resize, so an icon without a code changes nothing.
    if (code.empty()) return 1;
    const FXRichFont* font = m_line->getRichFont();
    const FXIcon* picture = font ? font->getIcon(icon) : nullptr;
    const FXint grown = m_width + (picture ? picture->getWidth() : 0);
    // Grows by the picture's width up to kMaxWidthForIcons, but never shrinks a bar that is
    // already wider. If the cap were 410, a bar of 400 with a picture of 20 would become 410, and
    // a bar of 450 would stay at 450.
    resize(std::min(grown, std::max(m_width, kMaxWidthForIcons)), m_height);
    m_line->recalc();
    m_line->insertText(m_line->getCursorPos(), code, true);
    m_line->makePositionVisible(m_line->getCursorPos());
    FocusLine();
    return 1;
}

// Goes through the window's own show and hide, which for the history fill its rows and clear them
// again.
void FXChattingTextFieldDialog::toggle(FXTopWindow* window)
{
    if (!window) return;
    if (window->shown()) window->hide();
    else window->show();
}

long FXChattingTextFieldDialog::onCmdToggleIconPicker(FXObject*, FXSelector, void*)
{
    if (m_picker) {
        if (m_picker->shown()) {
            m_picker->hide();
        } else {
            // Placed at each opening, so a picker that was moved returns to the bottom right
            // corner: one 200 wide on a screen of 800 starts at 600.
            m_picker->move(kScreenWidth - m_picker->getWidth(), kScreenHeight - m_picker->getHeight());
            m_picker->show();
        }
    }
    FocusLine();
    return 1;
}

// Steps from chat to whisper, yell, party and back to chat. A command from the main window goes
// straight to chat instead, whatever the mode was.
long FXChattingTextFieldDialog::onCmdCycleMode(FXObject* sender, FXSelector, void*)
{
    int next = chat::kModeChat;
    if (!m_mainWindow || sender != m_mainWindow) {
        switch (m_mode) {
        case chat::kModeYell: next = chat::kModeParty; break;
        case chat::kModeChat: next = chat::kModeWhisper; break;
        case chat::kModeWhisper: next = chat::kModeYell; break;
        default: next = chat::kModeChat; break;
        }
    }
    SetChatMode(next);
    FocusLine();
    return 1;
}

long FXChattingTextFieldDialog::onCmdToggleBodyLanguage(FXObject*, FXSelector, void*)
{
    toggle(m_bodyLanguage);
    FocusLine();
    return 1;
}

// Unlike the icon and body language buttons, this one does not return the focus to the line.
long FXChattingTextFieldDialog::onCmdToggleHistory(FXObject*, FXSelector, void*)
{
    toggle(m_history);
    return 1;
}

long FXChattingTextFieldDialog::onCmdFocusText(FXObject*, FXSelector, void*)
{
    FocusLine();
    return 1;
}

// Fits the bar to the text at every update. While an input method is still composing and no text
// is entered, the width allows a fixed slack instead, and an empty line falls back to kEmptyWidth.
long FXChattingTextFieldDialog::onUpdateWidth(FXObject* sender, FXSelector sel, void* ptr)
{
    const bool noText = m_line->getLength() == 0;
    const bool noComposition = m_line->getCompositionText().empty();
    FXint width = m_width;
    if (noText && noComposition) width = kEmptyWidth;
    else if (noText) width = m_width + kCompositionSlack - m_inner->getWidth();
    else width = m_width + m_line->getContentWidth() + kTextSlack - m_inner->getWidth();
    // Resizing only on a change avoids a needless resize at each update.
    if (width != m_width) resize(width, m_height);
    m_inner->recalc();
    return FXDialogBox::onUpdate(sender, sel, ptr);
}

// Nothing is left to do here: the line sends and records its text itself after this returns.
long FXChattingTextFieldDialog::onCmdLineSent(FXObject*, FXSelector, void*) { return 1; }
