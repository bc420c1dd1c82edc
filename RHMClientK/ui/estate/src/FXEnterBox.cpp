/*
 * Builds, fills and paints the building entrance box, whose one window switches between a ground
 * floor, an upper floor, a shop list and a password page. ShowFloor hides the controls, reads the
 * building's rooms from the travel services, turns them into table rows and shows the chosen page;
 * onPaint picks the matching background by m_mode. The stored rows and the table items share their
 * indexes, so a selection leads back to a room code. show() looks up the user's own room, which
 * decides whether a home button appears. The building code must be set before a floor is read.
 */
#include "estate/FXEnterBox.h"

#include "estate/EstateFrame.h"
#include "platform/Trace.h"

#include "app/BridgeCommands.h"
#include "app/ErrorBox.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTableList.h"
#include "world/InterfaceIcons.h"

// Each page has its own copies of the buttons, so several ids lead to one handler. A double click
// in a table enters like that page's enter button, while a plain selection just shows the room's
// description.
static const FXMapEntry FXEnterBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXEnterBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, 53, FXEnterBox::onCmdHome),
    TFX_MAPFUNC(SEL_COMMAND, 57, FXEnterBox::onCmdHome),
    TFX_MAPFUNC(SEL_COMMAND, 61, FXEnterBox::onCmdHome),
    TFX_MAPFUNC(SEL_COMMAND, 66, FXEnterBox::onCmdHome),
    TFX_MAPFUNC(SEL_COMMAND, 54, FXEnterBox::onCmdEstate),
    TFX_MAPFUNC(SEL_COMMAND, 58, FXEnterBox::onCmdEstate),
    TFX_MAPFUNC(SEL_COMMAND, 55, FXEnterBox::onCmdEnterGround),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXEnterBox::ID_GROUND_LIST, FXEnterBox::onCmdEnterGround),
    TFX_MAPFUNC(SEL_COMMAND, 59, FXEnterBox::onCmdEnterUpper),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXEnterBox::ID_UPPER_LIST, FXEnterBox::onCmdEnterUpper),
    TFX_MAPFUNC(SEL_COMMAND, 62, FXEnterBox::onCmdEnterShop),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXEnterBox::ID_SHOP_LIST, FXEnterBox::onCmdEnterShop),
    TFX_MAPFUNC(SEL_COMMAND, 64, FXEnterBox::onCmdPassword),
    TFX_MAPFUNC(SEL_COMMAND, 68, FXEnterBox::onCmdPassword),
    TFX_MAPFUNC(SEL_COMMAND, FXEnterBox::ID_PASSWORD, FXEnterBox::onCmdPassword),
    TFX_MAPFUNC(SEL_COMMAND, 65, FXEnterBox::onCmdBack),
    TFX_MAPFUNC(SEL_COMMAND, 67, FXEnterBox::onCmdBack),
    TFX_MAPFUNC(SEL_COMMAND, 56, FXEnterBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, 60, FXEnterBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, 63, FXEnterBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, 69, FXEnterBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXEnterBox::ID_GROUND_LIST, FXEnterBox::onCmdDescription),
    TFX_MAPFUNC(SEL_COMMAND, FXEnterBox::ID_UPPER_LIST, FXEnterBox::onCmdDescription),
    TFX_MAPFUNC(SEL_COMMAND, FXEnterBox::ID_SHOP_LIST, FXEnterBox::onCmdDescription),
};
TFX_IMPLEMENT(FXEnterBox, FXSkinDialog, FXEnterBoxMap, TFX_COUNT(FXEnterBoxMap))

namespace {

constexpr FXColor kEnterTextColour = 0xff3c3c3c;

struct ButtonSpec {
    int id;
    const char* image;
    FXint x, y, w, h;
};
// Ids must rise by one from row to row, because the buttons are stored by row and button(id) finds
// them by subtracting ID_BUTTON_FIRST. Pages reuse the same places, as 53, 57, 61 and 66 do at x
// 12, since ShowFloor shows one page's buttons at a time.
constexpr ButtonSpec kButtonSpecs[] = {
    {53, "enterbox_btn11", 12, 378, 83, 23},   {54, "enterbox_btn12", 202, 378, 87, 23},
    {55, "enterbox_btn13", 294, 378, 77, 23},  {56, "estatebox_btn13", 378, 378, 57, 23},
    {57, "enterbox_btn11", 12, 378, 83, 23},   {58, "enterbox_btn22", 212, 378, 77, 23},
    {59, "enterbox_btn13", 294, 378, 77, 23},  {60, "estatebox_btn13", 378, 378, 57, 23},
    {61, "enterbox_btn11", 12, 378, 83, 23},   {62, "enterbox_btn13", 294, 378, 77, 23},
    {63, "estatebox_btn13", 378, 378, 57, 23}, {64, "enterbox_btn41", 151, 178, 71, 18},
    {65, "enterbox_btn42", 230, 178, 73, 18},  {66, "enterbox_btn11", 12, 378, 83, 23},
    {67, "estatebox_btn22", 212, 378, 77, 23}, {68, "enterbox_btn13", 294, 378, 77, 23},
    {69, "estatebox_btn13", 378, 378, 57, 23},
};
static_assert(std::size(kButtonSpecs) == FXEnterBox::kButtons);

struct Band {
    FXint top, height;
};
// Each band starts where the one above ends, so the bands of both tables cover 50 to 277 without
// gaps: 50 + 27 = 77, 77 + 25 = 102, and at the end 245 + 32 = 277.
constexpr Band kRoomBands[] = {{50, 27},  {77, 25},  {102, 22}, {124, 25}, {149, 24},
                               {173, 25}, {198, 22}, {220, 25}, {245, 32}};
constexpr Band kShopBands[] = {{50, 44}, {94, 44}, {138, 47}, {185, 45}, {230, 47}};

FXIcon* Gif(const std::string& name) { return LoadInterfaceIcon(name.c_str(), true); }

size_t ListSlot(int listId) { return static_cast<size_t>(listId - FXEnterBox::ID_GROUND_LIST); }
bool IsList(int listId) { return listId >= FXEnterBox::ID_GROUND_LIST && listId <= FXEnterBox::ID_SHOP_LIST; }

void Tell(int text) { TravelServices().ShowMessage(GetUiString(35), GetUiString(text), false); }

} // namespace

// Creates the controls of all pages up front and leaves them hidden until ShowFloor picks some.
// The pictures are loaded first because the tables are handed them while being built.
FXEnterBox::FXEnterBox(FXApp* app, const std::string& title, const FXDialogSkin& skin)
    : FXSkinDialog(app, title, skin, DECOR_NONE, 0, 0, kWidth, kHeight, 2, 2, 139, 18)
{
    m_titleLabel->setTextColor(0xffc6dbde);
    m_titleLabel->setTextEffect(kEmphasisedTextEffect);
    m_titleLabel->setPadBottom(0);
    if (FXButtonEx* close = getCloseButton()) close->setTipText(GetUiString(4));

    m_tableHead = Gif("enterbox_tablehead");
    m_back = LoadEstateBackPictures();
    m_passwordEmblem = Gif("enterbox_tarvo");
    const char* sides[] = {"left", "top", "right", "bottom"};
    for (size_t i = 0; i < 4; ++i) {
        m_listFrames[0][i] = Gif(std::string("enterbox_list") + sides[i]);
        m_listFrames[1][i] = Gif(std::string("enterbox_list2") + sides[i]);
        m_listFrames[2][i] = Gif(std::string("enterbox_list3") + sides[i]);
    }
    // The order is that of the lock value in a row's second cell: 0, 1 and 2.
    m_locks = {Gif("enterbox_unlocked"), Gif("enterbox_locked"), Gif("enterbox_friend")};
    for (int i = 0; i < kShopCategories; ++i)
        m_shopTitles[static_cast<size_t>(i)] = Gif("shoptitle_img" + std::to_string(i));

    const EstateBody body = BuildEstateBody(this);
    FXVerticalFrame* inner = body.inner;
    m_titleLine = body.titleLine;
    m_textPanel = body.textPanel;
    m_textPanel->setText(GetUiString(515));

    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const ButtonSpec& b = kButtonSpecs[i];
        m_buttons[i] =
            kInterfaceSkin.Button(inner, this, static_cast<FXuint>(b.id), b.image, b.x, b.y, b.w, b.h, kSilentButton);
    }

    // The table list draws column 1 as the lock picture of the rooms or the shop's
    // title picture, taken from this box.
    static const FXint roomColumns[] = {48, 25, 137, 83, 124};
    // Both sets of widths add up to the table's 417: 50 + 95 + 185 + 87 here, and 48 + 25 + 137 +
    // 83 + 124 for the rooms.
    static const FXint shopColumns[] = {50, 95, 185, 87};
    for (int id = ID_GROUND_LIST; id <= ID_SHOP_LIST; ++id) {
        const bool shops = id == ID_SHOP_LIST;
        auto* list = new FXTableList(inner, shops ? shopColumns : roomColumns, shops ? 4 : 5, shops ? 45 : 24, this,
                                     static_cast<FXuint>(id), LAYOUT_EXPLICIT, 16, shops ? 30 : 35, 417,
                                     shops ? 227 : 217, shops ? TABLE_ROOMS_TWO_LINE : TABLE_ROOMS);
        list->setTextColour(shops ? 0xff020202 : kEnterTextColour);
        list->setSelBackColour(shops ? 0xff4afef0 : 0xff0000e5);
        list->getSlider()->setBorderColor(shops ? 0xffd0ceba : 0xffb6cdcf);
        list->setHeaderHeight(shops ? 64 : 32);
        list->setStateIcons({m_locks.begin(), m_locks.end()});
        list->setRoomIcons({m_shopTitles.begin(), m_shopTitles.end()});
        list->hide();
        m_lists[ListSlot(id)] = list;
    }
    // With TEXTFIELD_ENTER_ONLY the field sends its command on Enter and not when it loses focus,
    // so moving away does not submit a half-typed password.
    m_password =
        new FXTextField(inner, 16, this, ID_PASSWORD, TEXTFIELD_PASSWD | TEXTFIELD_ENTER_ONLY | LAYOUT_EXPLICIT, 173,
                        130, 117, 21, 2, 2, 2, 2);
    m_password->setBackColor(0xffffffff);
    m_password->setTextColor(kEnterTextColour);
    m_password->setSelBackColor(0xffdfdfdf);
    m_password->setSelTextColor(0xff010101);
    m_password->hide();
    for (FXButtonEx* b : m_buttons) b->hide();
}

FXEnterBox::~FXEnterBox() = default;

// An unknown id yields a shared empty vector, so the returned reference stays valid and callers
// can test its size.
const std::vector<FXEnterBox::Row>& FXEnterBox::rows(int listId) const
{
    static const std::vector<Row> none;
    return IsList(listId) ? m_rows[ListSlot(listId)] : none;
}

FXTableList* FXEnterBox::list(int listId) const { return IsList(listId) ? m_lists[ListSlot(listId)] : nullptr; }

FXButtonEx* FXEnterBox::button(int id) const
{
    return id >= ID_BUTTON_FIRST && id <= ID_BUTTON_LAST ? m_buttons[static_cast<size_t>(id - ID_BUTTON_FIRST)]
                                                         : nullptr;
}

// Turns the number in a row's second cell into its picture: a title by category for shops, a lock
// for rooms. Negative and too large values give none, so a shop without a known category, stored
// as -1, has no picture.
FXIcon* FXEnterBox::columnImage(int listId, int value) const
{
    if (value < 0) return nullptr;
    if (listId == ID_SHOP_LIST) return value < kShopCategories ? m_shopTitles[static_cast<size_t>(value)] : nullptr;
    if (IsList(listId)) return value < 3 ? m_locks[static_cast<size_t>(value)] : nullptr;
    return nullptr;
}

// Looks for the category words, UI strings 520 onwards, inside the shop's name. The first match in
// index order wins, so a name holding two of the words gets the lower category; -1 means that none
// matched.
int FXEnterBox::ShopCategory(const std::string& name)
{
    for (int i = 0; i < kShopCategories; ++i) {
        const std::string word = GetUiString(520 + i);
        // An empty word would occur in every name; it names no category.
        if (!word.empty() && name.find(word) != std::string::npos) return i;
    }
    return -1;
}

// Flattens a room into the text cells the table shows, and keeps its code and description beside
// them for the action handlers. Shops fill four cells, rooms five.
FXEnterBox::Row FXEnterBox::MakeRow(int listId, const BuildingRoom& room)
{
    Row row;
    row.roomCode = room.code;
    row.description = room.description;
    row.cells[0] = room.number;
    row.cells[3] = FormatUiText("%d/%d", {room.count, room.capacity});
    if (listId == ID_SHOP_LIST) {
        row.cells[1] = FormatUiText("%d", {ShopCategory(room.name)});
        row.cells[2] = room.name + "\n ";
    } else {
        // Lock kinds start one higher than the pictures: kind 2 becomes 1, which is the locked
        // picture and also the value that leads to the password page.
        row.cells[1] = FormatUiText("%d", {static_cast<int64_t>(room.lockKind) - 1});
        row.cells[2] = room.name;
        row.cells[4] = listId == ID_GROUND_LIST ? room.third : room.second;
    }
    return row;
}

// Opens the box before asking for the user's room. If that call fails, the box stays open, and the
// room code and HasOwnRoom keep their earlier values.
void FXEnterBox::show()
{
    const FXWindow* root = getApp()->getRootWindow();
    if (root) fxCentreIn(this, 0, 0, root->getWidth(), root->getHeight());
    FXSkinDialog::show();
    raise();
    DWORD result = 0;
    std::string code;
    ITravelServices& services = TravelServices();
    if (!services.GetPrivRoomCodeOfPlayer(g_logonRecord.userId, result, code) || result != kTravelCallOk) {
        ShowErrorBox("GetPrivRoomCodeOfPlayer error =%d", static_cast<int>(result));
        return;
    }
    platform::Trace("GetPrivRoomCodeOfPlayer ok............\n");
    m_ownRoomCode = code;
    HasOwnRoom = m_ownRoomCode.empty() ? 0 : 1;
    FXButtonEx* home = button(53);
    // onCmdHome disables this button when it is pressed, so it has to be enabled again for the
    // next opening.
    home->enable();
    if (HasOwnRoom == 1) home->show();
    else home->hide();
}

void FXEnterBox::hide() { FXSkinDialog::hide(); }

// Needs both the call to go through and a good result code. On failure the table and its rows keep
// their old content, because fillList runs after the check. A building without rooms is a success
// with an empty vector.
bool FXEnterBox::readRooms(int listId, std::vector<BuildingRoom>& rooms)
{
    DWORD result = 0;
    ITravelServices& services = TravelServices();
    if (!services.GetRoomInfosOfBuilding(m_buildingCode, result, rooms) || result != kTravelCallOk) {
        ShowErrorBox("GetRoomInfosOfBuilding error =%d", static_cast<int>(result));
        return false;
    }
    platform::Trace("GetRoomInfosOfBuilding ok............\n");
    fillList(listId, rooms);
    return true;
}

// Clears and refills the table and the row vector together. They must stay equal in length and
// order, because selectedRow uses the table's selected index on the vector.
void FXEnterBox::fillList(int listId, const std::vector<BuildingRoom>& rooms)
{
    FXTableList* list = m_lists[ListSlot(listId)];
    std::vector<Row>& rows = m_rows[ListSlot(listId)];
    list->clearItems();
    rows.clear();
    const size_t columns = listId == ID_SHOP_LIST ? 4 : 5;
    for (const BuildingRoom& room : rooms) {
        rows.push_back(MakeRow(listId, room));
        const Row& row = rows.back();
        list->appendItem(new FXTableItem(std::vector<std::string>(row.cells.begin(), row.cells.begin() + columns)));
    }
}

// Shows a run of consecutive ids, then takes the home button out again for a user without a room
// of their own.
void FXEnterBox::showButtons(int first, int last, int home)
{
    for (int id = first; id <= last; ++id) button(id)->show();
    if (HasOwnRoom != 1) button(home)->hide();
}

// Switches the page. The old mode is saved before it is overwritten, so the password page knows
// which floor it came from and Back can return there. Everything is hidden first, which lets each
// branch show just its own controls.
void FXEnterBox::ShowFloor(int mode)
{
    m_previousMode = m_mode;
    m_mode = mode;
    for (FXButtonEx* b : m_buttons) b->hide();
    for (FXTableList* l : m_lists) l->hide();
    m_password->hide();

    if (mode == kGroundFloor || mode == kUpperFloor || mode == kShops) {
        // The floor modes serve as offsets from ID_GROUND_LIST, so their values must match the
        // order of the list ids.
        const int listId = mode == kShops ? ID_SHOP_LIST : ID_GROUND_LIST + mode;
        m_titleLine->setText("");
        std::vector<BuildingRoom> rooms;
        if (!readRooms(listId, rooms)) return;
        m_titleLine->setText("");
        m_textPanel->setText(GetUiString(mode == kShops ? 518 : 515));
        m_lists[ListSlot(listId)]->show();
        if (mode == kGroundFloor) showButtons(53, 56, 53);
        else if (mode == kUpperFloor) showButtons(57, 60, 57);
        else showButtons(61, 63, 61);
        // An empty list is not a failure: the page and its buttons are already up when the message
        // appears.
        if (rooms.empty()) Tell(519);
    } else if (mode == kPassword) {
        m_textPanel->setText(GetUiString(516));
        // The tables are not refilled for this page, so the room chosen on the floor stays
        // selected in its hidden table, where onCmdPassword reads it. Clearing the field drops an
        // earlier attempt.
        m_password->setText("");
        m_password->show();
        showButtons(64, 69, 66);
    }
}

// Reads the shops and goes straight into the first one in the answer, without a choice by the
// user. No shops or a refused warp end in a message.
void FXEnterBox::RefreshRooms()
{
    std::vector<BuildingRoom> rooms;
    if (!readRooms(ID_SHOP_LIST, rooms)) return;
    m_titleLine->setText("");
    if (rooms.empty()) {
        Tell(519);
        return;
    }
    getApp()->beginWaitCursor();
    const std::string code = m_rows[ListSlot(ID_SHOP_LIST)].front().roomCode;
    ITravelServices& services = TravelServices();
    if (services.CanWarpInto(2, code)) {
        SetBridgeCommand(kBridgeWarpIntoShop, {code});
        hide();
        return;
    }
    getApp()->endWaitCursor();
    Tell(499);
}

// The base class paints first, then the shared background and the page's table frame go on top.
// The last branch serves both floors.
long FXEnterBox::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXSkinDialog::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    PaintEstateBack(dc, m_back);

    constexpr FXColor kHeaderBack = 0xff0f185f, kHeaderText = 0xff5e92b9;
    if (m_mode == kShops) {
        DrawEstateIcons(dc, m_listFrames[1], {{12, 27}, {16, 27}, {433, 27}, {16, 277}});
        dc.setForeground(kHeaderBack);
        dc.fillRectangle(16, 30, 417, 20);
        for (size_t i = 0; i < std::size(kShopBands); ++i) {
            dc.setForeground(i % 2 == 0 ? 0xffb6b49e : 0xff5198a7);
            dc.fillRectangle(16, kShopBands[i].top, 417, kShopBands[i].height);
        }
        dc.setForeground(kHeaderText);
        dc.drawText(34, 34, "No.");
        dc.drawText(92, 34, GetUiString(108));
        dc.drawText(221, 34, GetUiString(109));
        dc.drawText(362, 34, GetUiString(106));
    } else if (m_mode == kPassword) {
        DrawEstateIcons(dc, m_listFrames[2], {{11, 26}, {15, 26}, {432, 26}, {15, 277}});
        dc.setForeground(kHeaderBack);
        dc.fillRectangle(15, 30, 417, 20);
        dc.setForeground(0xff567e97);
        dc.fillRectangle(15, 50, 417, 227);
        dc.drawIcon(m_locks[1], 92, 75);
        dc.setForeground(0xffdfdfdf);
        dc.drawText(109, 79, GetUiString(110));
        dc.drawText(109, 100, GetUiString(111));
        dc.drawText(109, 121, GetUiString(112));
        dc.drawText(93, 153, "Password");
        dc.drawIcon(m_passwordEmblem, 139, 230);
    } else {
        DrawEstateIcons(dc, m_listFrames[0], {{12, 25}, {16, 25}, {433, 25}, {16, 277}});
        dc.setForeground(kHeaderBack);
        dc.fillRectangle(16, 30, 417, 20);
        dc.drawIcon(m_tableHead, 64, 30);
        for (size_t i = 0; i < std::size(kRoomBands); ++i) {
            dc.setForeground(i % 2 == 0 ? 0xffbeb5b0 : 0xff7abcef);
            dc.fillRectangle(16, kRoomBands[i].top, 417, kRoomBands[i].height);
        }
        dc.setForeground(kHeaderText);
        dc.drawText(36, 31, "No.");
        dc.drawText(135, 31, GetUiString(105));
        dc.drawText(242, 31, GetUiString(106));
        dc.drawText(356, 31, GetUiString(107));
    }
    return 1;
}
