/*
 * Runs a tarot reading laid out on a table, from the choice of spread to the notes written for its
 * cards. The small first box sets the spread mode and opens the table box, which holds the widgets
 * of all its pages at once and switches between them in `SetPage`. Page 0 mixes, arranges and
 * looks at cards, page 1 offers two ways of sending, and pages 2 and 3 take notes for all cards or
 * for one. The drawn cards, orientations and notes live in arrays indexed by position and outlast
 * a page change, whereas the text fields are emptied by it.
 */
#include "hobby/TarotTableBoxes.h"

#include <algorithm>
#include <string>

#include "app/GameRandom.h"
#include "app/Strings.h"
#include "hobby/TarotBoxes.h"
#include "platform/Trace.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"

static const FXMapEntry FXTaroTableInitBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTaroTableInitBox::onPaint),
    TFX_MAPFUNCS(SEL_COMMAND, FXTaroTableInitBox::ID_SIX, FXTaroTableInitBox::ID_ELEVEN,
                 FXTaroTableInitBox::onCmdSpread),
};
TFX_IMPLEMENT(FXTaroTableInitBox, FXSkinDialog, FXTaroTableInitBoxMap, TFX_COUNT(FXTaroTableInitBoxMap))

static const FXMapEntry FXTaroTableBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTaroTableBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroTableBox::ID_MIX, FXTaroTableBox::onCmdMix),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroTableBox::ID_ARRANGE, FXTaroTableBox::onCmdArrange),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroTableBox::ID_RETRY, FXTaroTableBox::onCmdRetry),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroTableBox::ID_VIEW, FXTaroTableBox::onCmdView),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroTableBox::ID_NEXT, FXTaroTableBox::onCmdNext),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroTableBox::ID_SEND, FXTaroTableBox::onCmdSend),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroTableBox::ID_SEND_ONE, FXTaroTableBox::onCmdSendOne),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroTableBox::ID_SEND_ALL, FXTaroTableBox::onCmdSendAll),
    TFX_MAPFUNCS(SEL_COMMAND, FXTaroTableBox::ID_SIX_FIRST, FXTaroTableBox::ID_SIX_LAST, FXTaroTableBox::onCmdPosition),
    TFX_MAPFUNCS(SEL_COMMAND, FXTaroTableBox::ID_ELEVEN_FIRST, FXTaroTableBox::ID_ELEVEN_LAST,
                 FXTaroTableBox::onCmdPosition),
    TFX_MAPFUNC(SEL_CHANGED, FXTaroTableBox::ID_READING, FXTaroTableBox::onTextChanged),
    TFX_MAPFUNC(SEL_CHANGED, FXTaroTableBox::ID_NOTE, FXTaroTableBox::onTextChanged),
};
TFX_IMPLEMENT(FXTaroTableBox, FXSkinDialog, FXTaroTableBoxMap, TFX_COUNT(FXTaroTableBoxMap))

namespace {

constexpr FXuint kTableDialogOptions = 0xfa0000;
constexpr FXuint kTableTextOptions = 0x8113c0;
constexpr int kCaptionTexts = 920, kSendCaptionText = 924, kPositionTexts = 925;
constexpr FXColor kInk = 0xff15344c, kGreyInk = 0xff7d7f81;
constexpr FXColor kPanel = 0xffcdecf6, kGreyPanel = 0xffebeeef;
// Index of each button in the table box's row of eight, by id - ID_MIX.
constexpr int kTableMix = 0, kArrange = 1, kTableRetry = 2, kTableView = 3, kNext = 4, kTableSend = 5, kSendOne = 6,
              kSendAll = 7;

// Children are placed from the top of this frame, just under the title, but `onPaint` draws in
// dialog coordinates. A label at y 23 therefore has its outline painted at 23 + 25 - 1 = 47.
FXVerticalFrame* Body(FXSkinDialog* box, FXint width, FXint height, FXint title)
{
    auto* outer = new FXVerticalFrame(box, LAYOUT_EXPLICIT, 0, title, width, height - title, 0, 0, 0, 0, 0, 0);
    outer->setBackColor(0);
    auto* frame = new FXVerticalFrame(outer, LAYOUT_EXPLICIT, 0, 0, width, height - title, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    return frame;
}

FXLabel* FramedLabel(FXComposite* p, FXint x, FXint y)
{
    auto* l = new FXLabel(p, "AAAAAA", nullptr, LAYOUT_EXPLICIT | FRAME_SUNKEN, x, y, 177, 17, 2, 2, 2, 2);
    l->setTextColor(kInk);
    return l;
}

FXText* TextView(FXComposite* p, FXObject* target, FXuint id, FXint x, FXint y, FXint w, FXint h)
{
    auto* t = new FXText(p, target, id, kTableTextOptions | LAYOUT_EXPLICIT, x, y, w, h);
    t->setMarginLeft(0);
    t->setLineSpacing(4);
    return t;
}

// Lays a spread out as cards on the table, from its first card's place: `perRow`
// cards to a row, the rows one under another, each card at the size its pictures
// give it. The cards keep a small gap where the left column (x up to `right`, y up to
// `bottom`) has room for it and move closer where it has not, so every card shows
// and takes its own clicks.
template <std::size_t N>
void LaySpread(const std::array<FXButtonEx*, N>& cards, FXint x, FXint y, int perRow, FXint right, FXint bottom)
{
    constexpr FXint kGap = 8;
    // The first card's size is used for the whole spread, so the cards must share one set of
    // pictures.
    const FXint w = cards[0]->getDefaultWidth(), h = cards[0]->getDefaultHeight();
    // Rounds up, so a part-filled row counts: eleven cards at four a row give (11 + 3) / 4 = 3
    // rows.
    const int rows = (static_cast<int>(N) + perRow - 1) / perRow;
    // The step is the smaller of card plus gap and what the room allows; a single column or row
    // skips the division by zero. Suppose cards of 24 by 36 and the eleven-card call (12, 151, 4,
    // 116, 249): across is min(32, 80 / 3) = 26 and down is min(44, 62 / 2) = 31, so neighbours
    // stay 2 apart while rows overlap by 5. Card 5 is in row 1, column 1, at (38, 182).
    const FXint across = perRow > 1 ? std::min(w + kGap, (right - x - w) / (perRow - 1)) : 0;
    const FXint down = rows > 1 ? std::min(h + kGap, (bottom - y - h) / (rows - 1)) : 0;
    for (std::size_t k = 0; k < N; ++k) {
        const int row = static_cast<int>(k) / perRow, column = static_cast<int>(k) % perRow;
        cards[k]->position(x + column * across, y + row * down, w, h);
    }
}

void TableEnable(FXWindow* w, bool on)
{
    if (on) w->enable();
    else w->disable();
}

} // namespace

FXTaroTableInitBox::FXTaroTableInitBox(FXApp* app, FXTaroTableBox& table, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kTableDialogOptions, 0, 0, kWidth, kHeight, 2, 2, 200, 20), m_table(&table)
{
    m_titleLabel->setTextColor(0xffffffff);
    FXVerticalFrame* frame = Body(this, kWidth, kHeight, kTitleHeight);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_table_intro_left"), 0, 0, 9, 97);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_table_intro_right"), 199, 0, 9, 97);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_table_intro_bottom"), 0, 97, 208, 7);
    kWidgetSkin.Button(frame, this, ID_SIX, "taro_table_intro_btn1", 48, 6, 112, 40, kSilentButton);
    kWidgetSkin.Button(frame, this, ID_ELEVEN, "taro_table_intro_btn2", 48, 52, 112, 40, kSilentButton);
}

void FXTaroTableInitBox::show()
{
    fxCentreOnRoot(this);
    FXSkinDialog::show();
    raise();
}

long FXTaroTableInitBox::onCmdSpread(FXObject*, FXSelector sel, void*)
{
    // The mode has to be set before `show()`, which goes to page 0 and there displays the buttons
    // of the current spread.
    m_table->SetSpreadMode(FXSELID(sel) == ID_SIX ? 0 : 1);
    m_table->show();
    hide();
    return 1;
}

long FXTaroTableInitBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    dc.setForeground(0xff97cadb);
    dc.fillRectangle(9, 25, 190, 97);
    return 1;
}

FXTaroTableBox::FXTaroTableBox(FXApp* app, DWORD (*milliseconds)(), const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kTableDialogOptions, 0, 0, kWidth, kHeight, 2, 2, 200, 20),
      m_milliseconds(milliseconds)
{
    m_titleLabel->setTextColor(0xffffffff);
    FXVerticalFrame* frame = Body(this, kWidth, kHeight, kTitleHeight);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_table_main_left"), 0, 0, 9, 249);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_table_main_right"), 434, 0, 9, 249);
    fxPictureLabel(frame, kWidgetSkin.Gif("taro_table_main_bottom"), 0, 249, 443, 7);
    m_animation = new FXAnimationButton(frame, "", kWidgetSkin.Gif("taro_main_plate"), nullptr, 0, LAYOUT_EXPLICIT, 14,
                                        4, 98, 66);
    m_animation->setBackColor(0);
    struct Place {
        const char* picture;
        FXint x, y, w, h;
    };
    // The rows follow the button ids from ID_MIX and the index constants above, so a new button
    // must be added at the same place in all three. View, next and send share one spot at (363,
    // 230), which works because no page shows more than one of them.
    static constexpr Place kPlaces[8] = {
        {"taro_table_main_mix", 46, 82, 60, 16},  {"taro_table_main_arrange", 46, 110, 60, 16},
        {"taro_main_retry", 266, 230, 55, 16},    {"taro_main_view", 363, 230, 55, 16},
        {"taro_main_next", 363, 230, 55, 16},     {"taro_main_send", 363, 230, 55, 16},
        {"taro_table_send_one", 11, 61, 105, 21}, {"taro_table_send_all", 11, 32, 105, 21},
    };
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Place& p = kPlaces[i];
        const std::string name = p.picture;
        m_buttons[i] =
            fxPictureButton(frame, this, static_cast<FXuint>(ID_MIX + i),
                            kWidgetSkin.ButtonFaces(name, name + "_", name + "_d"), p.x, p.y, p.w, p.h, kSilentButton);
    }
    // These buttons get no size here; `LaySpread` below sets both their size and their final
    // place.
    for (std::size_t k = 0; k < m_six.size(); ++k)
        m_six[k] = fxPictureButton(frame, this, static_cast<FXuint>(ID_SIX_FIRST + k),
                                   kWidgetSkin.ButtonFaces("taro_table_card", "taro_table_card_", "taro_table_card_d"),
                                   12, 141, 0, 0, kSilentButton);
    for (std::size_t k = 0; k < m_eleven.size(); ++k)
        m_eleven[k] =
            fxPictureButton(frame, this, static_cast<FXuint>(ID_ELEVEN_FIRST + k),
                            kWidgetSkin.ButtonFaces("taro_table_card", "taro_table_card_", "taro_table_card_d"), 12,
                            151, 0, 0, kSilentButton);
    // Six cards in two rows of three, eleven in rows of four, four and three, in the
    // left column under the arrange button (up to the divider at x 119 and the bottom
    // edge at y 249).
    LaySpread(m_six, 12, 141, 3, 116, 249);
    LaySpread(m_eleven, 12, 151, 4, 116, 249);
    m_picture = fxPictureLabel(frame, nullptr, 128, 6, 120, 240, 2);
    constexpr FXint kCaptionY[4] = {6, 43, 82, 165};
    // Text ids run on from 920, one for each caption, up to 923; 924 is the send caption.
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
        m_captions[i] = new FXLabel(frame, GetUiString(kCaptionTexts + static_cast<int>(i)), nullptr,
                                    LAYOUT_EXPLICIT | JUSTIFY_LEFT, 254, kCaptionY[i], 146, 15, 2, 2, 2, 2);
        m_captions[i]->setBackColor(0);
    }
    m_position = FramedLabel(frame, 253, 23);
    m_cardName = FramedLabel(frame, 253, 61);
    m_reading = TextView(frame, this, ID_READING, 254, 100, 175, 62);
    m_note = TextView(frame, this, ID_NOTE, 254, 183, 175, 43);
    m_sendCaption =
        new FXLabel(frame, GetUiString(kSendCaptionText), nullptr, LAYOUT_EXPLICIT, 11, 6, 105, 16, 2, 2, 2, 2);
    m_sendCaption->setBackColor(0);
    m_sendCaption->setTextColor(kInk);
    // Both spreads exist from the start and stay hidden until `SetPage` shows the one that fits
    // the mode.
    for (FXButtonEx* b : m_six) b->hide();
    for (FXButtonEx* b : m_eleven) b->hide();
}

FXButtonEx* FXTaroTableBox::Button(FXuint id) const
{
    if (id >= ID_MIX && id <= ID_SEND_ALL) return m_buttons[id - ID_MIX];
    if (id >= ID_SIX_FIRST && id < ID_SIX_FIRST + 6) return m_six[id - ID_SIX_FIRST];
    if (id >= ID_ELEVEN_FIRST && id < ID_ELEVEN_FIRST + 11) return m_eleven[id - ID_ELEVEN_FIRST];
    return nullptr;
}

// Returns a reference, so an invalid position needs a string that outlives the call. The reference
// to a valid note is to the live entry, which arranging again clears.
const std::string& FXTaroTableBox::NoteAt(int position) const
{
    static const std::string kNone;
    return Valid(position) ? m_notes[Index(position)] : kNone;
}

// Gives null for a position outside the current spread and for a mode other than 0 or 1.
// `ShowSpread` uses the result unchecked, so `SpreadSize()` must never exceed what is accepted
// here.
FXButtonEx* FXTaroTableBox::SpreadButton(int position) const
{
    if (m_mode == 0 && position >= 0 && position < 6) return m_six[Index(position)];
    if (m_mode == 1 && Valid(position)) return m_eleven[Index(position)];
    return nullptr;
}

void FXTaroTableBox::ShowSpread(bool enabled)
{
    for (int k = 0; k < SpreadSize(); ++k) {
        FXButtonEx* b = SpreadButton(k);
        b->show();
        TableEnable(b, enabled);
    }
}

void FXTaroTableBox::SetSpreadMode(int mode)
{
    if (mode != m_mode) m_mode = mode;
}

// Page 1 is drawn in grey, the others in colour. The light and dark edge colours are repeated in
// `onPaint` for the text fields, so a change here has to be made there as well.
void FXTaroTableBox::Style(bool grey)
{
    const FXColor ink = grey ? kGreyInk : kInk, panel = grey ? kGreyPanel : kPanel;
    for (FXLabel* l : m_captions) l->setTextColor(ink);
    for (FXLabel* l : {m_position, m_cardName}) {
        l->setTextColor(ink);
        l->setHiliteColor(grey ? 0xffdde3e5 : 0xffa4e4f4);
        l->setShadowColor(grey ? 0xff959799 : 0xff44535c);
        l->setBackColor(panel);
    }
    for (FXText* t : {m_reading, m_note}) {
        t->setTextColor(ink);
        t->setBackColor(panel);
    }
}

// Hides every widget that depends on the page, then shows what the new page needs, so a page never
// inherits buttons from the last one. An unknown page changes nothing. The note field is emptied
// without being stored, so a caller that wants to keep its text must copy it first.
void FXTaroTableBox::SetPage(int page)
{
    if (page < 0 || page > 3) return;
    m_animation->hide();
    for (FXButtonEx* b : m_buttons) b->hide();
    for (FXButtonEx* b : m_six) b->hide();
    for (FXButtonEx* b : m_eleven) b->hide();
    m_sendCaption->hide();
    m_position->setText("");
    m_cardName->setText("");
    m_reading->setText("");
    m_note->setText("");
    const auto showButton = [&](int index, bool enabled) {
        m_buttons[static_cast<std::size_t>(index)]->show();
        TableEnable(m_buttons[static_cast<std::size_t>(index)], enabled);
    };
    switch (page) {
    case 0:
        m_animation->show();
        showButton(kTableMix, true);
        // Arrange waits for a mix, and retry and view wait until `OpenPosition` has opened a card.
        for (int i : {kArrange, kTableRetry, kTableView}) showButton(i, false);
        Style(false);
        m_reading->disable();
        m_note->disable();
        ShowSpread(false);
        break;
    case 1:
        m_sendCaption->show();
        showButton(kSendOne, true);
        showButton(kSendAll, true);
        Style(true);
        m_reading->disable();
        m_note->disable();
        ShowSpread(false);
        // Progress is reset only on this page. Pages 2 and 3 rely on passing through it to start
        // with no position done and none selected.
        m_done.fill(false);
        m_selected = -1;
        break;
    default: {
        // Page 2 covers all cards and page 3 a single one. The button for the way not taken is
        // disabled, and the reading stays read-only while the note can be edited.
        const bool all = page == 2;
        showButton(kSendOne, !all);
        showButton(kSendAll, all);
        showButton(kTableRetry, true);
        showButton(all ? kNext : kTableSend, true);
        Style(false);
        m_reading->disable();
        m_note->enable();
        ShowSpread(true);
        break;
    }
    }
    // `onPaint` picks its colours by `m_page`, so the new page is stored before the repaint is
    // requested.
    m_page = page;
    update();
}

void FXTaroTableBox::show()
{
    // Each opening starts again at page 0, though the arrays keep the previous draw until the next
    // arrange.
    SetPage(0);
    fxCentreOnRoot(this);
    FXSkinDialog::show();
    raise();
}

long FXTaroTableBox::onCmdMix(FXObject*, FXSelector, void*)
{
    // Going back to page 0 also disables the cards, so after a new mix they can't be opened until
    // arrange has drawn again. It disables arrange too, which is why that button is enabled
    // afterwards.
    SetPage(0);
    m_buttons[kTableMix]->enable();
    m_buttons[kArrange]->enable();
    std::vector<FXIcon*> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(kWidgetSkin.Gif("taro_main_ani" + std::to_string(i)));
    m_animation->setAnimation(frames, 500);
    return 1;
}

long FXTaroTableBox::onCmdArrange(FXObject*, FXSelector, void*)
{
    m_animation->stopAnimation();
    // Without a clock the seed base is 0.
    const DWORD s = m_milliseconds ? m_milliseconds() : 0;
    for (int i = 0; i < kPositions; ++i) {
        // Each position has its own seed: a clock value of 12345 gives 45 for position 0, 46 for
        // position 1 and so on. The card and its orientation use the same seed with different
        // bounds. All positions are drawn whatever the mode, and a draw isn't compared with the
        // others.
        const DWORD b = s % 100 + static_cast<DWORD>(i);
        m_cards[Index(i)] = static_cast<int>(RandomIntSeeded(b, 0, tarot::kCards - 1));
        m_orientations[Index(i)] = static_cast<int>(RandomIntSeeded(b, 0, 1));
        m_notes[Index(i)].clear();
        platform::Trace(
            "card[%d]\xeb\x8a\x94 %d\xec\x9d\xb4\xea\xb3\xa0 up_down[%d]\xeb\x8a\x94 %d\xec\x9d\xb4\xeb\x8b\xa4. \n", i,
            m_cards[Index(i)], i, m_orientations[Index(i)]);
    }
    ShowSpread(true);
    return 1;
}

// Shows the card at `k`, which the caller must have checked. On page 0 that is all it does; on
// pages 2 and 3 it also finishes the position being left. If position 2 is selected and 4 is
// opened, 2 is marked done, its button is disabled, the typed text goes to its note, and 4 becomes
// the selected one.
void FXTaroTableBox::OpenPosition(int k)
{
    m_buttons[kTableRetry]->enable();
    m_buttons[kTableView]->enable();
    m_position->setText(GetUiString(kPositionTexts + k));
    m_cardName->setText(tarot::CardName(m_cards[Index(k)]));
    m_reading->setText("aaaa");
    if (m_page == 2 || m_page == 3) {
        m_note->setFocus();
        // Right after page 1 the selection is -1, so the first card opened has no earlier note to
        // store.
        if (m_selected >= 0 && m_selected < SpreadSize()) {
            m_done[Index(m_selected)] = true;
            if (FXButtonEx* b = SpreadButton(m_selected)) b->disable();
            m_notes[Index(m_selected)] = m_note->getText();
        }
        m_selected = k;
    }
    // Comes last because the field still holds the previous position's note until it is stored
    // above.
    m_note->setText("");
}

long FXTaroTableBox::onCmdPosition(FXObject*, FXSelector sel, void*)
{
    const auto id = static_cast<int>(FXSELID(sel));
    // Both id ranges map to positions from 0, so the fourth card of either spread gives 3. Testing
    // the eleven range first relies on its ids lying above those of the six.
    const int k = id >= ID_ELEVEN_FIRST ? id - ID_ELEVEN_FIRST : id - ID_SIX_FIRST;
    if (Valid(k)) OpenPosition(k);
    return 1;
}

long FXTaroTableBox::onCmdRetry(FXObject*, FXSelector, void*)
{
    // Clears only the field; a note already stored in the array stays as it is.
    if (m_page != 0) {
        m_note->setText("");
        m_note->setFocus();
    }
    return 1;
}

long FXTaroTableBox::onCmdView(FXObject*, FXSelector, void*)
{
    // The drawn cards are kept, but sending progress starts afresh.
    SetPage(1);
    return 1;
}

long FXTaroTableBox::onCmdNext(FXObject*, FXSelector, void*)
{
    // Looks for the first position not yet done, so cards the user has already opened and left are
    // skipped. After 0, if the user opens 3 by hand, next goes to 1, then 2, then 4.
    for (int k = 0; k < SpreadSize(); ++k) {
        if (m_done[Index(k)]) continue;
        OpenPosition(k);
        // `OpenPosition` marks only the position being left. Without this mark the next press
        // would find `k` again.
        m_done[Index(k)] = true;
        return 1;
    }
    // With every position done, the send button takes the place of next; next is hidden first as
    // both sit on the same spot.
    m_buttons[kNext]->hide();
    m_buttons[kTableSend]->show();
    m_buttons[kTableSend]->enable();
    return 1;
}

long FXTaroTableBox::onCmdSend(FXObject*, FXSelector, void*)
{
    if (m_page == 3) m_notes[0] = m_note->getText();
    return 1;
}

long FXTaroTableBox::onCmdSendOne(FXObject*, FXSelector, void*)
{
    // Pressing the button again on page 3 does nothing, as another `SetPage` would wipe the note
    // being typed.
    if (m_page != 3) SetPage(3);
    return 1;
}

long FXTaroTableBox::onCmdSendAll(FXObject*, FXSelector, void*)
{
    if (m_page == 2) return 1;
    // The page must change before the card is opened: `SetPage` empties the fields that
    // `OpenPosition` fills, and the selection is recorded only on pages 2 and 3.
    SetPage(2);
    OpenPosition(0);
    // Position 0 is already open, so the first press of next moves on to 1.
    m_done[0] = true;
    return 1;
}

long FXTaroTableBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    if (m_page < 0 || m_page > 3) return 1;
    const bool grey = m_page == 1;
    // These colours are set on the application, not on this box, and are therefore renewed at each
    // paint to match the page.
    getApp()->setColor(COLOR_SELBACK, grey ? kGreyPanel : kPanel);
    getApp()->setColor(COLOR_SELFORE, grey ? kGreyPanel : kPanel);
    FXDCWindow dc(this);
    // On the grey page the left column keeps its blue, and only the part right of the divider
    // changes.
    if (grey) {
        dc.setForeground(0xff97cadb);
        dc.fillRectangle(9, 25, 110, 249);
        dc.setForeground(0xffd2d7d8);
        dc.fillRectangle(122, 25, 312, 249);
    } else {
        dc.setForeground(0xff97cadb);
        dc.fillRectangle(9, 25, 425, 249);
    }
    // The divider covers x 119 to 122 and is drawn after the panels, over the first column of the
    // grey one.
    constexpr FXColor kRule[4] = {0xff5b7487, 0xff648495, 0xff7ca4b4, 0xffacdcec};
    for (int i = 0; i < 4; ++i) {
        dc.setForeground(kRule[i]);
        dc.drawLine(119 + i, 25, 119 + i, 273);
    }
    dc.setForeground(grey ? 0xffbdc3c3 : 0xff7ca4b4);
    dc.drawRectangle(252, 47, 179, 18);
    dc.drawRectangle(252, 85, 179, 18);
    dc.drawRectangle(252, 123, 179, 64);
    dc.drawRectangle(252, 206, 179, 45);
    const FXColor light = grey ? 0xffdde3e5 : 0xffa4e4f4, dark = grey ? 0xff959799 : 0xff44535c;
    // Sunken edges for the two text fields: 124 is the reading, whose text starts at 100 + 25 =
    // 125, and 207 the note, which starts at 183 + 25 = 208. Moving either field means changing
    // these numbers and the rectangles above.
    for (FXint top : {124, 207}) {
        const FXint bottom = top == 124 ? 186 : 250;
        dc.setForeground(light);
        dc.drawLine(253, bottom, 429, bottom);
        dc.drawLine(429, top, 429, bottom);
        dc.setForeground(dark);
        dc.drawLine(253, top, 253, bottom);
        dc.drawLine(253, top, 429, top);
    }
    return 1;
}
