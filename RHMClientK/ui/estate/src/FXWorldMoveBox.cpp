// The travel box's pages: its widgets, the page switch, the portal buttons' selection,
// the way up and the painted legend. The journeys are in WorldMoveBoxMoves.cpp.
#include "estate/FXWorldMoveBox.h"
#include "platform/Trace.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "estate/TravelCodes.h"
#include "estate/TravelServices.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "world/InterfaceIcons.h"

static const FXMapEntry FXWorldMoveBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXWorldMoveBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXWorldMoveBox::ID_HOME, FXWorldMoveBox::onCmdGoHome),
    TFX_MAPFUNC(SEL_COMMAND, FXWorldMoveBox::ID_MOVE, FXWorldMoveBox::onCmdMovePortal),
    TFX_MAPFUNC(SEL_COMMAND, FXWorldMoveBox::ID_CLOSE_BOX, FXWorldMoveBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXWorldMoveBox::ID_UPPER_MAP, FXWorldMoveBox::onCmdUpperMap),
    // The picture buttons report a click as their command; the second click of a
    // double click is told apart by the event's click count.
    TFX_MAPFUNCS(SEL_COMMAND, FXWorldMoveBox::ID_PORTAL_FIRST, FXWorldMoveBox::ID_PORTAL_LAST,
                 FXWorldMoveBox::onClkPortal),
};
TFX_IMPLEMENT(FXWorldMoveBox, FXSkinDialog, FXWorldMoveBoxMap, TFX_COUNT(FXWorldMoveBoxMap))

namespace {

constexpr FXColor kMoveOuterEdge[] = {0xffd8d6d6, 0xff050d27, 0xff0a1a53, 0xff7f8aa6};
constexpr FXColor kMoveRightEdge[] = {0xffa0a1a1, 0xff040510, 0xff040715, 0xff7f8aa6};
constexpr FXColor kMovePanelBack = 0xffdaeff3;
constexpr FXColor kMoveTextColour = 0xff3c3c3c;
// The framed area under the map that holds the text panel: painted in this colour
// from (17, 319) to (432, 389), its right frame piece from x 431.
constexpr FXColor kTextAreaBack = 0xffcff4e9;
constexpr FXint kTextAreaRight = 431;
constexpr FXuint kTitleLineOptions = JUSTIFY_LEFT | LAYOUT_EXPLICIT;
constexpr FXuint kTextPanelOptions = TEXT_AUTOSCROLL | TEXT_READONLY | 0x50000 | LAYOUT_EXPLICIT;
constexpr FXuint kPortalButtonOptions = 0x40000000 | LAYOUT_EXPLICIT;
// A portal button without any picture of its own.
constexpr FXuint kTextOnlyButton = 0x20000000;

// The legend's rows on a town page: (top, height), alternating two greens.
constexpr FXint kLegendRows[][2] = {{26, 14},  {40, 18},  {58, 17},  {75, 18},  {93, 18},
                                    {111, 18}, {129, 16}, {145, 18}, {163, 18}, {181, 18},
                                    {199, 17}, {216, 18}, {234, 18}, {252, 18}, {270, 14}};

// One legend line: the id of its string and the dialog position it is drawn at.
struct LegendText {
    int string;
    FXint x, y;
};
// These lines use the legend's whole upper part. In a world the bus or taxi lines take its top
// instead, ending at y 66 or 72, and kCommonLines follow from y 86, so the sets do not run into
// each other.
constexpr LegendText kBeforeWorld[] = {{695, 281, 36}, {696, 277, 53}, {697, 300, 70}, {698, 292, 87}, {699, 310, 104}};
constexpr LegendText kBusLines[] = {{116, 299, 36}, {117, 275, 51}, {118, 275, 66}};
constexpr LegendText kTaxiLines[] = {{119, 277, 33}, {120, 279, 46}, {121, 277, 59}, {122, 283, 72}};
constexpr LegendText kCommonLines[] = {{697, 287, 86}, {698, 284, 101}, {699, 304, 116}};
// Paired by index with strings 124 to 128 in paintLegend.
constexpr FXint kLowerLegendY[] = {159, 182, 205, 226, 248};
// The legend's lines: the current means of travel in red, the rest in white.
constexpr FXColor kLegendWhite = 0xffffffff, kLegendRed = 0xffff0000;

FXIcon* MoveGif(const char* name) { return LoadInterfaceIcon(name, true); }

// Returns a reference into the portal, so it must not outlive it.
const std::string& NameOf(const PortalInfo& p) { return p.displayName.empty() ? p.title : p.displayName; }

void DrawLegend(FXDCWindow& dc, FXColor colour, std::span<const LegendText> texts)
{
    dc.setForeground(colour);
    for (const LegendText& t : texts) dc.drawText(t.x, t.y, GetUiString(t.string));
}

} // namespace

// Builds what the pages share: pictures, frame, text panel, command buttons and a fixed pool of
// portal buttons. No page is chosen here; ChangePage has to be called to give the portal buttons
// their places and pictures.
FXWorldMoveBox::FXWorldMoveBox(FXApp* app, const std::string& title, const FXDialogSkin& skin, bool frontWindow,
                               FXCursor* hoverCursor)
    : FXSkinDialog(app, title, skin, DECOR_NONE, 0, 0, kWidth, kHeight, 2, 2, 139, 18), m_frontWindow(frontWindow)
{
    m_titleLabel->setTextColor(0xffc6dbde);
    m_titleLabel->setTextEffect(kEmphasisedTextEffect);
    m_titleLabel->setPadBottom(0);
    if (FXButtonEx* close = getCloseButton()) close->setTipText(GetUiString(4));

    // The index in the picture's name is the page number that onPaint looks up, so "z2" shows
    // movebox_zonemap2.
    for (int i = 0; i < kZoneMaps; ++i)
        m_zoneMaps[static_cast<size_t>(i)] = MoveGif(("movebox_zonemap" + std::to_string(i)).c_str());
    for (int i = 0; i < kTownMaps; ++i)
        m_townMaps[static_cast<size_t>(i)] = MoveGif(("movebox_townmap" + std::to_string(i)).c_str());
    const char* frames[] = {"estatebox_textleft", "estatebox_texttop", "estatebox_textright", "estatebox_textbottom"};
    for (size_t i = 0; i < m_frame.size(); ++i) m_frame[i] = MoveGif(frames[i]);
    const char* townFrames[] = {"movebox_top", "movebox_right", "movebox_bottom"};
    for (size_t i = 0; i < m_townFrame.size(); ++i) m_townFrame[i] = MoveGif(townFrames[i]);
    m_emblem = MoveGif("estatebox_tarvo");
    m_legendMark = MoveGif("movebox_mark");

    // The frames are see-through: the box paints the background and legend beneath.
    auto* outer = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleBarHeight, kWidth, kHeight - kTitleBarHeight, 0,
                                      0, 0, 0, 0, 0);
    outer->setBackColor(0);
    auto* inner = new FXVerticalFrame(outer, LAYOUT_EXPLICIT, 0, 0, 450, 411, 0, 0, 0, 0, 0, 0);
    inner->setBackColor(0);
    new FXWoodLike(inner, 0, 0, 4, 407, kMoveOuterEdge, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(inner, 446, 0, 4, 407, kMoveRightEdge, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(inner, 0, 407, 450, 4, kMoveOuterEdge, FXWoodLike::BOTTOM_EDGE);

    m_titleLine = new FXLabel(inner, "", nullptr, kTitleLineOptions, 91, 272, 346, 20, 2, 2, 2, 2);
    m_titleLine->setBackColor(kMovePanelBack);
    m_titleLine->setTextColor(kMoveTextColour);
    // The panel ends where the frame's right piece begins and takes the framed area's
    // colour, whatever the application's default back colour is when the box is made.
    m_textPanel = new FXText(inner, nullptr, 0, kTextPanelOptions, 20, 303, kTextAreaRight - 20, 66);
    m_textPanel->setBackColor(kTextAreaBack);
    m_textPanel->setTextColor(kMoveTextColour);
    m_textPanel->setMarginLeft(0);
    m_textPanel->setLineSpacing(4);

    m_homeButton = kInterfaceSkin.Button(inner, this, ID_HOME, "enterbox_btn11", 12, 378, 83, 23, kSilentButton);
    kInterfaceSkin.Button(inner, this, ID_MOVE, "enterbox_btn13", 294, 378, 77, 23, kSilentButton);
    kInterfaceSkin.Button(inner, this, ID_CLOSE_BOX, "estatebox_btn13", 378, 378, 57, 23, kSilentButton);
    m_upperButton = kInterfaceSkin.Button(inner, this, ID_UPPER_MAP, "movebox_btn14", 12, 270, 73, 23, kSilentButton);
    // The buttons are made once, one pixel in size, and reused by each page. Their ids run on from
    // ID_PORTAL_FIRST, which lets onClkPortal turn an id back into an index.
    for (int i = 0; i < kPortalButtons; ++i) {
        auto* b = new FXButtonEx(inner, "", nullptr, this, static_cast<FXuint>(ID_PORTAL_FIRST + i),
                                 kPortalButtonOptions, 0, 0, 1, 1);
        b->setDefaultCursor(hoverCursor);
        m_portalButtons[static_cast<size_t>(i)] = b;
    }

    LoadPortalList("interface\\portal_list.yb", m_portals, true, &LoadPortalIcon);
}

FXWorldMoveBox::~FXWorldMoveBox() = default;

// Shows the box and asks for the user's own room code, which decides whether the home button is
// offered. If the call fails, the button stays visible and m_ownRoomCode keeps its former value.
void FXWorldMoveBox::show()
{
    const FXWindow* root = getApp()->getRootWindow();
    if (root) fxCentreIn(this, 0, 0, root->getWidth(), root->getHeight());
    FXSkinDialog::show();
    raise();
    // An earlier show may have hidden the button for want of a room, so it is brought back before
    // the answer is known.
    m_homeButton->enable();
    m_homeButton->show();

    DWORD result = 0;
    std::string code;
    ITravelServices& services = TravelServices();
    if (!services.GetPrivRoomCodeOfPlayer(g_logonRecord.userId, result, code) || result != kTravelCallOk) {
        ShowErrorBox("GetPrivRoomCodeOfPlayer error =%d", static_cast<int>(result));
        return;
    }
    platform::Trace("GetPrivRoomCodeOfPlayer ok............\n");
    m_ownRoomCode = code;
    if (m_ownRoomCode.empty()) m_homeButton->hide();
}

void FXWorldMoveBox::hide() { FXSkinDialog::hide(); }

// Switches to the page named by its kind letter and number, such as "w", "z1" or "t3". A portal's
// key joins the page its button stands on and the page it opens: "z1_t3" stands on z1 and leads to
// t3. Titles and descriptions come from the portal that opens the page. The zone is passed
// separately because a town's page name does not contain it.
void FXWorldMoveBox::ChangePage(const std::string& page, int zone)
{
    // layoutButtons touches only as many buttons as the new page needs, so leftovers of the old
    // page must be hidden first.
    for (FXButtonEx* b : m_portalButtons) b->hide();
    m_upperButton->hide();
    m_zone = zone;
    platform::Trace("ChangePage zone = %d\n", zone);

    const int language = static_cast<int>(GetGameContext()->languageIndex);
    bool zonePage = false;
    switch (page.empty() ? '\0' : page[0]) {
    case 'w':
        m_titleLine->setText(GetUiString(731));
        m_textPanel->setText(GetUiString(732));
        break;
    case 'z': {
        const PortalInfo* button = nullptr;
        // Looks for the portal leading to this page; the first one found supplies the heading and
        // text.
        for (const auto& p : m_portals)
            if (PortalKeyField(p->key, 1) == page) {
                button = p.get();
                break;
            }
        // For language 2 the general string 731 takes the place of the zone's own name.
        if (button) {
            m_titleLine->setText(language == 2 ? FormatUiText("%s ", {GetUiString(731)})
                                               : FormatUiText("%s", {NameOf(*button)}));
            m_textPanel->setText(button->description);
        }
        m_upperButton->show();
        zonePage = true;
        break;
    }
    case 't': {
        // Zone and page name together form the full key, so the same town page reached from
        // another zone finds that zone's entry.
        const PortalInfo* town = FindPortalByKey(m_portals, FormatUiText("z%d_%s", {zone, page}));
        if (!town) return;
        const std::string& townName = NameOf(*town);
        m_textPanel->setText(town->description);
        const std::string zonePageName = PortalKeyField(town->key, 0);
        std::string zoneName;
        for (const auto& p : m_portals)
            if (PortalKeyField(p->key, 1) == zonePageName) {
                zoneName = NameOf(*p);
                break;
            }
        m_titleLine->setText(language == 2 ? FormatUiText("%s / %s ", {GetUiString(731), townName})
                                           : FormatUiText("%s / %s", {zoneName, townName}));
        m_upperButton->show();
        // While a warp is queued, the bus or taxi notice replaces the town's description, the bus
        // coming first if both modes are set.
        if (WarpQueued == 1) {
            if (BusMode == 1) m_textPanel->setText(GetUiString(735));
            else if (TaxiMode == 1) m_textPanel->setText(FormatUiString(736, {5, 5}));
        }
        break;
    }
    default: return;
    }

    // The page name is kept bounded: a longer name from a portal key is cut.
    m_page = page.substr(0, kTravelPageNameMax);
    // The buttons are about to be handed to other portals; a check mark left on would show up on
    // an unrelated place.
    if (m_selected) m_selected->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_UNCHECK), nullptr);
    m_selected = nullptr;

    const FXFont* font = m_titleLine->getFont() ? m_titleLine->getFont() : getApp()->getNormalFont();
    const FXint textWidth = font ? font->getTextWidth(m_titleLine->getText()) : 0;
    // A heading too wide for its line is set to the right so that its end, the town's name, stays
    // readable and the beginning is cut.
    m_titleLine->setJustify(textWidth > m_titleLine->getWidth() ? JUSTIFY_RIGHT : JUSTIFY_LEFT);

    // Must come after m_page and m_zone are set, as it picks its portals by them.
    layoutButtons(zonePage);
}

// Hands the pooled buttons to the portals of m_page in list order, and on a zone page marks
// crowded places with their own icon. Hidden portals take up a button too. Portals beyond the size
// of the pool get none.
void FXWorldMoveBox::layoutButtons(bool zonePage)
{
    std::vector<PortalDensityEntry> crowding;
    if (zonePage && m_zone != -1) {
        DWORD result = 0;
        ITravelServices& services = TravelServices();
        const char zoneDigit = ZoneDigit(m_zone);
        if (!services.GetPortalDensity(zoneDigit, result, crowding) || result != kTravelCallOk) {
            ShowErrorBox("GetPortalDensity error =%d", static_cast<int>(result));
            // With no figures every place counts as empty, so the page still comes up with its
            // normal icons.
            crowding.clear();
        }
    }

    size_t next = 0;
    for (size_t index = 0; index < m_portals.size() && next < m_portalButtons.size(); ++index) {
        PortalInfo& portal = *m_portals[index];
        if (PortalKeyField(portal.key, 0) != m_page) continue;
        FXButtonEx* b = m_portalButtons[next++];
        // A size of 0 in the list means the normal icon's size, or 0 when there is no icon.
        const FXint w = portal.width != 0 ? portal.width : (portal.normalIcon ? portal.normalIcon->getWidth() : 0);
        const FXint h = portal.height != 0 ? portal.height : (portal.normalIcon ? portal.normalIcon->getHeight() : 0);
        // The list holds dialog coordinates, but the button's parent begins below the title bar.
        b->position(portal.x, portal.y - kTitleBarHeight, w, h, 0);
        const bool noPictures = !portal.normalIcon && !portal.pressedIcon && !portal.disabledIcon;
        // The flag is also cleared, since the button may have served a portal without pictures on
        // the previous page.
        b->setOptions(noPictures ? (b->getOptions() | kTextOnlyButton) : (b->getOptions() & ~kTextOnlyButton));
        b->setIcon(portal.normalIcon);
        b->setPressedIcon(portal.pressedIcon);
        b->setDisabledIcon(portal.disabledIcon);
        if (portal.hidden) b->hide();
        else b->show();
        if (portal.buttonDisabled) b->disable();
        else b->enable();

        if (zonePage && !portal.hidden && !portal.buttonDisabled) {
            // The fifth character of the place code names the place in the list; a
            // shorter code has no entry.
            LONG count = 0, capacity = 1;
            // Without a matching entry the count stays 0 against a capacity of 1, which is never
            // crowded.
            if (portal.placeCode.size() >= 5)
                for (const PortalDensityEntry& e : crowding)
                    if (e.place == portal.placeCode[4]) {
                        count = e.count;
                        capacity = e.capacity;
                    }
            // Needed for the trace alone; the guard avoids dividing by a capacity of 0.
            const double ratio = capacity != 0 ? static_cast<double>(count) / capacity : 0.0;
            platform::Trace("GetPortalDensity....%d / %d = %f\n", static_cast<int>(count), static_cast<int>(capacity),
                            ratio);
            // Compared without dividing: a capacity of 0 counts as full once anyone is there.
            if (static_cast<double>(count) > kCrowdedRatio * static_cast<double>(capacity))
                b->setIcon(portal.crowdedIcon);
        }
        b->setTipText(FormatUiText("%s", {portal.title}));
        // The help text carries the portal's index in m_portals; portalOf reads it back to tell
        // which portal a reused button stands for. Changing this text breaks clicks as well as the
        // here mark.
        b->setHelpText(FormatUiText("%d", {static_cast<int64_t>(index)}));
    }
    // next is now the number of buttons in use, which bounds the search for the mark.
    if (!m_page.empty() && m_page[0] == 't') placeHereMark(next);
}

void FXWorldMoveBox::placeHereMark(size_t shown)
{
    // The page's mark of where the user is (a disabled button under the legend's own
    // words) stands where the page puts it, unless the user stands at one of the
    // page's places: then it stands on that place's button (the name the map writes
    // below it stays in sight, and nobody travels to where they are), wherever the
    // page was opened from. Place codes are compared without their zone digit.
    const int64_t here = TravelServices().CurrentWorldCode();
    // A code of 0 gives no place to mark, so the mark stays where the page put it.
    if (here == 0) return;
    const std::string markTitle = GetUiString(123);
    std::string current = std::to_string(here);
    // Place codes have ten digits, but the number has lost its leading zeros: 12345 becomes
    // "0000012345".
    if (current.size() < 10) current.insert(0, 10 - current.size(), '0');
    // Blanks the third character on both sides, so "0012000345" and "0017000345" count as the same
    // place. A code of any other length than ten matches nothing, which also rules out portals
    // without a code.
    const auto sameIgnoringZone = [current](const std::string& code) {
        std::string own = code, now = current;
        if (own.size() != 10 || now.size() != 10) return false;
        own[2] = now[2] = '0';
        return own == now;
    };
    FXButtonEx* mark = nullptr;
    const FXButtonEx* place = nullptr;
    for (size_t i = 0; i < shown; ++i) {
        FXButtonEx* b = m_portalButtons[i];
        const PortalInfo* portal = portalOf(b);
        if (!portal || portal->hidden) continue;
        // The mark is known by being disabled and titled with string 123; the title alone would
        // not do for an ordinary place. Among the places, the first match is kept.
        if (portal->buttonDisabled && portal->title == markTitle) mark = b;
        else if (!place && sameIgnoringZone(portal->placeCode)) place = b;
    }
    if (!mark || !place) return;
    // Centres the mark on the place: a mark 20 wide on a button 40 wide at x 100 goes to 100 + (40
    // - 20) / 2 = 110. The sizes are those layoutButtons has just set, so this has to run after
    // it.
    mark->position(place->getX() + (place->getWidth() - mark->getWidth()) / 2,
                   place->getY() + (place->getHeight() - mark->getHeight()) / 2, mark->getWidth(), mark->getHeight(),
                   0);
}

// Returns the portal a button currently stands for, or null if it has none. The portal still
// belongs to m_portals.
PortalInfo* FXWorldMoveBox::portalOf(const FXButtonEx* button)
{
    if (!button) return nullptr;
    const std::string& help = button->getHelpText();
    // Nine digits at most, so the number fits an unsigned long without overflow; anything but
    // plain digits is refused.
    if (help.empty() || help.size() > 9 || help.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    const size_t index = static_cast<size_t>(std::strtoul(help.c_str(), nullptr, 10));
    return index < m_portals.size() ? m_portals[index].get() : nullptr;
}

// Makes the clicked button the page's single selection and describes its portal in the text panel.
// A second click in quick succession also starts the journey.
long FXWorldMoveBox::onClkPortal(FXObject* sender, FXSelector sel, void* ptr)
{
    FXuint id = FXSELID(sel);
    // The id becomes an array index below, so one from outside the range is consumed here.
    if (id < ID_PORTAL_FIRST || id > ID_PORTAL_LAST) return 1;
    FXButtonEx* clicked = m_portalButtons[id - ID_PORTAL_FIRST];
    if (m_selected && m_selected != clicked)
        m_selected->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_UNCHECK), nullptr);
    // Sent even when the button was already selected, so clicking it again leaves it checked
    // instead of switching it off.
    clicked->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_CHECK), nullptr);
    m_selected = clicked;

    const PortalInfo* portal = portalOf(clicked);
    const char kind = m_page.empty() ? '\0' : m_page[0];
    if (!portal) {
        m_textPanel->setText("");
    } else if (kind == 'w') {
        m_textPanel->setText(FormatUiText("[%s]\n%s", {portal->title, portal->description}));
    } else if (kind == 'z') {
        m_textPanel->setText(FormatUiText("[%s] \n%s", {portal->title, portal->description}));
    } else if (kind == 't') {
        // A position of -1 in all three parts marks a building; with a debug level set, its key is
        // shown as well.
        const bool building = portal->position[0] == -1 && portal->position[1] == -1 && portal->position[2] == -1;
        if (building && GetGameContext()->debugLevel != 0)
            m_textPanel->setText(FormatUiText("[%s],[%s] \n%s", {portal->title, portal->key, portal->description}));
        else m_textPanel->setText(FormatUiText("[%s] \n%s", {portal->title, portal->description}));
    } else {
        m_textPanel->setText("");
    }

    // The second click of a double click travels as the move button does.
    if (fxSecondClick(getApp())) return onCmdMovePortal(sender, sel, ptr);
    return 1;
}

// Goes one page up by finding a portal that opens the present page and taking the page that portal
// stands on. If none leads here, nothing happens.
long FXWorldMoveBox::onCmdUpperMap(FXObject*, FXSelector, void*)
{
    for (const auto& p : m_portals) {
        if (PortalKeyField(p->key, 1) != m_page) continue;
        std::string parent = PortalKeyField(p->key, 0);
        // A town can be listed under several zones, and the first match may name the wrong one. On
        // t3 reached from zone 2, the key "z1_t3" would lead to z1, so the parent is rebuilt from
        // m_zone as "z2".
        if (!parent.empty() && (parent[0] == 'z' || parent[0] == 'Z')) {
            platform::Trace("onCmdUpperMap zone = %d\n", m_zone);
            parent = FormatUiText("z%d", {m_zone});
        }
        ChangePage(parent, m_zone);
        // ChangePage has replaced m_page, so going on with the loop would compare against the new
        // page and climb further.
        return 1;
    }
    return 1;
}

// Paints from back to front: background, emblem, text area and its frame, then the page's map. The
// child frames are see-through, so all of this shows between the widgets.
long FXWorldMoveBox::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXSkinDialog::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setForeground(kMovePanelBack);
    dc.fillRectangle(0, 20, 450, 411);
    dc.drawIcon(m_emblem, 12, 290);
    dc.setForeground(kTextAreaBack);
    dc.fillRectangle(17, 319, 415, 70);
    // In the order of m_frame: left, top, right, bottom.
    const FXint framePlaces[][2] = {{10, 314}, {17, 314}, {431, 314}, {17, 390}};
    for (size_t i = 0; i < m_frame.size(); ++i) dc.drawIcon(m_frame[i], framePlaces[i][0], framePlaces[i][1]);

    const char kind = m_page.empty() ? '\0' : m_page[0];
    // The page's number picks its map; a number outside the pictures draws none.
    const long number = m_page.size() > 1 ? std::strtol(m_page.c_str() + 1, nullptr, 10) : -1;
    if (kind == 'z' && number >= 0 && number < kZoneMaps) dc.drawIcon(m_zoneMaps[static_cast<size_t>(number)], 10, 20);
    if (kind == 't') {
        // Two lines edge the town map at the top and left; the frame pictures close the other
        // sides around the map and legend.
        dc.setForeground(0xff30488f);
        dc.drawLine(12, 23, 271, 23);
        dc.drawLine(12, 23, 12, 285);
        if (number >= 0 && number < kTownMaps) dc.drawIcon(m_townMaps[static_cast<size_t>(number)], 13, 24);
        dc.drawIcon(m_townFrame[0], 272, 23);
        dc.drawIcon(m_townFrame[1], 433, 26);
        dc.drawIcon(m_townFrame[2], 12, 286);
        paintLegend(dc);
    }
    return 1;
}

// Paints the striped legend beside a town map, then its texts according to how the box was opened
// and which means of travel is active. The stripes come first because they would cover the texts.
void FXWorldMoveBox::paintLegend(FXDCWindow& dc)
{
    // Each row starts where the one before ends, from y 26 to 270 + 14 = 284, where the closing
    // strip begins. A changed height has to be carried through the rows below it.
    for (size_t i = 0; i < std::size(kLegendRows); ++i) {
        dc.setForeground(i % 2 == 0 ? 0xff72bb8c : 0xff62ac7b);
        dc.fillRectangle(272, kLegendRows[i][0], 161, kLegendRows[i][1]);
    }
    dc.setForeground(0xffa4ccb9);
    dc.fillRectangle(272, 284, 161, 2);

    if (TravelOpenedInWorld == 0) {
        DrawLegend(dc, kLegendWhite, kBeforeWorld);
    } else {
        // The red lines need exactly one of the two modes; with both or neither set, only the
        // common lines appear.
        if (BusMode == 1 && TaxiMode == 0) DrawLegend(dc, kLegendRed, kBusLines);
        else if (BusMode == 0 && TaxiMode == 1) DrawLegend(dc, kLegendRed, kTaxiLines);
        DrawLegend(dc, kLegendWhite, kCommonLines);
    }

    dc.drawIcon(m_legendMark, 295, 129);
    // The words beside the mark are nearly black when the box was opened in a world without the
    // bus, and blue otherwise.
    dc.setForeground(TravelOpenedInWorld == 1 && BusMode != 1 ? 0xff000110 : 0xff0000ff);
    dc.drawText(333, 137, GetUiString(123));
    dc.setForeground(0xff000110);
    for (int i = 0; i < 5; ++i) dc.drawText(333, kLowerLegendY[i], GetUiString(124 + i));
}
