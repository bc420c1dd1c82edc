/*
 * Shows a fishing ranking dialog with three tabs and fills its rows with records the host fetches.
 * A tab command runs through onCmdTab to Fetch, which makes the host call, and on success FillRows
 * copies the records into the labels and m_icons. The labels show the row texts, while onPaint
 * draws the frames, captions, rank numbers and fish pictures itself. m_tab ties these together: it
 * keeps the current tab from being fetched twice and tells onPaint where the marker goes.
 */
#include "hobby/FXFishLogBox.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "hobby/FishBoxHost.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "widgets/DialogKit.h"

// One handler serves the whole id range, so the ids from ID_LONGEST to ID_MOST must stay
// consecutive and in tab order: the constructor makes them as ID_LONGEST + t and onCmdTab
// subtracts ID_LONGEST again.
static const FXMapEntry FXFishLogBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXFishLogBox::onPaint),
    TFX_MAPFUNCS(SEL_COMMAND, FXFishLogBox::ID_LONGEST, FXFishLogBox::ID_MOST, FXFishLogBox::onCmdTab),
    TFX_MAPFUNC(SEL_COMMAND, FXFishLogBox::ID_COMMUNITY, FXFishLogBox::onCmdCommunity),
};
TFX_IMPLEMENT(FXFishLogBox, FXSkinDialog, FXFishLogBoxMap, TFX_COUNT(FXFishLogBoxMap))

namespace {

constexpr FXuint kFishLogDialogOptions = 0xfa0000;
constexpr const char* kCommunityLink = "http://community.example.net/";
// Indexed by tab number. The first text is for a call that did not go through, the second is a
// format for a nonzero result and takes exactly one int.
constexpr const char* kFetchErrors[3][2] = {
    {"GetCaughtLongFishesRecord rpc error", "GetCaughtLongFishesRecord result = %d"},
    {"GetCaughtExpensiveFishesRecord rpc error", "GetCaughtExpensiveFishesRecord result = %d"},
    {"GetCaughtNoofFishesRecord rpc error", "GetCaughtNoofFishesRecord result = %d"},
};
// Same left edges as the tab buttons, 25 + 67 * t, so a caption and its button must be moved
// together.
constexpr FXint kCaptionX[3] = {25, 92, 159};

FXLabel* RowLabel(FXComposite* p, const std::string& text, FXint x, FXint y)
{
    auto* l = new FXLabel(p, text, nullptr, LAYOUT_EXPLICIT | JUSTIFY_LEFT, x, y, 146, 16, 2, 2, 2, 2);
    l->setBackColor(0);
    l->setTextColor(0xff010101);
    return l;
}

} // namespace

FXFishLogBox::FXFishLogBox(FXApp* app, IFishBoxHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kFishLogDialogOptions, 0, 0, kWidth, kHeight, 0, 0, kWidth, kTitleHeight),
      m_host(&host)
{
    FXVerticalFrame* frame = fxBodyFrame(this, kWidth, kHeight, kTitleHeight);
    kWidgetSkin.Picture(frame, "fishlogbox_left", 0, 0, 8, 196, 2);
    kWidgetSkin.Picture(frame, "fishlogbox_right", 229, 0, 9, 196, 2);
    kWidgetSkin.Picture(frame, "fishlogbox_sep", 8, 151, 221, 6, 2);
    m_banner = new FXButton(frame, "", kWidgetSkin.Gif("fishlogbox_ad"), this, ID_COMMUNITY, LAYOUT_EXPLICIT, 8, 157,
                            221, 33, 2, 2, 2, 2);
    m_banner->setBackColor(0);
    kWidgetSkin.Picture(frame, "fishlogbox_bottom", 8, 190, 221, 6, 2);
    m_marker = kWidgetSkin.Gif("fishlogbox_sel");
    // The buttons carry no text: onPaint draws the captions, which lets it shade them and darken
    // the current one.
    for (int t = 0; t < 3; ++t) {
        auto* tab = new FXButton(frame, "", nullptr, this, static_cast<FXuint>(ID_LONGEST + t), LAYOUT_EXPLICIT,
                                 25 + 67 * t, 6, 47, 12);
        tab->setBackColor(0);
    }
    // Rows are 40 pixels apart. These positions are relative to the body frame, while onPaint
    // counts from the dialog itself, so a change of row height has to be made in both places.
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        m_measure[i] = RowLabel(frame, "P 120", 74, 46 + 40 * r);
        m_name[i] = RowLabel(frame, GetUiString(kNameText), 74, 27 + 40 * r);
        m_holder[i] = RowLabel(frame, GetUiString(kHolderText), 74, 46 + 40 * r);
        // The holder label has the same place and size as the measure label, so the two texts
        // would overlap if both were shown.
        m_holder[i]->hide();
    }
}

FXFishLogBox::~FXFishLogBox() = default;

void FXFishLogBox::show()
{
    // The rows are filled before the window appears. If m_tab is already kLongest, because show()
    // runs twice without a hide(), Fetch returns at once and the rows stay as they are.
    Fetch(kLongest);
    FXSkinDialog::show();
}

// The next show fetches again.
void FXFishLogBox::hide()
{
    FXSkinDialog::hide();
    // This works because the value differs from kLongest, the tab that show() asks for; with
    // kLongest here the early return in Fetch would keep the old records.
    m_tab = kMostFishes;
}

long FXFishLogBox::onCmdTab(FXObject*, FXSelector sel, void*)
{
    Fetch(static_cast<int>(FXSELID(sel)) - ID_LONGEST);
    return 1;
}

// A failed fetch leaves the rows of the tab before, with the marker on the new one.
void FXFishLogBox::Fetch(int tab)
{
    // m_tab is set before the call, so another click on the same tab makes no new call, whether or
    // not the first one succeeded.
    if (tab == m_tab) return;
    m_tab = tab;
    DWORD result = 0;
    std::vector<CFishCatch> records;
    if (!m_host->CallFishRanking(tab, result, records)) {
        m_host->ShowErrorBox(kFetchErrors[tab][0]);
        return;
    }
    // The call went through but was answered with an error code. The longest text, with an
    // 11-character number, takes 52 bytes, so 64 are enough.
    if (result != 0) {
        char text[64];
        std::snprintf(text, sizeof text, kFetchErrors[tab][1], static_cast<int>(result));
        m_host->ShowErrorBox(text);
        return;
    }
    FillRows(tab, records);
}

// A record of a fish the item files do not know shows no name and no picture.
void FXFishLogBox::FillRows(int tab, const std::vector<CFishCatch>& records)
{
    // Records beyond kRows are dropped. With a single record, the rows from index 1 on are blanked
    // below, so nothing of the tab before remains in them.
    const int n = std::min(static_cast<int>(records.size()), kRows);
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        if (r >= n) {
            m_measure[i]->setText("");
            m_name[i]->setText("");
            m_holder[i]->setText("");
            m_icons[i] = nullptr;
            continue;
        }
        const CFishCatch& c = records[i];
        // The item id is built from the low 16 bits of the kind: 0x00010005 looks up fish 5.
        const CYItemObject* t = FindItemTemplate(MakeItemId(CLASS_FISH, static_cast<LONG>(c.fishKind & 0xFFFF)));
        // The buffer is written for lengths (12.34 becomes "12.3cm") and prices. On the count tab
        // it stays unset, and the choice below does not read it there.
        char measure[64];
        if (tab == kLongest) std::snprintf(measure, sizeof measure, "%.1fcm", static_cast<double>(c.length));
        else if (tab == kDearest) std::snprintf(measure, sizeof measure, "%d Gold", c.price);
        m_measure[i]->setText(tab == kMostFishes ? FormatUiStringOrValues(kCountText, {c.count})
                                                 : std::string(measure));
        m_name[i]->setText(t ? t->name.c_str() : "");
        m_holder[i]->setText(tab == kMostFishes ? std::string() : std::string(c.userId.c_str()));
        // The choice yields a temporary vector, which the const reference keeps alive to the end
        // of this pass. The icon pointer stored from it still points to the template's own icon.
        const auto& icons = t ? t->AttachInfo().icons : std::vector<FXIcon*>{};
        m_icons[i] = icons.empty() ? nullptr : icons.front();
    }
}

long FXFishLogBox::onCmdCommunity(FXObject*, FXSelector, void*)
{
    // A double click: the banner's second click.
    if (!fxSecondClick(getApp())) return 1;
    // With any other language index the double click does nothing.
    if (m_host->LanguageIndex() == 2) m_host->OpenLink(kCommunityLink);
    return 1;
}

long FXFishLogBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    // The base paints first, since everything below is drawn over it. Later calls cover earlier
    // ones, so the order of fills and lines matters.
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    dc.setForeground(0xff97cadb);
    dc.fillRectangle(8, 22, 221, 151);
    dc.setForeground(0xff1b1e3d);
    dc.drawLine(8, 22, 228, 22);
    dc.setForeground(0xff3f565e);
    dc.drawLine(8, 23, 228, 23);
    dc.setForeground(0xff79a3b0);
    dc.drawLine(8, 24, 228, 24);
    dc.drawLine(8, 25, 8, 172);
    dc.setForeground(0xff6bb3cb);
    dc.fillRectangle(10, 42, 218, 130);
    dc.setForeground(0xff253d5c);
    dc.drawRectangle(10, 42, 218, 130);
    dc.setForeground(0xffbedde9);
    dc.drawLine(11, 43, 226, 43);
    dc.drawLine(11, 43, 11, 169);
    dc.setForeground(0xff4e8da3);
    dc.drawLine(226, 42, 226, 170);
    dc.drawLine(11, 170, 226, 170);
    dc.setForeground(0xffa7dee8);
    // The light copy, one pixel right and down, is a shadow and must be drawn before the captions.
    for (int t = 0; t < 3; ++t) dc.drawText(kCaptionX[t] + 1, 29, GetUiString(kCaptions[t]));
    dc.setForeground(0xff407d91);
    for (int t = 0; t < 3; ++t) dc.drawText(kCaptionX[t], 28, GetUiString(kCaptions[t]));
    // Guards the table lookups by m_tab. The current caption is drawn again over itself in a
    // darker colour, with the marker next to it: for tab 1 the marker is at x = 109 and the
    // caption at 92.
    if (m_tab >= 0 && m_tab <= 2) {
        dc.drawIcon(m_marker, 42 + 67 * m_tab, 22);
        dc.setForeground(0xff010101);
        dc.drawText(kCaptionX[m_tab], 28, GetUiString(kCaptions[m_tab]));
    }
    // The row frames start at y - 2 = 48, 88 and so on. They are drawn for every row, with or
    // without a record.
    for (int r = 0; r < kRows; ++r) {
        const FXint y = 50 + 40 * r;
        dc.setForeground(0xff35637b);
        dc.drawRectangle(15, y - 2, 207, 38);
        dc.setForeground(0xffbedde9);
        dc.drawLine(16, y - 1, 16, y + 34);
        dc.drawLine(16, y - 1, 27, y - 1);
        dc.setForeground(0xff97cadb);
        dc.fillRectangle(17, y, 11, 34);
        // The rank is the row's position plus one, not a value from the record, so the records
        // must arrive already sorted.
        const std::string rank = std::to_string(r + 1);
        dc.setForeground(0xffa7dee8);
        dc.drawText(20, y + 13, rank);
        dc.setForeground(0xff282828);
        dc.drawTextEffect(19, y + 12, rank, kEmphasisedTextEffect);
        dc.setForeground(0xffbedde9);
        dc.drawLine(30, y - 1, 65, y - 1);
        dc.drawLine(30, y - 1, 30, y + 34);
        dc.setForeground(0xff4e8da3);
        dc.drawLine(31, y + 34, 65, y + 34);
        dc.drawLine(65, y, 65, y + 34);
        dc.setForeground(0xff97cadb);
        dc.drawRectangle(31, y, 34, 34);
        // A row without a record, a fish without a template and a template without icons all end
        // up with the dark square.
        if (const FXIcon* icon = m_icons[static_cast<std::size_t>(r)]) {
            dc.drawIcon(icon, 32, y + 1);
        } else {
            dc.setForeground(0xff081852);
            dc.fillRectangle(32, y + 1, 32, 32);
        }
        dc.setForeground(0xff35637b);
        dc.drawLine(66, y - 1, 66, y + 34);
        dc.setForeground(0xff5196b0);
        dc.fillRectangle(67, y - 1, 154, 36);
        dc.setForeground(0xffbedde9);
        dc.drawLine(67, y + 16, 220, y + 16);
        dc.setForeground(0xff35637b);
        dc.drawLine(67, y + 17, 220, y + 17);
    }
    return 1;
}
