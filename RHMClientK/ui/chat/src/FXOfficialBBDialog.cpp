/*
 * Shows a notice board as a dialog with two pages, a list of rows and a single article, stacked in
 * the same rectangle with one visible at a time. The number of the newest article sits in a
 * file-level variable; ShowArticle starts from it, and the previous and next commands step from
 * the number last shown. Articles come from the calls object through fetch, which puts the body in
 * a text widget and keeps date and title as strings that onPaint draws. SetPage switches frames
 * and buttons and asks for a repaint, so painting follows the current page.
 */
#include "chat/FXOfficialBBDialog.h"

#include <climits>
#include <cstdio>

#include "app/Strings.h"
#include "chat/FitText.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTableList.h"

namespace chat {

namespace {
// -1 means there is no article to show; ShowArticle and step then clear the page instead of asking
// for a number.
int g_latestArticle = -1;
} // namespace

int LatestOfficialArticle() { return g_latestArticle; }

void SetLatestOfficialArticle(int number) { g_latestArticle = number; }

// Only the last two digits of the year are used, behind a fixed 20, and %.2d pads with zeros: 7
// March 2009 gives [2009-03-07].
std::string ArticleDateText(const COleDateTime& date)
{
    char text[48];
    std::snprintf(text, sizeof text, "[20%.2d-%.2d-%.2d]", date.GetYear() % 100, date.GetMonth(), date.GetDay());
    return text;
}

} // namespace chat

static const FXMapEntry FXOfficialBBDialogMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXOfficialBBDialog::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXOfficialBBDialog::ID_LIST_PAGE, FXOfficialBBDialog::onCmdListPage),
    TFX_MAPFUNC(SEL_COMMAND, FXOfficialBBDialog::ID_PREV, FXOfficialBBDialog::onCmdPrev),
    TFX_MAPFUNC(SEL_COMMAND, FXOfficialBBDialog::ID_NEXT, FXOfficialBBDialog::onCmdNext),
    TFX_MAPFUNC(SEL_COMMAND, FXOfficialBBDialog::ID_OPEN_ITEM, FXOfficialBBDialog::onCmdOpenItem),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXOfficialBBDialog::ID_LIST, FXOfficialBBDialog::onDoubleClickList),
};
TFX_IMPLEMENT(FXOfficialBBDialog, FXDialogBox, FXOfficialBBDialogMap, TFX_COUNT(FXOfficialBBDialogMap))

namespace {

constexpr FXuint kBoardDialogOptions = 0xF80000;

} // namespace

FXOfficialBBDialog::FXOfficialBBDialog(FXApp* app, chat::IOfficialBBCalls& calls, std::function<void()> onHidden)
    : FXDialogBox(app, "", kBoardDialogOptions, 0, 0, kWidth, kHeight), m_calls(&calls), m_onHidden(std::move(onHidden))
{
    kWidgetSkin.Picture(this, "officialbb_top", 0, 0, 228, 9);
    kWidgetSkin.Picture(this, "officialbb_bottom", 0, 192, 228, 29);
    new FXButton(this, "", nullptr, this, ID_TITLE_STRIP, LAYOUT_EXPLICIT, 0, 0, 208, 22);
    fxPictureButton(this, this, FXDialogBox::ID_CANCEL, {kWidgetSkin.Gif("officialbb_close")}, 208, 11, 9, 9,
                    kSmallButtonSounds);
    m_prevButton = kWidgetSkin.Button(this, this, ID_PREV, "officialbb_prev", 81, 200, 5, 9, kSmallButtonSounds);
    m_nextButton = kWidgetSkin.Button(this, this, ID_NEXT, "officialbb_next", 142, 200, 5, 9, kSmallButtonSounds);
    for (const auto& [text, x] : {std::pair{630, 22}, std::pair{631, 149}}) {
        auto* label = new FXLabel(this, GetUiString(text), nullptr, LABEL_NORMAL | LAYOUT_EXPLICIT, x, 196, 58, 18);
        label->setTextColor(kLabelColour);
        label->setBackColor(0);
    }
    m_listButton =
        kWidgetSkin.Button(this, this, ID_LIST_PAGE, "officialbb_list", 109, 196, 13, 15, kSmallButtonSounds);

    m_listFrame = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, 9, 228, 183, 4, 4, 4, 4);
    kWidgetSkin.Picture(m_listFrame, "officialbb_left", 0, 0, 9, 183);
    kWidgetSkin.Picture(m_listFrame, "officialbb_right", 219, 0, 9, 183);
    kWidgetSkin.Picture(m_listFrame, "officialbb_list_top", 12, 0, 10, 13);
    static const FXint kColumns[] = {201, 0};
    m_list = new FXTableList(m_listFrame, kColumns, 2, 18, this, ID_LIST, LAYOUT_EXPLICIT, 11, 21, 207, 162, 0);
    m_list->setSelBackColour(kHeadColour);
    m_list->setLineColour(kHeadColour);
    m_eyeButton = kWidgetSkin.Button(this, this, ID_OPEN_ITEM, "officialbb_eye", 101, 195, 21, 17, kSmallButtonSounds);
    m_deleteButton = kWidgetSkin.Button(this, this, ID_DELETE, "officialbb_del", 196, 197, 13, 15, kSmallButtonSounds);

    // Same rectangle as m_listFrame, so the two must not be visible together; SetPage sees to
    // that.
    m_articleFrame = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, 9, 228, 183, 4, 4, 4, 4);
    kWidgetSkin.Picture(m_articleFrame, "officialbb_left2", 0, 0, 9, 183);
    kWidgetSkin.Picture(m_articleFrame, "officialbb_right2", 219, 0, 9, 183);
    kWidgetSkin.Picture(m_articleFrame, "officialbb_eye_top", 12, 0, 16, 12);
    m_body = new FXText(m_articleFrame, nullptr, 0, TEXT_READONLY | TEXT_WORDWRAP | LAYOUT_EXPLICIT, 16, 48, 197, 126);
    m_body->setBackColor(kBandColour);
    m_body->setMarginTop(4);
    // Has to come last, because SetPage uses both frames and the eye, list and delete buttons
    // without testing for null.
    SetPage(kListPage);
}

FXOfficialBBDialog::~FXOfficialBBDialog() = default;

// Compares the selectors of the buttons kept in members. The title strip and the close button are
// not kept, so they are not found here.
FXButtonEx* FXOfficialBBDialog::GetButton(FXuint id) const
{
    for (FXButtonEx* b : {m_prevButton, m_nextButton, m_listButton, m_eyeButton, m_deleteButton})
        if (b && b->getSelector() == id) return b;
    return nullptr;
}

std::string FXOfficialBBDialog::GetBodyText() const { return m_body->getText(); }

// Null without an application, in which case FitTextToWidth returns the title uncut.
FXFont* FXOfficialBBDialog::titleFont() const { return getApp() ? getApp()->getNormalFont() : nullptr; }

void FXOfficialBBDialog::show()
{
    // Opens on the article page with whatever date, title and body were last set; loading is left
    // to ShowArticle.
    SetPage(kArticlePage);
    FXDialogBox::show();
}

void FXOfficialBBDialog::hide()
{
    FXDialogBox::hide();
    // Runs after the base class has hidden the window, so the callback finds the dialog already
    // hidden. An empty callback is skipped.
    if (m_onHidden) m_onHidden();
}

// Hides both frames first and then shows one, so the page shown before does not matter. m_page has
// to be set before the repaint, because onPaint chooses its drawing by it.
void FXOfficialBBDialog::SetPage(int page)
{
    m_listFrame->hide();
    m_articleFrame->hide();
    m_eyeButton->hide();
    m_listButton->hide();
    (page == kListPage ? m_listFrame : m_articleFrame)->show();
    if (page == kListPage) m_deleteButton->show();
    else m_deleteButton->hide();
    m_page = page;
    recalc();
    update();
}

// A zero in data slot 3 marks a row as unread. The first such row from the top wins, and null
// means there is none.
FXTableItem* FXOfficialBBDialog::FindUnreadItem() const
{
    for (int i = 0; i < m_list->rowCount(); ++i)
        if (FXTableItem* row = m_list->retrieveItem(i); row && row->getData(3) == 0) return row;
    return nullptr;
}

// When the call fails no member has been changed yet, so the article on screen stays. Updating
// m_shown is left to the caller.
bool FXOfficialBBDialog::fetch(int number)
{
    chat::OfficialArticle article;
    if (!m_calls->GetArticle(number, article)) return false;
    m_date = chat::ArticleDateText(article.date);
    m_title = chat::FitTextToWidth(titleFont(), article.title, kTitleWidth, "...");
    m_body->setText(article.body);
    SetPage(kArticlePage);
    return true;
}

void FXOfficialBBDialog::clearArticle()
{
    // Empty date and title make onPaint skip their text, which leaves a blank article page.
    m_date.clear();
    m_title.clear();
    m_body->setText("");
    SetPage(kArticlePage);
}

void FXOfficialBBDialog::ShowArticle()
{
    // Set before the fetch, so later steps count from the newest number even if the fetch fails.
    m_shown = chat::LatestOfficialArticle();
    if (m_shown == -1) clearArticle();
    else fetch(m_shown);
}

void FXOfficialBBDialog::step(int delta)
{
    if (chat::LatestOfficialArticle() == -1) {
        m_shown = -1;
        clearArticle();
        return;
    }
    // The numbers are the server's; stepping past either end of int goes nowhere.
    const long long next = static_cast<long long>(m_shown) + delta;
    if (next < INT_MIN || next > INT_MAX) return;
    // m_shown moves only on success: from 12, a failed request for 13 leaves 12 in place, and the
    // next attempt asks for 13 again.
    if (fetch(static_cast<int>(next))) m_shown = static_cast<int>(next);
}

long FXOfficialBBDialog::onCmdListPage(FXObject*, FXSelector, void*)
{
    SetPage(kListPage);
    return 1;
}

long FXOfficialBBDialog::onCmdPrev(FXObject*, FXSelector, void*)
{
    // The same two buttons serve both pages: here they change the list step, on the article page
    // the article number.
    if (m_page == kListPage) {
        // The list's rows come nine to a step.
        if (m_step > 0) --m_step;
        return 1;
    }
    step(-1);
    return 1;
}

long FXOfficialBBDialog::onCmdNext(FXObject*, FXSelector, void*)
{
    if (m_page == kListPage) {
        const int rows = m_list->rowCount();
        // With 20 rows the step goes 0, 1, 2 and stays there, as 18 + 9 is not below 20.
        if (kRowsPerStep * m_step >= rows || kRowsPerStep * m_step + kRowsPerStep < rows) ++m_step;
        return 1;
    }
    step(+1);
    return 1;
}

long FXOfficialBBDialog::onCmdOpenItem(FXObject*, FXSelector, void*)
{
    FXTableItem* row = m_list->getCurrentItem();
    if (!row) return 1;
    char text[32];
    // Unlike ArticleDateText this pads with spaces: 3 and 7 give [ 3- 7].
    std::snprintf(text, sizeof text, "[%2u-%2u]", static_cast<unsigned>(row->getData(1)),
                  static_cast<unsigned>(row->getData(2)));
    m_date = text;
    m_title = chat::FitTextToWidth(titleFont(), row->getText(0), kTitleWidth, "...");
    SetPage(kArticlePage);
    return 1;
}

long FXOfficialBBDialog::onDoubleClickList(FXObject*, FXSelector, void*)
{
    // Sent as the open button's command, so both ways share onCmdOpenItem and its test for a
    // missing row.
    handle(this, FXSEL(SEL_COMMAND, ID_OPEN_ITEM), nullptr);
    return 1;
}

long FXOfficialBBDialog::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXDialogBox::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setForeground(kStripColour);
    dc.fillRectangle(9, 9, 210, 18);
    if (m_page == kListPage) {
        FXint y = 27;
        for (int band = 0; band < kRowsPerStep; ++band) {
            // The heights fill the page area exactly: 21 + 4 * 17 + 4 * 19 = 165, from y 27 down
            // to 192, where the bottom picture starts.
            const FXint h = band == 0 ? 21 : (band % 2 ? 17 : 19);
            dc.setForeground(band == 0 || band % 2 == 0 ? kBandColour : kOddBandColour);
            dc.fillRectangle(9, y, 210, h);
            y += h;
        }
        dc.setForeground(kHeadColour);
        dc.drawText(27, 10, GetUiString(239));
        return 1;
    }
    dc.setForeground(kHeadColour);
    dc.drawText(33, 10, GetUiString(239));
    dc.setForeground(kArticleColour);
    if (!m_date.empty()) dc.drawText(119, 10, m_date);
    dc.setForeground(kBandColour);
    // This fill has to come before the title at y 34, which it would otherwise cover. The date at
    // y 10 lies in the strip above it.
    dc.fillRectangle(9, 27, 210, 165);
    dc.setForeground(kArticleColour);
    if (!m_title.empty()) dc.drawText(11, 34, m_title);
    dc.setForeground(kFrameColour);
    dc.drawRoundRectangle(12, 52, 204, 136, 3);
    return 1;
}
