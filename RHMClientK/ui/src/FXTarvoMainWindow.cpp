// The main window's construction, members, dialog bookkeeping and destruction.
#include "ui/FXTarvoMainWindow.h"

#include "chat/ChatIcons.h"

#include <cstdio>
#include <fstream>

#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "chat/ChatPickers.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "chat/MemoBox.h"
#include "estate/FXMapDialog.h"
#include "hobby/FXFishBox.h"
#include "hobby/FXFishLogBox.h"
#include "hobby/FishBoxHost.h"
#include "items/FXBeautyBox.h"
#include "items/FXMenuBox.h"
#include "items/FXStorageBox.h"
#include "platform/PathResolver.h"
#include "social/FXSkillBox.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXMapPacker.h"
#include "tarvofox/FXToolTip.h"
#include "ui/FXCameraDialogBox.h"
#include "ui/FXOptionBox.h"
#include "ui/MainWindowChat.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowFlowers.h"
#include "ui/MainWindowHobbies.h"
#include "ui/ServerConnection.h"
#include "ui/SwearWords.h"
#include "widgets/DialogKit.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"
#include "widgets/UDNDManager.h"
#include "widgets/WidgetPictures.h"

// Builds the game's full-screen main window with its cursors, icons, colours, top bar and dialogs,
// and takes them down again in a set order. Messages reach the handlers through the map below,
// while most bar buttons send their show-or-hide command straight to a dialog. The shared state is
// m_dialogTable, indexed by place number: entries supplied from outside go in first, the window's
// own dialogs follow, and HideDialogs and DialogAt read it later. Construction order matters,
// because a bar button copies its target from the table when it is built, and dialogs take the
// application's colour settings in force at that moment.
static const FXMapEntry FXTarvoMainWindowMap[] = {
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXTarvoMainWindow::onKeyPress),
    TFX_MAPFUNC(SEL_KEYRELEASE, 0, FXTarvoMainWindow::onKeyRelease),
    TFX_MAPFUNC(SEL_UPDATE, 0, FXTarvoMainWindow::onUpdate),
    TFX_MAPFUNC(SEL_UPDATE, 25, FXTarvoMainWindow::onAnswerZero),
    TFX_MAPFUNCS(SEL_TIMEOUT, FXTarvoMainWindow::ID_BAR_HIDE, FXTarvoMainWindow::ID_PICK_TIMER,
                 FXTarvoMainWindow::onBarTimer),
    TFX_MAPFUNC(SEL_TIMEOUT, FXTarvoMainWindow::ID_RIGHT_HOLD, FXTarvoMainWindow::onRightHoldTimer),
    TFX_MAPFUNC(SEL_TIMEOUT, FXTarvoMainWindow::ID_NOTICE_TIMER, FXTarvoMainWindow::onNoticeTimer),
    TFX_MAPFUNC(SEL_COMMAND, FXTarvoMainWindow::ID_EXIT, FXTarvoMainWindow::onCmdExit),
    TFX_MAPFUNCS(SEL_COMMAND, FXTarvoMainWindow::ID_TOGGLE_MAP, FXTarvoMainWindow::ID_FIX_TOGGLE,
                 FXTarvoMainWindow::onCommand),
    TFX_MAPFUNC(SEL_MSGBOX_ANSWER, FXTarvoMainWindow::ID_EXIT, FXTarvoMainWindow::onExitAnswer),
    TFX_MAPFUNC(SEL_LEAVE, 0, FXTarvoMainWindow::onLeave),
    TFX_MAPFUNC(SEL_PAINT, 0, FXTarvoMainWindow::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXTarvoMainWindow::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXTarvoMainWindow::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_CLICKED, 0, FXTarvoMainWindow::onClicked),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, 0, FXTarvoMainWindow::onDoubleClicked),
    TFX_MAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXTarvoMainWindow::onRightBtnPress),
    TFX_MAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXTarvoMainWindow::onRightBtnRelease),
    TFX_MAPFUNC(SEL_MOTION, 0, FXTarvoMainWindow::onMotion),
    // The program's own drag and drop: the toolkit's never acts on the window.
    TFX_MAPFUNC(SEL_BEGINDRAG, 0, FXTarvoMainWindow::onAnswerZero),
    TFX_MAPFUNC(SEL_ENDDRAG, 0, FXTarvoMainWindow::onAnswerOne),
    TFX_MAPFUNC(SEL_DRAGGED, 0, FXTarvoMainWindow::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_ENTER, 0, FXTarvoMainWindow::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_LEAVE, 0, FXTarvoMainWindow::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_DROP, 0, FXTarvoMainWindow::onAnswerZero),
    TFX_MAPFUNC(SEL_DND_MOTION, 0, FXTarvoMainWindow::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_REQUEST, 0, FXTarvoMainWindow::onAnswerZero),
};
// Ties the table to the class and its base. The row count is taken from the array itself, so
// adding a row needs no other change.
TFX_IMPLEMENT(FXTarvoMainWindow, FXMainWindow, FXTarvoMainWindowMap, TFX_COUNT(FXTarvoMainWindowMap))

namespace {

// The six colour settings the dialogs take when they are built.
constexpr FXColor kColourSettings[6] = {0xFFE3C5E4, 0xFF5C805C, 0xFF010000, 0xFF9ECD9F, 0xFF9ECD9F, 0xFF000001};

// The cursor table: a number is one of the client's own pictures, a name an animated
// cursor file of the installation.
struct CursorSource {
    // Read only when file is null; rows that name a file carry 0 here.
    int number;
    const char* file;
};
// The position in this table is the cursor's index in m_cursors, so rows must not be reordered:
// buildCursors takes 0 for moving and 1 for dragging, and 21 is the link cursor of the notice line
// and of SetLinkCursor.
constexpr CursorSource kCursorTable[FXTarvoMainWindow::kCursorCount] = {
    {115, nullptr},
    {107, nullptr},
    {0, "Data\\drop.ani"},
    {0, "Data\\Open_door.ani"},
    {0, "Data\\get.ani"},
    {111, nullptr},
    {0, "Data\\on.ani"},
    {0, "Data\\sit.ani"},
    {106, nullptr},
    {0, "Data\\lie.ani"},
    {0, "Data\\click_btn.ani"},
    {0, "Data\\clock.ani"},
    {0, "Data\\coffee.ani"},
    {0, "Data\\open_stor.ani"},
    {0, "Data\\put_in_stor.ani"},
    {0, "Data\\read.ani"},
    {123, nullptr},
    {124, nullptr},
    {125, nullptr},
    {127, nullptr},
    {122, nullptr},
    {134, nullptr},
    {195, nullptr},
};

// Chat icon groups "a" to "g" and their sizes.

// The client's own cursor pictures: a 16 x 16 arrow outlined in black, filled in a
// colour of the number, hot spot at the tip (the link cursor a hand-like block).
std::unique_ptr<FXCursor> OwnCursor(FXApp* app, int number)
{
    // The picture starts as 256 zero pixels, and only those inside the shape are written, so the
    // rest stays see-through.
    FXCursor::Frame f;
    f.width = 16;
    f.height = 16;
    f.pixels.assign(256, 0);
    // The multiplication wraps at 32 bits and its low 24 bits become the colour, so the same
    // number gives the same fill each time. Or-ing 0x40 into each channel keeps the fill apart
    // from the black outline. Number 132, for example, yields low bits 0x9ABF44 and a fill of
    // 0xFFDAFF44.
    const FXuint fill = 0xFF000000u | ((static_cast<FXuint>(number) * 2654435761u) & 0x00FFFFFFu) | 0x00404040u;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The arrow widens by a pixel per row until x + y / 2 < 14 cuts it back; the division
            // drops the remainder. Row 9 covers x from 0 to 9, row 10 only 0 to 8, and row 15 is
            // down to 0 to 6. Number 134 instead fills the block from x 3 to 11 and y 2 to 13.
            const bool inside = number == 134 ? (x >= 3 && x < 12 && y >= 2 && y < 14) : (x <= y && x + y / 2 < 14);
            // This test alone can hold for pixels outside the shape, so it counts only together
            // with inside. In row 10 the outline falls on x 0 and x 8, since 8 + 5 is 13.
            const bool edge =
                number == 134 ? (x == 3 || x == 11 || y == 2 || y == 13) : (x == 0 || x == y || x + y / 2 == 13);
            if (inside) f.pixels[static_cast<std::size_t>(y * 16 + x)] = edge ? 0xFF000000u : fill;
        }
    auto c = std::make_unique<FXCursor>(app, 0u);
    c->setAnimation({f}, {0}, {0});
    return c;
}

// Gives null both when the file cannot be found in the installation and when its content cannot be
// read as an animated cursor; buildCursors replaces either with the arrow.
std::unique_ptr<FXCursor> FileCursor(FXApp* app, const char* name)
{
    const auto path = platform::ResolveInstallFile(name);
    if (!path) return nullptr;
    // Binary mode is needed because text mode on Windows would alter line-end bytes inside the
    // picture data. If the open fails, the vector is empty and the reader gets a size of 0.
    std::ifstream in(*path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto c = std::make_unique<FXCursor>(app, 0u);
    if (!fxReadAniCursor(bytes.data(), bytes.size(), *c)) return nullptr;
    return c;
}

// The drag types of the bag (the item button) and the flower box button.
constexpr int kItemButtonType = 3;
constexpr int kMainFlowerButtonType = 1;

// dragType >= 0: a drop target (and source) of the item drag and drop with that type id.
FXButtonEx* BarButton(FXComposite* p, const FXButtonPictures& pictures, FXObject* target, FXuint id, FXint x, FXint y,
                      FXint w, FXint h, int tip, FXButtonSounds sounds, int dragType = -1)
{
    // Type ids start at 0, so a negative dragType is what marks a plain button. The drag and drop
    // button gets only its normal picture from its constructor; the pressed and disabled ones and
    // the sounds are added by the dressing call.
    FXButtonEx* b =
        dragType >= 0
            ? fxDressPictureButton(new FXButtonExEnableDND(dragType, p, "", pictures.normal, nullptr, nullptr, target,
                                                           id, TEXT_OVER_ICON | LAYOUT_EXPLICIT, x, y, w, h),
                                   pictures.pressed, pictures.disabled, sounds)
            : fxPictureButton(p, target, id, pictures, x, y, w, h, sounds);
    // A tip of 0 means no tip text, which is how the clock, close and pin buttons ask for none.
    if (tip > 0) b->setTipText(GetUiString(tip));
    return b;
}

} // namespace

// Set first thing in the constructor and cleared by the destructor, if it still points to the
// window being destroyed.
FXTarvoMainWindow* FXTarvoMainWindow::instance = nullptr;
// Unlike instance, this pointer is assigned by neither the constructor nor the destructor below,
// so whoever creates the window has to set and clear it.
FXTarvoMainWindow* g_mainWindow = nullptr;

FXTarvoMainWindow* OpenMainWindow() { return g_mainWindow; }

FXTarvoMainWindow::FXTarvoMainWindow(FXApp* app, const MainWindowDialogs& outside)
    : FXMainWindow(app, "TarvoMain", nullptr, nullptr, 0xFC0000, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4)
{
    // Set before any child is built, so that code running during construction can already reach
    // the window.
    instance = this;
    m_backColor = 0; // see-through over the 3D view
    if (m_app) resize(m_app->getRootWindow()->getWidth(), m_app->getRootWindow()->getHeight());
    // The world's decoration finds these by name: the snow lying on the ground and on
    // roofs, and the two marks drawn over it.
    LoadWidgetPicture("snow_tile");
    LoadWidgetPicture("topsecret");
    LoadWidgetPicture("snow_foot");
    buildCursors();
    if (m_app) m_app->setTimerDelay(15);
    dropEnable();
    // Escape sends the same ID_EXIT command as the bar's close button and AskExit, so all three
    // end in onCmdExit.
    m_ownAccel->addAccel(MKHOTKEY(0, KEY::Escape), this, FXSEL(SEL_COMMAND, ID_EXIT));
    LoadWidgetPicture("xi");
    LoadWidgetPicture("mi");
    // Lasts only until the loop further down writes all six settings; it covers the icon loading
    // in between.
    if (m_app) m_app->setColorSetting(3, 0xFF63C2D9);
    // Must come before the swear icon is registered: it may replace the application's font with an
    // FXRichFont, and the cast below looks for exactly that kind of font.
    buildChatIcons();
    for (int i = 0; i < kStatusIconCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "as_tag%d", i);
        m_statusIcons[static_cast<std::size_t>(i)] = LoadWidgetPicture(name);
    }
    m_swearIcon = LoadWidgetPicture("chat_swear_tag");
    auto* rich = m_app ? dynamic_cast<FXRichFont*>(m_app->getNormalFont()) : nullptr;
    // Stays 0 when there is no rich font or the picture did not load; the replacement text is then
    // made with 0.
    const int swearNumber = rich && m_swearIcon ? rich->registerIcon(m_swearIcon) : 0;
    m_swearText = SwearReplacement(swearNumber);
    if (m_app)
        for (FXuint i = 0; i < 6; ++i) m_app->setColorSetting(i, kColourSettings[i]);
    // The banners' label colour starts as the text colour the boxes are built with.
    m_bannerColor = m_app ? m_app->getForeColor() : kColourSettings[COLOR_FORE];

    // The dialogs that exist: those built elsewhere come in their places; the camera
    // box and the options dialog are the main window's own. An empty place stays empty.
    m_dialogTable = outside.places;
    // The bar's phone button takes m_handPhone as its target, so the pointer has to be settled
    // before buildTopBar runs.
    m_handPhone = outside.handPhone;
    m_chatBar = outside.chatBar;
    // The window makes its own chat only when no chat bar was handed in. With one from outside
    // m_chat stays null, and later users of m_chat therefore test it first. The history and
    // gesture dialogs fill only places that are still empty.
    if (m_app && !m_chatBar) {
        m_chat = std::make_unique<CMainWindowChat>(*this, m_app);
        if (!m_dialogTable[kPlaceChatHistory]) m_dialogTable[kPlaceChatHistory] = m_chat->History();
        if (!m_dialogTable[kPlaceBodyLanguage]) m_dialogTable[kPlaceBodyLanguage] = m_chat->BodyLanguage();
    }
    if (m_app) {
        // Settings 3 and 4 change for everything built from here to the end of buildBoxes, because
        // widgets pick up the colours as they are constructed. The loop after buildBoxes puts all
        // six back, so a dialog moved across that loop would change its look.
        m_app->setColorSetting(3, 0xFF87C7DB);
        m_app->setColorSetting(4, 0xFF87C7DB);
        m_cameraBox = new FXCameraDialogBox(
            m_app, "", FXDialogSkin{LoadWidgetPicture("camerabox_head"), LoadWidgetPicture("camera_minititle")}, this);
        // The camera box, like the options dialog below, replaces whatever was handed in for its
        // place, whereas the chat, flower, hobby and skill dialogs give way to an entry already
        // there.
        m_dialogTable[kPlaceCamera] = m_cameraBox;
        m_optionBox = new FXOptionBox(
            m_app, "", FXDialogSkin{LoadWidgetPicture("optionbox_head"), LoadWidgetPicture("optionbox_minititle")},
            &OptionCalls(), this);
        m_dialogTable[kPlaceOptions] = m_optionBox;
        buildBoard();
        buildTips();
        buildHandPhone();
        buildItemBoxes();
        buildEstateBoxes();
    }
    // Runs after the dialogs above because each button stores the table entry it finds now. A
    // place still empty leaves its button without a target, which is why the flower and skills
    // buttons are given theirs at the end of the constructor.
    buildTopBar();
    buildBoxes();
    if (m_app)
        for (FXuint i = 0; i < 6; ++i) m_app->setColorSetting(i, kColourSettings[i]);
    // The chat bar waits until here so that it is built with the restored colours.
    if (m_chat) {
        m_chat->BuildBar();
        m_chatBar = m_chat->Bar();
    }
    // The window's tooltip is offered only if the application has none; the destructor likewise
    // withdraws it only if it is still the one in use.
    m_tooltip = m_app ? new FXToolTip(m_app) : nullptr;
    if (m_app && !m_app->getToolTip()) m_app->setToolTip(m_tooltip);
    SetDragType(0);
    m_dropGame = std::make_unique<MainWindowDropGame>(this);
    // The marks every item list draws over its rows.
    GetItemListMarks() =
        ItemListMarks{LoadWidgetPicture("new"), LoadWidgetPicture("ic_limit"), LoadWidgetPicture("ic_sale"),
                      LoadWidgetPicture("poor_dur"), LoadWidgetPicture("item_select")};
    m_swearWords = LoadSwearList();
    // buildFishBox dereferences this host, so it has to exist before that call.
    m_fishBoxHost = std::make_unique<CFishBoxHost>(ServerClient());
    buildFishBox();
    // The flower box is the window's own: its place and the bar's flower button.
    if (m_flowerBox && !m_dialogTable[kPlaceFlowerBox]) m_dialogTable[kPlaceFlowerBox] = m_flowerBox;
    // A target set while the bar was built is kept; only a button without one is pointed at the
    // table's present entry.
    if (m_flowerBarButton && !m_flowerBarButton->getTarget())
        m_flowerBarButton->setTarget(m_dialogTable[kPlaceFlowerBox]);
    // The hobby dialogs name their own places, and the loop below leaves any place already taken
    // as it is. The destructor runs the same list to take them out again.
    m_hobbies = std::make_unique<CMainWindowHobbies>(*this, m_app);
    for (const auto& [place, box] : m_hobbies->DialogPlaces())
        if (!m_dialogTable[static_cast<std::size_t>(place)]) m_dialogTable[static_cast<std::size_t>(place)] = box;
    if (m_app) buildSocialBoxes();
    // The skill box is built after the bar: its place and the bar's skills button.
    if (m_skillBox && !m_dialogTable[kPlaceSkills]) m_dialogTable[kPlaceSkills] = m_skillBox;
    if (m_skillBarButton && !m_skillBarButton->getTarget()) m_skillBarButton->setTarget(m_dialogTable[kPlaceSkills]);
}

// The order below keeps outside holders from pointing at freed objects: a table place, host or
// application setting is cleared before what it points to goes. The body deletes through the
// window's own members and not through m_dialogTable, so a dialog handed in for a place is not
// deleted by way of that table.
FXTarvoMainWindow::~FXTarvoMainWindow()
{
    // A knock of our own still waiting ends as its time-out would end it.
    if (m_knockWaitBox) {
        // The text stored with the waiting box tells the game which knock to stop. A failure is
        // only logged, because the shutdown has to go on.
        if (!MainWindowGame().StopKnock(m_knockWaitBox->userText)) fxwarning("StopKnock error\n");
        if (m_knockWaitBox->shown()) m_knockWaitBox->hide();
        m_knockWaitBox = nullptr;
    }
    // A drag still going ends without a drop.
    if (DndManager().IsDragging()) DndManager().CancelDrag();
    // The host outlives this body as a member, so it must let go of the fishing panel before the
    // panel is deleted.
    if (m_fishBoxHost) m_fishBoxHost->SetBox(nullptr);
    delete m_fishBox;
    delete m_fishLogBox;
    // The place is emptied only if it holds the window's own box; a flower box handed in from
    // outside stays in the table.
    if (m_dialogTable[kPlaceFlowerBox] == m_flowerBox) m_dialogTable[kPlaceFlowerBox] = nullptr;
    delete m_flowerBox;
    // The empty vector covers a window without hobbies. The places are compared while the boxes
    // still exist, and only then does the reset below release them.
    for (const auto& [place, box] : m_hobbies ? m_hobbies->DialogPlaces() : std::vector<std::pair<int, FXWindow*>>{})
        if (m_dialogTable[static_cast<std::size_t>(place)] == box)
            m_dialogTable[static_cast<std::size_t>(place)] = nullptr;
    m_hobbies.reset();
    if (m_dialogTable[kPlaceSkills] == m_skillBox) m_dialogTable[kPlaceSkills] = nullptr;
    destroySocialBoxes();
    // The marks are shared by the item lists beyond this window, so they go back to empty
    // pictures.
    GetItemListMarks() = ItemListMarks{};
    if (m_knockBox && m_knockBox->shown()) m_knockBox->hide();
    // Visitors still waiting are refused: the room's owner is leaving.
    for (const std::string& name : m_knockQueue)
        if (!MainWindowGame().AcceptKnock(name, false)) fxwarning("AcceptKnock RPC error, while shutting down\n");
    m_knockQueue.clear();
    if (m_app) {
        if (m_app->getToolTip() == m_tooltip) m_app->setToolTip(nullptr);
        // The application keeps plain pointers to its default cursors, while m_ownCursors frees
        // the cursors once this body has ended. Each default that is one of ours is therefore set
        // to null first; a default set by someone else is left alone.
        for (FXuint i = 0; i < DEF_CURSOR_COUNT; ++i) {
            const auto which = static_cast<FXDefaultCursor>(i);
            for (const auto& own : m_ownCursors)
                if (m_app->getDefaultCursor(which) == own.get()) m_app->setDefaultCursor(which, nullptr);
        }
    }
    delete m_tooltip;
    delete m_exitBox;
    delete m_fatalBox;
    delete m_infoBox;
    delete m_cameraBox;
    delete m_optionBox;
    // The phone writes its messages' local copy as it goes.
    if (m_ownsHandPhone) delete m_handPhone;
    destroyItemBoxes();
    destroyEstateBoxes();
    m_chat.reset();
    // The font the main window gave the application goes with it.
    if (m_ownFont && m_app && m_app->getNormalFont() == m_ownFont) m_app->setNormalFont(nullptr);
    delete m_ownFont;
    // If a second window was constructed before this one went, instance already points to the
    // newer one and must keep doing so.
    if (instance == this) instance = nullptr;
}

void FXTarvoMainWindow::buildCursors()
{
    for (int i = 0; i < kCursorCount; ++i) {
        const CursorSource& s = kCursorTable[i];
        // A file name takes precedence; the number counts only when there is none.
        std::unique_ptr<FXCursor> c = s.file ? FileCursor(m_app, s.file) : OwnCursor(m_app, s.number);
        if (!c) c = OwnCursor(m_app, 132); // a missing file: the arrow
        // m_cursors holds plain pointers and m_ownCursors owns the objects. Moving the unique_ptr,
        // or the vector growing, does not move the cursor itself, so the pointer stays valid.
        m_cursors[static_cast<std::size_t>(i)] = c.get();
        m_ownCursors.push_back(std::move(c));
    }
    // One arrow beyond the table serves as the default, so the owning list ends up with
    // kCursorCount + 1 entries.
    m_ownCursors.push_back(OwnCursor(m_app, 132));
    FXCursor* arrow = m_ownCursors.back().get();
    if (m_app) {
        m_app->setDefaultCursor(DEF_ARROW_CURSOR, arrow);
        m_app->setDefaultCursor(DEF_MOVE_CURSOR, m_cursors[0]);
        m_app->setDefaultCursor(DEF_DNDMOVE_CURSOR, m_cursors[1]);
    }
    setDefaultCursor(arrow);
    setDragCursor(m_cursors[1]);
}

void FXTarvoMainWindow::buildChatIcons()
{
    auto* rich = m_app ? dynamic_cast<FXRichFont*>(m_app->getNormalFont()) : nullptr;
    // Registering icons needs an FXRichFont. If the application's font is of another kind it is
    // replaced, and m_ownFont records that the destructor must take the new one back and delete
    // it.
    if (m_app && !rich) {
        // The chat icons need a font that draws them; the application gets one.
        m_ownFont = new FXRichFont(m_app, "", 12);
        m_app->setNormalFont(m_ownFont);
        rich = m_ownFont;
    }
    // m_chatIcons is filled by the chat module's numbering, so the two counts have to agree or an
    // index could run past the array.
    static_assert(chat::kChatIconCount == kChatIconCount);
    for (const chat::ChatIconGroup& group : chat::kChatIconGroups)
        for (int i = 0; i < group.count; ++i) {
            // The group letter and the position within the group make the picture's name: letter a
            // and position 3 give chat_a_tag3.
            char name[24];
            std::snprintf(name, sizeof name, "chat_%c_tag%d", group.letter, i);
            FXIcon* icon = LoadWidgetPicture(name);
            // The groups lie one after another in a single array, so a group starting at 20 would
            // put its icon 3 in slot 23. A picture that did not load leaves null in its slot and
            // is not registered with the font.
            m_chatIcons[static_cast<std::size_t>(group.first + i)] = icon;
            if (rich && icon) rich->registerIcon(icon);
        }
    m_chatIconLabels = chat::MakeChatIconLabels(GetUiString(chat::kIconLabelFormatString));
}

void FXTarvoMainWindow::buildTopBar()
{
    // A window not yet given a real size falls back to 800, which is just what the panels need:
    // 255 for the notice, 278 for the menu, 30 for the right edge, 203 for the clock and 34 for
    // the date.
    const FXint width = getWidth() > 1 ? getWidth() : 800;
    m_topBar = new FXPacker(this, LAYOUT_EXPLICIT, 0, 0, width, kBarHeight, 0, 0, 0, 0, 0, 0);
    m_topBar->setBackColor(0);
    // Notice panel.
    auto* notice = new FXMapPacker(m_topBar, LoadWidgetPicture("notify_plane8"), LAYOUT_EXPLICIT, 0, 0, 255, kBarHeight,
                                   0, 0, 0, 0, 0, 0);
    const char* noticeNames[4] = {"notify_notification", "notify_caution", "notify_help", "notify_info"};
    for (int i = 0; i < 4; ++i) m_noticeIcons[static_cast<std::size_t>(i)] = LoadWidgetPicture(noticeNames[i]);
    m_noticeButton = BarButton(notice, kWidgetSkin.ButtonFaces("notify_notification", "", ""), nullptr, 0, 22, 9, 21,
                               21, 0, kSilentButton);
    m_noticeButton->setIcon(m_noticeIcons[0]);
    m_noticeButton->setTipText("\tIt's Show Notification!!");
    m_noticeText = new FXLabel(notice, "", nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, 44, 7, 190, 25);
    m_noticeText->setBackColor(0);
    m_noticeText->setTextColor(0xFF010101);
    // An empty button with the same rectangle as the label lies over it and turns the notice text
    // into a link that sends ID_NOTICE_LINE to this window.
    auto* noticeLink = new FXButtonEx(notice, "", nullptr, this, ID_NOTICE_LINE, LAYOUT_EXPLICIT, 44, 7, 190, 25);
    noticeLink->setBackColor(0);
    noticeLink->setDefaultCursor(m_cursors[21]);
    noticeLink->setSounds(kSmallButtonEnterSound, kNoButtonSound);
    // Menu panel.
    auto* menu = new FXPacker(m_topBar, LAYOUT_EXPLICIT, 255, 0, 278, kBarHeight, 0, 0, 0, 0, 0, 0);
    menu->setBackColor(0);
    kWidgetSkin.Picture(menu, "btn_top8", 0, 0, 278, 5);
    kWidgetSkin.Picture(menu, "btn_bottom8", 0, 35, 278, 8);
    // Looks the dialog up once, at build time. The button then sends ID_TOGGLESHOWN directly to
    // it, so a dialog placed in the table later is not picked up by itself.
    auto toggles = [&](int place) -> FXObject* { return m_dialogTable[static_cast<std::size_t>(place)]; };
    BarButton(menu, kWidgetSkin.ButtonFaces("help_btn", "help_btn_", "help_btn_d"), this, ID_WEB_HELP, 0, 5, 31, 30,
              1068, kLargeButtonSounds);
    BarButton(menu, kWidgetSkin.ButtonFaces("webboard_btn", "webboard_btn_", "webboard_btn_d"), this, ID_WEB_BOARD, 31,
              5, 31, 30, 1047, kLargeButtonSounds);
    BarButton(menu, kWidgetSkin.ButtonFaces("telepbox", "telepbox_pr", ""), m_handPhone, FXWindow::ID_TOGGLESHOWN, 62,
              5, 31, 30, 668, kLargeButtonSounds);
    // The drag type makes the bag button take part in the item drag and drop besides opening the
    // inventory; the flower button does the same with its own type.
    BarButton(menu, kWidgetSkin.ButtonFaces("bag", "bag_pr", ""), toggles(kPlaceInventory), FXWindow::ID_TOGGLESHOWN,
              93, 5, 31, 30, 670, kLargeButtonSounds, kItemButtonType);
    m_cameraButton =
        BarButton(menu, kWidgetSkin.ButtonFaces("main_camera", "main_camera_pr", ""), toggles(kPlaceCamera),
                  FXWindow::ID_TOGGLESHOWN, 124, 5, 31, 30, 671, kLargeButtonSounds);
    m_optionsButton =
        BarButton(menu, kWidgetSkin.ButtonFaces("main_option", "main_option_pr", ""), toggles(kPlaceOptions),
                  FXWindow::ID_TOGGLESHOWN, 155, 5, 31, 30, 672, kLargeButtonSounds);
    // Menu slots are 31 pixels apart, so 186 is slot 6. This picture, the map button and the home
    // light button all share it; the home light starts hidden, which leaves the map button in
    // view.
    kWidgetSkin.Picture(menu, "interior_dis", 186, 5, 31, 30);
    m_mapButton = BarButton(menu, kWidgetSkin.ButtonFaces("umap", "umap_", "umap_d"), toggles(kPlaceMap),
                            FXWindow::ID_TOGGLESHOWN, 186, 5, 31, 30, 673, kLargeButtonSounds);
    m_homeLightButton = BarButton(menu, kWidgetSkin.ButtonFaces("homelight_btn", "homelight_btn_", "homelight_btn_d"),
                                  toggles(33), FXWindow::ID_TOGGLESHOWN, 186, 5, 31, 30, 674, kLargeButtonSounds);
    m_homeLightButton->hide();
    m_flowerBarButton =
        BarButton(menu, kWidgetSkin.ButtonFaces("flowerbox", "flowerbox_pr", "flowerbox_off"), toggles(26),
                  FXWindow::ID_TOGGLESHOWN, 217, 5, 31, 30, 669, kSilentButton, kMainFlowerButtonType);
    m_skillBarButton =
        BarButton(menu, kWidgetSkin.ButtonFaces("move_btn", "move_btn_", "move_btn_d"), toggles(kPlaceSkills),
                  FXWindow::ID_TOGGLESHOWN, 248, 5, 31, 30, 1048, kLargeButtonSounds);
    kWidgetSkin.Picture(m_topBar, "btn_right8", 533, 0, 30, kBarHeight);
    // Clock panel: the 408-pixel day strip slides inside a 203-pixel window.
    auto* clock = new FXPacker(m_topBar, LAYOUT_EXPLICIT, 563, 0, 203, kBarHeight, 0, 0, 0, 0, 0, 0);
    clock->setBackColor(0);
    kWidgetSkin.Picture(clock, "environment_top8", 0, 0, 203, 9);
    // Clips the day strip to 203 pixels. Moved left by 300, for example, the first copy ends at
    // 408 - 300 = 108 and the second fills from 108 to the right edge.
    auto* strip = new FXPacker(clock, LAYOUT_EXPLICIT, 0, 7, 203, 26, 0, 0, 0, 0, 0, 0);
    strip->setBackColor(0);
    strip->setWindowStyleEx(1);
    m_dayClock = BarButton(strip, kWidgetSkin.ButtonFaces("environment_roll", "", ""), this, ID_DAY_CLOCK, 0, 0, 408,
                           26, 0, {kSmallButtonEnterSound, kNoButtonSound});
    // The strip's start again right after its end: moved left by up to 408 pixels, the
    // strip alone would leave the window's right part empty and the world would show.
    m_dayClockTail = BarButton(strip, kWidgetSkin.ButtonFaces("environment_roll", "", ""), this, ID_DAY_CLOCK, 408, 0,
                               408, 26, 0, {kSmallButtonEnterSound, kNoButtonSound});
    kWidgetSkin.Picture(clock, "environment_bottom8", 0, 33, 203, 10);
    m_dateLabel = kWidgetSkin.Picture(m_topBar, "monthday8", 766, 0, 34, kBarHeight);
    m_closeButton = BarButton(m_topBar, kWidgetSkin.ButtonFaces("main_close", "main_close_pr", ""), this, ID_EXIT, 780,
                              5, 16, 17, 0, kSmallButtonSounds);
    m_barFixToggle = BarButton(m_topBar, kWidgetSkin.ButtonFaces("menu_float", "", ""), this, ID_FIX_TOGGLE, 780, 22,
                               16, 17, 0, kSmallButtonSounds);
    m_barFixToggle->setPressedIcon(LoadWidgetPicture("menu_fix"));
    // The checked state is what IsBarFixed reads, while the icon is only its picture, so the two
    // are always changed together here and in FlipBarFix.
    m_barFixToggle->setChecked(true); // fixed at start
    m_barFixToggle->setIcon(LoadWidgetPicture("menu_fix"));
    for (FXButtonEx* b : {m_mapButton, m_homeLightButton, m_closeButton, m_barFixToggle}) b->setWindowStyleEx(1);
    // The bar is hidden rather than left out, so the pointers to its buttons are valid in this
    // mode too.
    if (AccountMode() == 1) m_topBar->hide();
}

void FXTarvoMainWindow::buildBoxes()
{
    const std::string title = GetUiString(35);
    // The exit and fatal boxes both answer to this window under ID_EXIT, so either answer arrives
    // in onExitAnswer. The information box has no target, and its answer goes nowhere.
    m_exitBox = new FXTarvoMessageBox(m_app, title, GetUiString(675), this, ID_EXIT, 0x220000, 0, 0, 1, 1, 0, nullptr);
    m_fatalBox = new FXTarvoMessageBox(m_app, title, GetUiString(676), this, ID_EXIT, MBOX_OK, 0, 0, 1, 1, 0, nullptr);
    m_infoBox = new FXTarvoMessageBox(m_app, title, GetUiString(677), nullptr, 0, MBOX_OK, 0, 0, 1, 1, 0, nullptr);
}

// The fishing panel joins the fishing steps' host; it tells the chat history, the
// waiting mark and the fishing log through the host's links.
void FXTarvoMainWindow::buildFishBox()
{
    // Without an application neither the fishing panel, its log nor the flower box is made, so
    // users of those pointers must expect null.
    if (!m_app) return;
    m_fishBox = new FXFishBox(m_app, *m_fishBoxHost, FXDialogSkin{LoadWidgetPicture("fishbox_head")});
    // Panel and host refer to each other: the panel was built on the host, and here the host
    // learns of the panel. The destructor undoes this link first.
    m_fishBoxHost->SetBox(m_fishBox);
    FishBoxWindowLinks& links = m_fishBoxHost->Links();
    // The chat is looked up when a line arrives, not now; a window using a chat bar from outside
    // has no m_chat, and the line is dropped.
    links.historyLine = [this](const std::string& text) {
        if (m_chat) m_chat->History()->AddLine(chat::kSystemSender, text, std::nullopt);
    };
    links.setWaiting = [this](bool on) { SetWaiting(on); };
    links.bannerColor = [](FXLabel* banner) { SetLabelColorFromMainWindow(banner); };
    links.fishingSwitches = [this](bool on) {
        if (FXBodyLanguageBox* gestures = m_chat ? m_chat->BodyLanguage() : nullptr)
            gestures->setEmoteSwitch(on ? 1 : 0);
    };
    m_fishLogBox = new FXFishLogBox(m_app, *m_fishBoxHost, FXDialogSkin{LoadWidgetPicture("fishlogbox_head")});
    // Set only once the log box exists, because the link uses the pointer without testing it.
    links.showLog = [this] { m_fishLogBox->show(); };
    // The flower box is built on this host, so the host comes first.
    m_flowerHost = std::make_unique<CMainWindowFlowerHost>(*this);
    m_flowerBox =
        new FXFlowerBox(m_app, *m_flowerHost,
                        FXDialogSkin{LoadWidgetPicture("new_flow_header"), LoadWidgetPicture("new_flow_headermini")});
}

FXWindow* FXTarvoMainWindow::FishBox() { return m_fishBox; }

void FXTarvoMainWindow::create() { FXMainWindow::create(); }

bool FXTarvoMainWindow::FilterSwearWords(std::string& text) const
{
    if (!ContainsSwearWord(text, m_swearWords)) return false;
    // One listed word is enough to replace the whole message, not just the word. The true result
    // tells the caller that the text was changed.
    text = m_swearText;
    return true;
}

void FXTarvoMainWindow::HideDialogs(bool all)
{
    // Only dialogs now shown are touched. Place 1 stays open in every case, the group starting
    // with 7 closes only when all is set, and a place not named in the switch is hidden.
    for (int place = 0; place < kPlaceCount; ++place) {
        FXWindow* d = m_dialogTable[static_cast<std::size_t>(place)];
        if (!d || !d->shown()) continue;
        switch (place) {
        case 1: break;
        case 7:
        case 19:
        case 21:
        case 22:
        case 23:
        case 26:
        case 28:
            if (all) d->hide();
            break;
        // The shop window and the hair shop close through their own close command (the
        // hair shop also puts the avatar back into its action); a dialog there that has
        // no such command is simply hidden.
        case 8:
        case 18: {
            // One command id is sent whichever of the two dialogs sits in the place, which works
            // only while both classes give ID_CLOSE the same value; the build stops if they part.
            // A zero result from handle means the command was not taken, and the dialog is hidden
            // instead.
            static_assert(static_cast<int>(FXMenuBox::ID_CLOSE) == static_cast<int>(FXBeautyBox::ID_CLOSE));
            if (!d->handle(this, FXSEL(SEL_COMMAND, FXMenuBox::ID_CLOSE), nullptr)) d->hide();
            break;
        }
        case 20:
            // In the outdoor world this dialog is kept open, even when all is set; elsewhere it
            // closes like the others.
            if (MainWindowGame().OutdoorWorld()) d->show();
            else d->hide();
            break;
        default: d->hide(); break;
        }
    }
    // The furniture's open storage boxes close their containers; their rows stay.
    FXStorageBox::CloseOpenBoxes();
}

// The offset is how far the bar has slid up: at 0 the result is the full bar height, at 10 it is
// ten pixels less.
FXint FXTarvoMainWindow::GetTopBarBottom() const { return kBarHeight - m_topBarOffset; }

bool FXTarvoMainWindow::IsBarFixed() const { return m_barFixToggle && m_barFixToggle->isChecked(); }

FXWindow* FXTarvoMainWindow::DialogAt(int place)
{
    // A place out of range gives the same null as an empty place, so callers need only one test.
    return (place >= 0 && place < kPlaceCount) ? m_dialogTable[static_cast<std::size_t>(place)] : nullptr;
}

bool FXTarvoMainWindow::GetChatMode(int& mode)
{
    // The cast gives null both for a missing bar and for one of another class. In either case the
    // function returns false and leaves mode as the caller had it.
    auto* bar = dynamic_cast<FXChattingTextFieldDialog*>(m_chatBar);
    if (!bar) return false;
    mode = bar->GetChatMode();
    return true;
}

void FXTarvoMainWindow::SetChatMode(int mode)
{
    if (auto* bar = dynamic_cast<FXChattingTextFieldDialog*>(m_chatBar)) bar->SetChatMode(mode);
}

FXWindow* FXTarvoMainWindow::ChatIconPicker()
{
    auto* bar = dynamic_cast<FXChattingTextFieldDialog*>(m_chatBar);
    return bar ? bar->getIconPicker() : nullptr;
}

void FXTarvoMainWindow::ShowChatBar()
{
    if (!m_chatBar) return;
    // The bottom edge is measured from a fixed 599 and not from the window's height: a bar 30
    // pixels high is placed at y 569.
    m_chatBar->position(1, 599 - m_chatBar->getHeight(), m_chatBar->getWidth(), m_chatBar->getHeight());
    m_chatBar->show();
}

bool FXTarvoMainWindow::MapButtonEnabled() { return m_mapButton && m_mapButton->isEnabled(); }

// Read from the logon record at each call, so buildTopBar sees the mode only as it stands when the
// bar is built.
int FXTarvoMainWindow::AccountMode() { return static_cast<int>(g_logonRecord.accountMode); }

void FXTarvoMainWindow::FlipBarFix()
{
    if (!IsBarFixed()) {
        // A floating bar may be partly slid away, so it is moved back to offset 0 before it is
        // pinned. buildTopBar must have run, since both branches use the toggle button without a
        // test.
        moveBar(0);
        m_barFixToggle->setChecked(true);
        m_barFixToggle->setIcon(LoadWidgetPicture("menu_fix"));
    } else {
        m_barFixToggle->setChecked(false);
        m_barFixToggle->setIcon(LoadWidgetPicture("menu_float"));
    }
    // The slide starts or stops in the next update pass.
    if (m_app) m_app->refresh();
}

// Goes through the message map instead of closing directly, so the request is treated like a click
// on the close button.
void FXTarvoMainWindow::AskExit() { handle(this, FXSEL(SEL_COMMAND, ID_EXIT), nullptr); }

void SetLinkCursor(FXWindow* widget)
{
    // Does nothing for a null widget or while no main window exists. Index 21 is the table row
    // with number 134, the block-shaped cursor.
    if (widget && FXTarvoMainWindow::Instance()) widget->setDefaultCursor(FXTarvoMainWindow::Instance()->GetCursor(21));
}
