/*
 * Implements two tip dialogs and the arithmetic that picks their texts and pictures. The beginner
 * dialog walks through one of two sets of pages, chosen once in its constructor, and on hiding it
 * can hand over to the level-up dialog by setting the level and then showing it. The level-up
 * dialog builds its texts and picture in show from that level and the host's avatar data, so the
 * level has to be set first. Pictures are loaded in the constructors and drawn in onPaint, while
 * strings and user data come through the host.
 */
#include "chat/FXTipDialogs.h"

#include <climits>
#include <cstdio>

#include "app/UiFormat.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"
#include "widgets/WidgetPictures.h"

namespace chat {

// Returns the last table entry that is at least 10 and not above the level, or the first entry if
// there is none. The last match wins, so the table has to ascend for this to be the highest one:
// with 1, 10, 20, level 25 gives 20 and level 9 gives 1. The result is a table entry in either
// case, which show relies on to find a picture.
int LevelUpThreshold(int level)
{
    int threshold = kLevelUpThresholds[0];
    for (const int t : kLevelUpThresholds)
        if (level >= t && t >= 10) threshold = t;
    return threshold;
}

// Adds in long long so that large inputs cannot overflow, and returns -1 for a sum that is no
// valid int string number. Base 1170, step 99, sex 1 and level 12 give 1281.
int TipStringNumber(int base, int step, int sex, int level)
{
    const long long n = static_cast<long long>(base) + static_cast<long long>(step) * sex + level;
    return n < 0 || n > INT_MAX ? -1 : static_cast<int>(n);
}

int BeginnerTipSet(int draw)
{
    // Draws up to 16383 give 0 and 16384 gives 1, since 32768 / 32767 is 1. A draw of 32767 gives
    // 2, which the next line brings back to 1; a negative draw ends as 0.
    const int set = static_cast<int>(static_cast<long long>(draw) * 2 / 32767);
    return set >= 1 ? 1 : 0;
}

} // namespace chat

namespace {

constexpr FXColor kStripColour = 0xFF85B78F, kHeadColour = 0xFF3F553D, kBandColour = 0xFFAFDCB5;
constexpr FXColor kFrameColour = 0xFF77937C, kPaneColours[3] = {0xFF3F553D, 0xFF1155B6, 0xFF000000};
constexpr int kTipTitleString = 1069, kNameLevelString = 1071, kLevelTextString = 1071, kLevelDetailString = 1170;
// Distance between the two blocks of detail strings. Levels 1 to 99 use 1171 to 1269 for sex 0 and
// 1270 to 1368 for sex 1, so the blocks do not overlap.
constexpr int kSexStep = 99;

// The title bar's button: see-through, over the strip and title the dialog paints.
void TitleStrip(FXComposite* parent, FXSelector id, FXint w)
{
    auto* b = new FXButton(parent, "", nullptr, parent, id, LAYOUT_EXPLICIT, 0, 0, w, 22);
    b->setBackColor(0);
}

// Turns the -1 of TipStringNumber into empty text instead of asking the host for it.
std::string StringOrEmpty(chat::ITipHost& host, int number)
{
    return number < 0 ? std::string() : host.UiString(number);
}

} // namespace

// ---- the level-up tip ----------------------------------------------------------------

static const FXMapEntry FXLevelUpTipDialogMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXLevelUpTipDialog::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FXLevelUpTipDialog::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXLevelUpTipDialog::ID_CLOSE, FXLevelUpTipDialog::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXLevelUpTipDialog::ID_DETAIL, FXLevelUpTipDialog::onCmdDetail),
};
TFX_IMPLEMENT(FXLevelUpTipDialog, FXDialogBox, FXLevelUpTipDialogMap, TFX_COUNT(FXLevelUpTipDialogMap))

FXLevelUpTipDialog::FXLevelUpTipDialog(FXApp* app, chat::ITipHost& host)
    : FXDialogBox(app, host.UiString(678), DECOR_NONE, 0, 0, kWidth, kHeight), m_host(&host)
{
    kWidgetSkin.Picture(this, "leveluptip_topbar", 0, 0, 522, 6);
    kWidgetSkin.Picture(this, "leveluptip_bottombar", 0, 414, 522, 6);
    kWidgetSkin.Picture(this, "leveluptip_leftbar", 0, 6, 6, 408);
    kWidgetSkin.Picture(this, "leveluptip_rightbar", 516, 6, 6, 408);
    TitleStrip(this, ID_TITLE_STRIP, 502);
    m_detail = kWidgetSkin.Button(this, this, ID_DETAIL, "leveluptip_detailbtn", 354, 382, 65, 25, kSmallButtonSounds);
    m_close = kWidgetSkin.Button(this, this, ID_CLOSE, "leveluptip_closebtn", 425, 382, 46, 25, kSmallButtonSounds);
    const FXint paneY[3] = {94, 134, 214}, paneH[3] = {55, 55, 164};
    for (int i = 0; i < 3; ++i) {
        m_panes[i] =
            new FXText(this, nullptr, 0, TEXT_READONLY | TEXT_WORDWRAP | LAYOUT_EXPLICIT, 174, paneY[i], 314, paneH[i]);
        m_panes[i]->setTextColor(kPaneColours[i]);
        m_panes[i]->setBackColor(0);
        m_panes[i]->setLineSpacing(8);
    }
    m_background = LoadWidgetPicture("leveluptip_bg");
    for (int sex = 0; sex < 2; ++sex)
        for (size_t t = 0; t < std::size(chat::kLevelUpThresholds); ++t) {
            char name[40];
            // Sex 1 with a threshold of 10 would name leveluptip_left110. A new threshold needs a
            // picture for both sexes, stored at its table position, because show looks it up by
            // the same index.
            std::snprintf(name, sizeof name, "leveluptip_left%d%d", sex, chat::kLevelUpThresholds[t]);
            m_pictures[static_cast<size_t>(sex)][t] = LoadWidgetPicture(name);
        }
}

FXLevelUpTipDialog::~FXLevelUpTipDialog() = default;

FXButtonEx* FXLevelUpTipDialog::GetButton(FXuint id) const
{
    return id == ID_CLOSE ? m_close : id == ID_DETAIL ? m_detail : nullptr;
}

std::string FXLevelUpTipDialog::GetPaneText(int pane) const
{
    // The range test keeps a wrong pane number from indexing past the three panes; it yields an
    // empty string.
    return pane >= 0 && pane < 3 ? m_panes[static_cast<size_t>(pane)]->getText() : std::string();
}

void FXLevelUpTipDialog::show()
{
    // Any body value other than 1 counts as 0, which keeps m_sex a valid index into m_pictures.
    m_sex = m_host->AvatarBody() == 1 ? 1 : 0;
    m_panes[0]->setText(FormatUiTextOrValues(m_host->UiString(kNameLevelString), {m_host->AvatarNickname(), m_level}));
    // The base is the same number as the name template above, so the level texts start right after
    // it: level 5 reads string 1076.
    m_panes[1]->setText(StringOrEmpty(*m_host, chat::TipStringNumber(kLevelTextString, 0, 0, m_level)));
    m_panes[2]->setText(StringOrEmpty(*m_host, chat::TipStringNumber(kLevelDetailString, kSexStep, m_sex, m_level)));
    const int threshold = chat::LevelUpThreshold(m_level);
    for (size_t t = 0; t < std::size(chat::kLevelUpThresholds); ++t)
        if (chat::kLevelUpThresholds[t] == threshold) m_picture = m_pictures[static_cast<size_t>(m_sex)][t];
    place(PLACEMENT_SCREEN);
    FXDialogBox::show();
}

void FXLevelUpTipDialog::hide()
{
    // The host is told before the window goes away, and only for a level above zero while the main
    // window exists.
    if (m_host->MainWindowExists() && m_level > 0) m_host->ConfirmLevelUpTip();
    FXDialogBox::hide();
}

long FXLevelUpTipDialog::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXLevelUpTipDialog::onCmdDetail(FXObject*, FXSelector, void*)
{
    // Without a local user the click does nothing. The dialog stays open in both cases.
    if (m_host->HasLocalUser()) m_host->OpenWebPanel(2, {"10201", m_host->AvatarName(), std::to_string(m_level)});
    return 1;
}

long FXLevelUpTipDialog::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXDialogBox::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setForeground(kBandColour);
    // Covers exactly the area inside the four 6-pixel bars. The pictures go on top, so one that is
    // null just leaves this colour or the background visible.
    dc.fillRectangle(6, 6, 510, 408);
    if (m_background) dc.drawIcon(m_background, 6, 6);
    if (m_picture) dc.drawIcon(m_picture, 6, 6);
    return 1;
}

// ---- the beginner tip ----------------------------------------------------------------

static const FXMapEntry FXBeginerTipDialogMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXBeginerTipDialog::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXBeginerTipDialog::ID_CLOSE, FXBeginerTipDialog::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXBeginerTipDialog::ID_PREV, FXBeginerTipDialog::onCmdPrev),
    TFX_MAPFUNC(SEL_COMMAND, FXBeginerTipDialog::ID_NEXT, FXBeginerTipDialog::onCmdNext),
};
TFX_IMPLEMENT(FXBeginerTipDialog, FXDialogBox, FXBeginerTipDialogMap, TFX_COUNT(FXBeginerTipDialogMap))

FXBeginerTipDialog::FXBeginerTipDialog(FXApp* app, chat::ITipHost& host, FXLevelUpTipDialog* levelUp,
                                       std::function<int()> draw)
    : FXDialogBox(app, host.UiString(678), DECOR_NONE, 0, 0, kWidth, kHeight), m_host(&host), m_levelUp(levelUp)
{
    kWidgetSkin.Picture(this, "beginnertip_topbar", 0, 0, 452, 9);
    kWidgetSkin.Picture(this, "beginnertip_bottombar", 0, 344, 452, 29);
    kWidgetSkin.Picture(this, "beginnertip_leftbar", 0, 9, 9, 335);
    kWidgetSkin.Picture(this, "beginnertip_rightbar", 443, 9, 9, 335);
    TitleStrip(this, ID_TITLE_STRIP, 432);
    m_corner = fxPictureButton(this, this, FXDialogBox::ID_CANCEL, {kWidgetSkin.Gif("officialbb_close")}, 435, 11, 9, 9,
                               kSmallButtonSounds);
    m_prev = kWidgetSkin.Button(this, this, ID_PREV, "beginnertip_prebtn", 20, 348, 30, 17, kSmallButtonSounds);
    m_next = kWidgetSkin.Button(this, this, ID_NEXT, "beginnertip_nextbtn", 402, 348, 30, 17, kSmallButtonSounds);
    // Takes the same place as the next button, so only one of the two may be visible. It starts
    // hidden and replaces the next button on the last page.
    m_close = kWidgetSkin.Button(this, this, ID_CLOSE, "beginnertip_closebtn", 402, 348, 30, 17, kSmallButtonSounds);
    m_close->hide();
    m_pageLabel = new FXLabel(this, "", nullptr, LABEL_NORMAL | LAYOUT_EXPLICIT, 200, 348, 50, 18);
    m_pageLabel->setTextColor(kHeadColour);
    m_pageLabel->setBackColor(0);
    kWidgetSkin.Picture(this, "officialbb_eye_top", 12, 10, 16, 12);
    // n runs on across both sets: set 0 fills slots 0 to 4 and set 1 fills 5 to 8, the layout
    // GetPagePicture computes.
    for (int set = 0, n = 0; set < 2; ++set)
        for (int page = 0; page < (set == 0 ? 5 : 4); ++page, ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "beginnertip%d%d", set, page);
            m_pictures[static_cast<size_t>(n)] = LoadWidgetPicture(name);
        }
    // Without a draw function the value 0 selects set 0. The page count has to follow the set, as
    // paging and the label depend on it.
    m_set = chat::BeginnerTipSet(draw ? draw() : 0);
    m_pageCount = m_set == 1 ? 4 : 5;
    updateLabel();
}

FXBeginerTipDialog::~FXBeginerTipDialog() = default;

FXButtonEx* FXBeginerTipDialog::GetButton(FXuint id) const
{
    return id == ID_PREV     ? m_prev
           : id == ID_NEXT   ? m_next
           : id == ID_CLOSE  ? m_close
           : id == ID_CANCEL ? m_corner
                             : nullptr;
}

// Set 1 starts at slot 5, so its page 3 is slot 8. There is no range test, so m_page has to stay
// below m_pageCount.
FXIcon* FXBeginerTipDialog::GetPagePicture() const { return m_pictures[static_cast<size_t>(m_set * 5 + m_page)]; }

std::string FXBeginerTipDialog::GetPageLabel() const { return m_pageLabel->getText(); }

void FXBeginerTipDialog::updateLabel()
{
    char text[32];
    // Pages count from 0 inside and from 1 on screen: page 0 of 5 reads 1 / 5.
    std::snprintf(text, sizeof text, "%d / %d", m_page + 1, m_pageCount);
    m_pageLabel->setText(text);
}

void FXBeginerTipDialog::show()
{
    place(PLACEMENT_SCREEN);
    FXDialogBox::show();
}

void FXBeginerTipDialog::hide()
{
    if (m_host->MainWindowExists() && m_levelUp) {
        // The level goes in before show, which builds the texts from it. Without a main window or
        // a level-up dialog this step is skipped.
        m_levelUp->SetLevel(m_host->AvatarLevel());
        m_levelUp->show();
    }
    FXDialogBox::hide();
}

long FXBeginerTipDialog::onCmdNext(FXObject*, FXSelector, void*)
{
    if (m_page < m_pageCount - 1) {
        ++m_page;
        // Reaching the last page swaps next for close; onCmdPrev swaps them back.
        if (m_page == m_pageCount - 1) {
            m_close->show();
            m_next->hide();
        }
    }
    updateLabel();
    update();
    return 1;
}

long FXBeginerTipDialog::onCmdPrev(FXObject*, FXSelector, void*)
{
    if (m_page > 0) {
        --m_page;
        m_close->hide();
        m_next->show();
    }
    updateLabel();
    update();
    return 1;
}

long FXBeginerTipDialog::onCmdClose(FXObject*, FXSelector, void*)
{
    // Closing by this command works only from the last page, the one where its button is visible.
    if (m_page != m_pageCount - 1) return 1;
    // Page and buttons go back to the start before hiding, so the next show begins at the first
    // page.
    m_page = 0;
    if (m_pageCount > 1) {
        m_next->show();
        m_close->hide();
    }
    updateLabel();
    hide();
    return 1;
}

long FXBeginerTipDialog::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXDialogBox::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setForeground(kStripColour);
    dc.fillRectangle(9, 9, 434, 18);
    dc.setForeground(kHeadColour);
    dc.drawText(33, 10, m_host->UiString(kTipTitleString));
    dc.setForeground(kBandColour);
    dc.fillRectangle(9, 27, 434, 317);
    dc.setForeground(kFrameColour);
    dc.drawRoundRectangle(10, 33, 432, 305, 3);
    // Drawn last so that the band fill does not cover it; update in the paging commands brings the
    // new page here.
    if (FXIcon* picture = GetPagePicture()) dc.drawIcon(picture, 20, 41);
    return 1;
}
