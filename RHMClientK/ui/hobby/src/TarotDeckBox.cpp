/*
 * Runs the tarot dialog: the player picks one of three reading kinds, draws a card, may edit its
 * text and sends it to the selected avatar. SetPage moves between three pages, 0 for the choice, 1
 * for the draw and 2 for editing, by hiding every control and showing those the page needs. m_kind
 * outlives a redraw, while m_card and m_orientation are -1 until onCmdResult draws. The button
 * handlers then adjust single buttons within a page, and onPaint follows m_page.
 */
#include "platform/Trace.h"
#include <cstdio>
#include <string>

#include "TarotPanel.h"
#include "app/GameRandom.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "hobby/TarotBoxes.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"

static const FXMapEntry FXTaroCardDeckBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTaroCardDeckBox::onPaint),
    // The intro buttons choose on a click: a picture button sends only its command.
    TFX_MAPFUNCS(SEL_COMMAND, FXTaroCardDeckBox::ID_INTRO1, FXTaroCardDeckBox::ID_INTRO3,
                 FXTaroCardDeckBox::onCmdReading),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardDeckBox::ID_MIX, FXTaroCardDeckBox::onCmdMix),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardDeckBox::ID_RESULT, FXTaroCardDeckBox::onCmdResult),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardDeckBox::ID_RETRY, FXTaroCardDeckBox::onCmdRetry),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardDeckBox::ID_VIEW, FXTaroCardDeckBox::onCmdView),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardDeckBox::ID_SEND, FXTaroCardDeckBox::onCmdSend),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardDeckBox::ID_FIRST, FXTaroCardDeckBox::onCmdFirst),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardDeckBox::ID_EDIT, FXTaroCardDeckBox::onCmdEdit),
    TFX_MAPFUNC(SEL_CHANGED, FXTaroCardDeckBox::ID_TEXT, FXTaroCardDeckBox::onTextChanged),
};
TFX_IMPLEMENT(FXTaroCardDeckBox, FXSkinDialog, FXTaroCardDeckBoxMap, TFX_COUNT(FXTaroCardDeckBoxMap))

namespace {

constexpr FXuint kDeckDialogOptions = 0xfa0000;
// Indices into kActions and m_actions. They follow the command ids from ID_MIX to ID_EDIT, so ids,
// indices and table must keep one order.
constexpr int kMix = 0, kResult = 1, kRetry = 2, kView = 3, kSend = 4, kFirst = 5, kEdit = 6;
constexpr int kChooseText = 759, kDrawText = 760, kReadText = 944, kSwearText = 946, kNoAvatarText = 919;
constexpr int kSentText = 943, kDeckTitleText = 35, kKindNames = 761;
// The card name stands under the draw's animation, the reading under it.
constexpr FXint kNameTop = 83;

struct Action {
    const char* picture;
    const char* disabled;
    FXint x, y;
};
// Some buttons share a place: view and send at 248,227, and retry, first and edit at 151,227.
// Whoever shows one of them must hide the others there.
constexpr Action kActions[7] = {
    {"taro_main_mix", "taro_main_mix_d", 252, 16},      {"taro_main_result", "taro_main_result_d", 252, 45},
    {"taro_main_retry", "taro_main_retry_d", 151, 227}, {"taro_main_view", "taro_main_view_d", 248, 227},
    {"taro_main_send", "taro_main_send_d", 248, 227},   {"taro_main_first", "taro_main_send_d", 151, 227},
    {"taro_main_edit", "taro_main_send_d", 151, 227},
};

void Enable(FXWindow* w, bool on)
{
    if (on) w->enable();
    else w->disable();
}

} // namespace

FXTaroCardDeckBox::FXTaroCardDeckBox(FXApp* app, ITarotHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kDeckDialogOptions, 0, 0, kWidth, kHeight, 2, 2, 300, 18), m_host(&host)
{
    m_titleLabel->setTextColor(0xffffffff);
    FXVerticalFrame* frame = tarot::BoxFrame(*this, kWidth, kHeight, kTitleHeight);
    for (int k = 0; k < 3; ++k) {
        const std::string name = "taro_intro_btn" + std::to_string(k + 1);
        m_intro[k] = kWidgetSkin.Button(frame, this, static_cast<FXuint>(ID_INTRO1 + k), name,
                                        27 + (k == 0   ? 0
                                              : k == 1 ? 106
                                                       : 210),
                                        4, 68, 68, kSilentButton);
    }
    m_introBack = fxPictureLabel(frame, kWidgetSkin.Gif("taro_introback"), 9, 76, 310, 173, 2);
    // Card -1 is no known card, so this yields the card back.
    m_picture = fxPictureLabel(frame, tarot::CardPicture(-1, -1), 13, 6, 120, 240, 2);
    m_animation = new FXAnimationButton(frame, "", kWidgetSkin.Gif("taro_main_ani0"), nullptr, 0, LAYOUT_EXPLICIT, 138,
                                        17, 111, 44);
    m_animation->setBackColor(0);
    std::vector<FXIcon*> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(kWidgetSkin.Gif("taro_main_ani" + std::to_string(i)));
    m_animation->setAnimation(frames, 500);
    m_animation->stopAnimation();
    for (int i = 0; i < 7; ++i) {
        const Action& a = kActions[i];
        m_actions[i] = fxPictureButton(frame, this, static_cast<FXuint>(ID_MIX + i),
                                       kWidgetSkin.ButtonFaces(a.picture, std::string(a.picture) + "_", a.disabled),
                                       a.x, a.y, 55, 16, kSilentButton);
    }
    m_actions[kSend]->hide();
    m_cardName = tarot::CardNameLabel(frame, kNameTop);
    m_text = tarot::ReadingView(frame, this, ID_TEXT, kNameTop);
}

FXTaroCardDeckBox::~FXTaroCardDeckBox() = default;

FXButtonEx* FXTaroCardDeckBox::ActionButton(FXuint id) const
{
    return id >= ID_MIX && id <= ID_EDIT ? m_actions[id - ID_MIX] : nullptr;
}

void FXTaroCardDeckBox::show()
{
    // Each opening starts again at the choice of reading.
    SetPage(0);
    fxCentreOnRoot(this);
    FXSkinDialog::show();
    raise();
}

void FXTaroCardDeckBox::SetMessage(const std::string& text)
{
    m_titleLabel->setText(text);
    recalc();
}

// Shows all seven, including those that share a place, so SetPage hides the surplus ones straight
// afterwards.
void FXTaroCardDeckBox::ShowActions(bool enabled)
{
    for (FXButtonEx* b : m_actions) {
        b->show();
        Enable(b, enabled);
    }
}

void FXTaroCardDeckBox::SetPage(int page)
{
    for (FXWindow* w :
         {static_cast<FXWindow*>(m_introBack), static_cast<FXWindow*>(m_picture), static_cast<FXWindow*>(m_animation),
          static_cast<FXWindow*>(m_cardName), static_cast<FXWindow*>(m_text)})
        w->hide();
    for (FXButtonEx* b : m_intro) b->hide();
    for (FXButtonEx* b : m_actions) b->hide();
    switch (page) {
    case 0:
        for (FXButtonEx* b : m_intro) b->show();
        m_introBack->show();
        SetMessage(GetUiString(kChooseText));
        break;
    case 1:
        // Marks that no card is drawn; onCmdEdit does nothing in this state.
        m_card = m_orientation = -1;
        m_picture->setIcon(tarot::CardPicture(-1, -1));
        m_picture->show();
        m_animation->show();
        m_animation->stopAnimation();
        // What remains is mix and first enabled, with result and view visible but disabled until
        // the cards have been mixed or drawn.
        ShowActions(false);
        m_actions[kMix]->enable();
        m_actions[kFirst]->enable();
        m_actions[kSend]->hide();
        m_actions[kRetry]->hide();
        m_actions[kEdit]->hide();
        m_cardName->show();
        m_text->show();
        m_text->setText("");
        // Both selection colours become the panel's colour. They are set on the application, not
        // on this text view alone.
        getApp()->setColor(COLOR_SELBACK, tarot::kPanel);
        getApp()->setColor(COLOR_SELFORE, tarot::kPanel);
        m_text->disable();
        m_cardName->setText(GetUiString(kKindNames + m_kind));
        SetMessage(GetUiString(kDrawText));
        break;
    case 2:
        m_picture->show();
        m_animation->show();
        m_animation->stopAnimation();
        // Leaves send and edit usable, with mix and result visible but disabled. The text is not
        // reset, so the reading drawn on page 1 is what the player edits.
        ShowActions(true);
        m_actions[kMix]->disable();
        m_actions[kResult]->disable();
        m_actions[kFirst]->hide();
        m_actions[kView]->hide();
        m_actions[kRetry]->hide();
        m_cardName->show();
        m_text->show();
        m_text->enable();
        SetMessage(GetUiString(kReadText));
        break;
    default: return;
    }
    m_page = page;
    update();
}

long FXTaroCardDeckBox::onCmdReading(FXObject*, FXSelector sel, void*)
{
    // The button's distance from ID_INTRO1 is the reading kind, 0 to 2, which also picks the
    // heading from kKindNames.
    m_kind = static_cast<int>(FXSELID(sel)) - ID_INTRO1;
    SetPage(1);
    return 1;
}

long FXTaroCardDeckBox::onCmdMix(FXObject*, FXSelector, void*)
{
    // Mix stays enabled and may be pressed again; result becomes available, and retry takes the
    // place of first.
    m_actions[kMix]->enable();
    m_actions[kResult]->enable();
    m_actions[kFirst]->hide();
    m_actions[kRetry]->show();
    m_actions[kRetry]->enable();
    std::vector<FXIcon*> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(kWidgetSkin.Gif("taro_main_ani" + std::to_string(i)));
    m_animation->setAnimation(frames, 500);
    // Puts the card back up again until a result is drawn.
    m_picture->setIcon(tarot::CardPicture(-1, -1));
    return 1;
}

long FXTaroCardDeckBox::onCmdResult(FXObject*, FXSelector, void*)
{
    for (int i : {kMix, kResult, kRetry, kView}) m_actions[i]->enable();
    m_actions[kFirst]->hide();
    m_actions[kRetry]->show();
    m_animation->stopAnimation();
    // The seed is the last two digits of the clock: 123456 ms gives 56 for the card and 57 for the
    // orientation. Kind 2 has a single text per card, so it stays upright.
    const DWORD seed = m_host->Milliseconds() % 100;
    const int card = static_cast<int>(RandomIntSeeded(seed, 0, tarot::kCards - 1));
    const int orientation = m_kind == 2 ? 0 : static_cast<int>(RandomIntSeeded(seed + 1, 0, 1));
    platform::Trace("card\xeb\x8a\x94 %d\xec\x9d\xb4\xea\xb3\xa0 up_down\xeb\x8a\x94 %d\xec\x9d\xb4\xeb\x8b\xa4. \n",
                    card, orientation);
    m_card = card;
    m_orientation = orientation;
    m_picture->setIcon(tarot::CardPicture(card, orientation));
    m_cardName->setText(tarot::CardName(card));
    m_text->setText(tarot::ReadingText(m_kind, card, orientation));
    // Undoes part of the enabling above: after a draw only retry and view can be used, so a second
    // card needs a return to page 1 first.
    m_actions[kMix]->disable();
    m_actions[kResult]->disable();
    return 1;
}

long FXTaroCardDeckBox::onCmdRetry(FXObject*, FXSelector, void*)
{
    SetPage(1);
    return 1;
}

long FXTaroCardDeckBox::onCmdFirst(FXObject*, FXSelector, void*)
{
    SetPage(0);
    return 1;
}

long FXTaroCardDeckBox::onCmdView(FXObject*, FXSelector, void*)
{
    // The page change comes first, because it shows and enables the text view that then takes the
    // focus. Position 100000 lies far past the 400-byte limit and stands for the end of the text.
    SetPage(2);
    m_text->setFocus();
    m_text->setCursorPos(100000);
    return 1;
}

long FXTaroCardDeckBox::onCmdEdit(FXObject*, FXSelector, void*)
{
    // Restores the card's own reading, dropping what the player typed; the card itself stays the
    // same.
    if (m_card < 0 || m_orientation < 0) return 1;
    m_cardName->setText(tarot::CardName(m_card));
    m_text->setText(tarot::ReadingText(m_kind, m_card, m_orientation));
    m_text->setFocus();
    m_text->setCursorPos(100000);
    SetMessage(GetUiString(kReadText));
    return 1;
}

// Typing past ten lines or 400 bytes is taken back a character at a time (a
// double-byte character goes whole), until the text fits again.
long FXTaroCardDeckBox::onTextChanged(FXObject*, FXSelector, void*)
{
    std::string text = m_text->getText();
    const auto over = [&] {
        // Rows count from 0, so reaching row 10 means an eleventh line. The test reads the view,
        // not the local string, which is why the loop sets the text after every cut.
        return m_text->rowOf(m_text->getLength()) >= kMaxLines || m_text->getLength() > kMaxBytes;
    };
    if (!over()) return 1;
    while (!text.empty() && over()) {
        const FXint end = m_text->getLength();
        const FXint back = m_text->prevChar(end);
        // With 401 bytes ending in a double-byte character, prevChar gives 399 and both bytes go.
        // If it gives no smaller position, one byte is cut, so the loop always moves towards its
        // end.
        text.resize(static_cast<std::size_t>(back < end ? back : end - 1));
        m_text->setText(text);
    }
    m_text->setCursorPos(m_text->getLength());
    return 1;
}

long FXTaroCardDeckBox::onCmdSend(FXObject*, FXSelector, void*)
{
    const std::string text = m_text->getText();
    // The swear check comes before the target is looked up, and it is the only refusal that
    // empties the text. With no avatar selected or a failed send, text and page stay, so the
    // player can press send again.
    if (m_host->HasSwearWord(text)) {
        SetMessage(GetUiString(kSwearText));
        m_text->setText("");
        m_text->setFocus();
        m_text->setCursorPos(100000);
        return 1;
    }
    TarotAvatar avatar;
    if (!m_host->SelectedAvatar(avatar)) {
        SetMessage(GetUiString(kNoAvatarText));
        return 1;
    }
    if (!m_host->SendTaroCard(avatar.machine, m_card, m_orientation != 0, m_kind, text)) {
        m_host->ShowErrorBox("SendTaroCardToTarget rpc error");
        return 1;
    }
    ShowMessageBox(nullptr, GetUiString(kDeckTitleText), FormatUiStringOrValues(kSentText, {avatar.displayName}),
                   nullptr, MBOX_OK, 0, 0, 1, 0, 1, nullptr, 0);
    // Back to the draw with the same reading kind and the card cleared.
    SetPage(1);
    return 1;
}

long FXTaroCardDeckBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    tarot::PaintPanel(dc);
    // The choice page needs only the panel; the frames around name and reading belong to pages 1
    // and 2.
    if (m_page != 1 && m_page != 2) return 1;
    tarot::PaintReadingFrames(dc, 318, kNameTop);
    return 1;
}
