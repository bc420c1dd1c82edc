// The fishing panel's layout, pages, bait list, showing and hiding, frame drawing
// and small handlers. The timing game is in FishBoxGame.cpp, the catch in
// FishBoxCatch.cpp.
#include "hobby/FXFishBox.h"

#include <string>

#include "app/Strings.h"
#include "hobby/FishBoxHost.h"
#include "objects/FishingItems.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXScrollArea.h"
#include "widgets/DialogKit.h"
#include "widgets/FXYItemList.h"

// Throw and pull each use two messages, one while the button is held and one when it is let go;
// keep needs only the click. The two mode buttons share one handler through an id range, so their
// ids must stay next to each other.
static const FXMapEntry FXFishBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXFishBox::onPaint),
    TFX_MAPFUNC(SEL_BUTTON_HELD, FXFishBox::ID_THROW, FXFishBox::onThrowDown),
    TFX_MAPFUNC(SEL_COMMAND, FXFishBox::ID_THROW, FXFishBox::onThrowUp),
    TFX_MAPFUNC(SEL_BUTTON_HELD, FXFishBox::ID_PULL, FXFishBox::onPull),
    TFX_MAPFUNC(SEL_COMMAND, FXFishBox::ID_PULL, FXFishBox::onCmdStopPull),
    TFX_MAPFUNC(SEL_COMMAND, FXFishBox::ID_KEEP, FXFishBox::onCmdContain),
    TFX_MAPFUNC(SEL_COMMAND, FXFishBox::ID_BAIT_LIST, FXFishBox::onCmdSelectBait),
    TFX_MAPFUNC(SEL_COMMAND, FXFishBox::ID_LOG, FXFishBox::onCmdShowLog),
    TFX_MAPFUNC(SEL_COMMAND, FXFishBox::ID_BANNER, FXFishBox::onCmdAdBanner),
    TFX_MAPFUNCS(SEL_COMMAND, FXFishBox::ID_MODE_OFF, FXFishBox::ID_MODE_ON, FXFishBox::onCmdSetFishingMode),
};
TFX_IMPLEMENT(FXFishBox, FXSkinDialog, FXFishBoxMap, TFX_COUNT(FXFishBoxMap))

namespace {

constexpr FXuint kFishDialogOptions = 0xfa0000;
// The list's style word; its low bits would be layout hints in this toolkit.
constexpr FXuint kFishListOptions = 0x81168fc0 & ~0xfffu;
constexpr int kBaitRowKind = 27; // no drag-and-drop place: bait rows cannot be dragged
// An item id holds its class in the upper 16 bits and its number in the lower 16. FillBaitList ORs
// a bait number into this base.
constexpr LONG kBaitItemKind = static_cast<LONG>(CLASS_FISHBAIT) << 16;
constexpr int kStarterBaits = 22;
constexpr const char* kAdvertLink = "http://ad.example.net/e/m.pl?h=2319&g=52&m=19&t=img";

bool IsStarterRod(const CYFishRodItemObject& rod)
{
    return rod.baitCount == kStarterBaits && static_cast<DWORD>(rod.requiredLevel) == 1;
}

} // namespace

FXFishBox::FXFishBox(FXApp* app, IFishBoxHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kFishDialogOptions, 0, 0, kWidth, kHeight, 0, 0, kWidth, kTitleHeight), m_host(&host)
{
    FXVerticalFrame* frame = fxBodyFrame(this, kWidth, kHeight, kTitleHeight);
    kWidgetSkin.Picture(frame, "fishbox_left", 0, 0, 8, 225, 2);
    kWidgetSkin.Picture(frame, "fishbox_right", 161, 0, 9, 225, 2);
    kWidgetSkin.Picture(frame, "fishbox_sepbar", 8, 187, 153, 5, 2);
    m_banner = new FXButton(frame, "", kWidgetSkin.Gif("fishbox_ad"), this, ID_BANNER, LAYOUT_EXPLICIT, 8, 193, 153, 26,
                            2, 2, 2, 2);
    m_banner->setBackColor(0);
    kWidgetSkin.Picture(frame, "fishbox_bottom", 8, 219, 153, 6, 2);

    m_baitList = new FXYItemList(frame, this, ID_BAIT_LIST, kFishListOptions | LAYOUT_EXPLICIT, 16, 6, 138, 68);
    m_baitList->setOwnerDialog(this);
    m_baitList->GetHolder()->SetDragKind(kBaitRowKind);
    // The list's own colour fills it too: its light captions stand on the black of the
    // well the panel draws behind it, not on the application's grey.
    m_baitList->setBackColor(0xff010000);
    m_baitList->setFillColor(0xff010000);
    m_baitList->setTextColor(0xfffafafa);
    if (FXScrollBar* bar = m_baitList->verticalScrollBar()) bar->setColors(0xff4e8da3, 0xff2d505c);
    if (FXHeader* header = m_baitList->getHeader()) header->appendItem("", 10);

    const char* actions[3] = {"fishbox_throw", "fishbox_pull", "fishbox_contain"};
    // Page i uses id ID_THROW + i, so the throw, pull and keep ids must stay consecutive and in
    // page order. All three buttons sit at the same spot, and SelectPage leaves at most one of
    // them visible.
    for (int i = 0; i < 3; ++i) {
        const std::string name = actions[i];
        m_actions[static_cast<std::size_t>(i)] =
            fxPictureButton(frame, this, static_cast<FXuint>(ID_THROW + i),
                            {kWidgetSkin.Jpg(name + "_"), kWidgetSkin.Jpg(name)}, 51, 112, 58, 63, kLargeButtonSounds);
    }
    // This must follow the loop, since SelectPage calls hide on all three buttons. m_page starts
    // at -1, so page 0 counts as a change and is not skipped.
    SelectPage(0);

    // The round buttons beside the bait list: pressed and disabled they show the
    // second picture.
    const auto roundButton = [&](FXuint id, const char* normal, const char* pressed, int tip, FXint y) {
        FXButtonEx* b = fxPictureButton(frame, this, id,
                                        {kWidgetSkin.Jpg(normal), kWidgetSkin.Jpg(pressed), kWidgetSkin.Jpg(pressed)},
                                        17, y, 27, 27, kSmallButtonSounds);
        b->setTipText(GetUiString(tip));
        return b;
    };
    // The two mode buttons share one place, and the pressed picture of each is the normal picture
    // of the other, so together they look like a single toggle. The off button starts hidden and
    // disabled to match m_fishingMode being false.
    m_modeOff = roundButton(ID_MODE_OFF, "fishingrandom", "fishingrandom_", 1055, 121);
    m_modeOff->disable();
    m_modeOff->hide();
    m_modeOn = roundButton(ID_MODE_ON, "fishingrandom_", "fishingrandom", 1054, 121);
    roundButton(ID_LOG, "fishbox_log", "fishbox_log_", 472, 151);

    m_gauge[kBackground] = kWidgetSkin.Gif("fishbox_bkground");
    m_gauge[kRange] = kWidgetSkin.Gif("fishbox_range");
    m_gauge[kWarn] = kWidgetSkin.Gif("fishbox_warn");
    // The gauge is as long as its background picture is wide, or 0 if that picture did not load.
    m_gaugeLength = m_gauge[kBackground] ? m_gauge[kBackground]->getWidth() : 0;
    m_gauge[kTimer] = kWidgetSkin.Jpg("fishbox_timer");
    m_gauge[kStaminaFull] = kWidgetSkin.Gif("fishbox_hp_b");
    m_gauge[kStaminaEmpty] = kWidgetSkin.Jpg("fishbox_hp");
    m_gauge[kFish] = kWidgetSkin.Gif("fishbox_fish");
    Reset();
    m_gaugeOrigin = kGaugeOrigin;
    m_fishingMode = false;
}

FXFishBox::~FXFishBox()
{
    // The list is null in an object made by the default constructor, which builds no widgets.
    if (m_baitList) m_baitList->GetHolder()->DeleteAllItems();
}

FXButtonEx* FXFishBox::ActionButton(int page) const
{
    // Pages outside 0 to 2 have no button, so selecting such a page hides all three.
    return page >= 0 && page < 3 ? m_actions[static_cast<std::size_t>(page)] : nullptr;
}

void FXFishBox::SelectPage(int page)
{
    if (page == m_page) return;
    for (FXButtonEx* b : m_actions) b->hide();
    if (FXButtonEx* b = ActionButton(page)) b->show();
    m_page = page;
}

LONG FXFishBox::SelectedBait() const
{
    const FXint row = m_baitList->getCurrentItem();
    return row >= 0 && row < m_baitList->getNumItems() ? row : 0;
}

// A starter rod (22 bait kinds, level 1) offers as many kinds as the best priced rod
// the avatar's level allows; the rod's own list is never read past its own count.
int FXFishBox::BaitKindsShown(const CYFishRodItemObject& rod) const
{
    int n = static_cast<int>(rod.baitList.size());
    if (!IsStarterRod(rod)) return n;
    const DWORD level = static_cast<DWORD>(m_host->LocalLevel());
    DWORD best = 1;
    int found = -1;
    // The template walk has no handle of its own: the filter and the position are shared. This
    // walk must be finished before FillBaitList sets the filter to baits and starts the next one.
    SetTemplateKindFilter(CLASS_FISHROD);
    for (CYItemObject* t = FirstTemplateOfKind(); t; t = NextTemplateOfKind()) {
        auto* r = dynamic_cast<CYFishRodItemObject*>(t);
        // Starter rods and rods without a price do not count as a measure.
        if (!r || IsStarterRod(*r) || r->GetTemplateValue() == 0) continue;
        const DWORD l = static_cast<DWORD>(r->requiredLevel);
        // Keeps the rod with the highest required level that the avatar reaches; on a tie the
        // later template wins. At level 12, with rods needing 5, 10 and 15, the 5 is taken, then
        // the 10 replaces it, and the 15 is passed over.
        if (best <= l && l <= level) {
            best = l;
            found = static_cast<int>(r->baitCount);
        }
    }
    // If the chosen rod takes 8 kinds and the starter rod lists 22, 8 are shown; if it takes 30,
    // the limit stays 22. With no matching rod the starter rod's whole list is shown.
    if (found >= 0) n = std::min(found, static_cast<int>(rod.baitList.size()));
    return n;
}

void FXFishBox::FillBaitList()
{
    CYItemInterfaceBaseObject* rows = m_baitList->GetHolder();
    rows->DeleteAllItems();
    // The rod is looked up afresh at each fill. Without an avatar or a rod in hand, m_rod becomes
    // null and the list stays empty.
    m_rod = m_host->HasAvatar() ? m_host->HandRod() : nullptr;
    if (!m_rod) return;
    const int n = BaitKindsShown(*m_rod);
    std::vector<CYItemObject*> baits;
    SetTemplateKindFilter(CLASS_FISHBAIT);
    // The bait templates are gathered once, so the matching below need not restart the shared walk
    // for each entry of the rod.
    for (CYItemObject* t = FirstTemplateOfKind(); t; t = NextTemplateOfKind()) baits.push_back(t);
    for (int i = 0; i < n; ++i) {
        // The mask keeps the entry inside the lower 16 bits; a negative value would otherwise
        // overwrite the class bits. Entry 3 becomes the bait class in the upper half with 3 below
        // it.
        const LONG id = kBaitItemKind | (m_rod->baitList[static_cast<std::size_t>(i)] & 0xFFFF);
        // Rows follow the order of the rod's list, not that of the templates. Clones go into the
        // holder, so emptying it leaves the templates alone. An entry that matches no template
        // adds no row.
        for (CYItemObject* t : baits)
            if (t->id == id)
                if (CYItemObject* bait = CloneItemObject(*t)) rows->AppendItem(bait);
    }
}

void FXFishBox::show()
{
    Reset();
    // Read before FillBaitList, which empties the list and with it the user's last choice.
    const FXint remembered = m_baitList->getCurrentItem();
    FillBaitList();
    if (FXWindow* root = getApp()->getRootWindow()) {
        // Centres the panel on the root window: on a 1024 by 768 screen it lands at 427, 259.
        const FXint x = (root->getWidth() - getWidth()) >> 1;
        const FXint y = (root->getHeight() - getHeight()) >> 1;
        move(x, y);
    }
    FXSkinDialog::show();
    raise();
    if (m_host->Links().bannerColor) m_host->Links().bannerColor(m_banner);
    const FXint count = m_baitList->getNumItems();
    // The earlier row is restored only if the new list still has it: row 4 remembered against a
    // rod with 3 baits falls back to 0.
    const FXint row = remembered > 0 && remembered < count ? remembered : 0;
    if (count > 0) {
        m_baitList->setCurrentItem(row);
        m_baitList->selectItem(row);
        // Calls the click handler directly, so opening the panel with baits also plays the
        // selection sound. The handler reads the current row, which is why that is set first.
        onCmdSelectBait(this, FXSEL(SEL_COMMAND, ID_BAIT_LIST), nullptr);
        m_baitList->makeItemVisible(row);
    }
}

// Closing the panel always ends fishing.
void FXFishBox::hide()
{
    // Ending the step needs an avatar; without one the panel is just hidden.
    if (m_host->HasAvatar()) m_host->EndFishingStep();
    FXSkinDialog::hide();
}

long FXFishBox::onCmdSelectBait(FXObject*, FXSelector, void*)
{
    const FXint row = m_baitList->getCurrentItem();
    if (row >= 0) {
        m_host->PlayUiSound(19);
        m_baitList->selectItem(row);
        m_baitList->makeItemVisible(row);
    }
    return 1;
}

long FXFishBox::onThrowDown(FXObject*, FXSelector, void*)
{
    // A new press clears the release mark of the previous throw, so the two flags are not both set
    // by these handlers. They are read through ThrowHeld and ThrowReleased.
    m_throwHeld = true;
    m_throwReleased = false;
    return 1;
}

long FXFishBox::onThrowUp(FXObject*, FXSelector, void*)
{
    m_throwHeld = false;
    m_throwReleased = true;
    return 1;
}

long FXFishBox::onCmdStopPull(FXObject*, FXSelector, void*)
{
    m_pulling = false;
    return 1;
}

long FXFishBox::onCmdShowLog(FXObject*, FXSelector, void*)
{
    // The link is optional; while it is not set the button does nothing.
    if (m_host->Links().showLog) m_host->Links().showLog();
    return 1;
}

long FXFishBox::onCmdAdBanner(FXObject*, FXSelector, void*)
{
    // A double click: the banner's second click.
    if (!fxSecondClick(getApp())) return 1;
    if (m_host->LanguageIndex() == 2) m_host->OpenLink(kAdvertLink);
    return 1;
}

long FXFishBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    // The order is the stacking: the skin first, then the panel's frame, then the gauges on top.
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    PaintFrame(dc);
    // Painting also advances the timing game by the host's frame time, so an extra repaint is an
    // extra step.
    StepAndDrawGauges(dc, m_host->FrameSeconds());
    return 1;
}

void FXFishBox::PaintFrame(FXDCWindow& dc)
{
    struct Line {
        FXint x1, y1, x2, y2;
    };
    auto lines = [&dc](FXColor c, std::initializer_list<Line> ls) {
        dc.setForeground(c);
        for (const Line& l : ls) dc.drawLine(l.x1, l.y1, l.x2, l.y2);
    };
    dc.setForeground(0xff97cadb);
    dc.fillRectangle(8, 25, 153, 187);
    lines(0xff7aa3b1, {{8, 25, 8, 211}});
    // Dark lines at the top and left with light ones at the bottom and right make the bait well
    // look sunken; the gauge's box further down uses the same pair.
    lines(0xff3b5e6a, {{12, 27, 157, 27}, {12, 27, 12, 101}});
    lines(0xffbedde9, {{12, 102, 157, 102}, {157, 27, 157, 102}});
    dc.setForeground(0xff010101);
    dc.fillRectangle(13, 28, 144, 61);
    lines(0xff1f324b, {{13, 89, 13, 101}, {13, 89, 156, 89}, {156, 89, 156, 101}, {13, 101, 156, 101}});
    dc.setForeground(0xff4e8da3);
    dc.fillRectangle(14, 90, 142, 12);
    dc.setForeground(0xff0000ff);
    // Draws a triangle pointing down, row by row: x 81 to 87 at y 107, then 82 to 86, 83 to 85,
    // and the tip at 84, 110. The tip stands on kCentreMark, so the two must move together.
    for (FXint k = 0; k <= 3; ++k) dc.drawLine(81 + k, 107 + k, 87 - k, 107 + k);
    lines(0xff3b5e6a, {{13, 113, 13, 125}, {13, 113, 156, 113}});
    lines(0xffbedde9, {{13, 125, 156, 125}, {156, 113, 156, 125}});
    lines(0xff010101, {{14, 114, 14, 124}, {14, 114, 155, 114}, {14, 124, 155, 124}, {155, 114, 155, 124}});
    // The near-black border starts at 14, 114, so the background at 15, 115 sits just inside it.
    // It is drawn last here, ready for StepAndDrawGauges to draw over it.
    dc.drawIcon(m_gauge[kBackground], m_gaugeOrigin, 115);
}
