// The building entrance box's actions: going home, entering rooms and shops, the
// password mode and the estate box.
#include <charconv>

#include "app/BridgeCommands.h"
#include "app/Strings.h"
#include "estate/EstateServices.h"
#include "estate/FXEnterBox.h"
#include "estate/FXEstateBox.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTableList.h"

namespace {
constexpr int kRefused = 499;
constexpr int kWrongPassword = 517;
// Lock kind 2 as it appears in the row, since MakeRow stores the kind less one.
constexpr int kLockedValue = 1;
constexpr int kRoomKind = 1, kShopKind = 2, kChattelKind = 4;

// The server lets the user in only when the check went through and said 0.
bool PasswordAllows(const std::string& roomCode, const std::string& password)
{
    // Starts at a value that refuses, so a check that leaves it unwritten does not let the user
    // in.
    int result = -1;
    IEstateServices& services = EstateServices();
    return services.CheckPrivRoomPassword(roomCode, password, result) && result == 0;
}
} // namespace

// Joins the table's selected index to the stored row. Null means an unknown list, no selection or
// an index past the rows, and the handlers then do nothing. The pointer goes stale once fillList
// rebuilds the rows.
const FXEnterBox::Row* FXEnterBox::selectedRow(int listId) const
{
    const FXTableList* l = list(listId);
    const std::vector<Row>& r = rows(listId);
    if (!l) return nullptr;
    const int index = l->getSelected();
    if (index < 0 || static_cast<size_t>(index) >= r.size()) return nullptr;
    return &r[static_cast<size_t>(index)];
}

// Reads the number back from the cell's text, so "1" gives 1. Text that does not start with a
// number leaves the -1, which counts as not locked.
int FXEnterBox::LockValue(const Row& row)
{
    int value = -1;
    const std::string& cell = row.cells[1];
    std::from_chars(cell.data(), cell.data() + cell.size(), value);
    return value;
}

// The arguments must begin with the room code, as front() is taken unchecked; a password may
// follow. Callers turn the wait cursor on beforehand: a refusal turns it off here, while a granted
// warp hides the box and leaves it on.
bool FXEnterBox::warp(int kind, int command, const std::vector<std::string>& args)
{
    ITravelServices& services = TravelServices();
    if (services.CanWarpInto(kind, args.front())) {
        SetBridgeCommand(command, args);
        hide();
        return true;
    }
    getApp()->endWaitCursor();
    return false;
}

void FXEnterBox::goHome()
{
    getApp()->beginWaitCursor();
    if (!warp(kRoomKind, kBridgeWarpIntoPrivRoom, {m_ownRoomCode})) m_textPanel->setText(GetUiString(kRefused));
}

long FXEnterBox::onCmdHome(FXObject*, FXSelector sel, void*)
{
    // Blocks a second press; show() enables the button again.
    if (FXSELID(sel) == 53) button(53)->disable();
    goHome();
    // A refusal closes the box as well.
    hide();
    return 1;
}

// Hands over the codes and the current title before the estate box is shown, then closes this one.
// Without an estate box the press is ignored.
long FXEnterBox::onCmdEstate(FXObject*, FXSelector sel, void*)
{
    if (!m_estateBox) return 1;
    m_estateBox->setOwnRoomCode(m_ownRoomCode);
    m_estateBox->setBuildingCode(m_buildingCode);
    m_estateBox->titleLine()->setText(m_titleLine->getText());
    m_estateBox->SetMode(FXSELID(sel) == 54 ? FXEstateBox::kChoose : FXEstateBox::kBorrow);
    m_estateBox->show();
    hide();
    return 1;
}

// Tries an empty password first, so a room that accepts it is entered at once. If that check
// fails, a locked room leads to the password page and other rooms give the refusal text.
long FXEnterBox::onCmdEnterGround(FXObject*, FXSelector, void*)
{
    const Row* row = selectedRow(ID_GROUND_LIST);
    if (!row) return 1;
    const int lock = LockValue(*row);
    const std::string code = row->roomCode;
    getApp()->beginWaitCursor();
    if (PasswordAllows(code, "")) {
        // After an allowed check a refused warp says so, as every other entry does.
        if (!warp(kRoomKind, kBridgeWarpIntoPrivRoom, {code})) m_textPanel->setText(GetUiString(kRefused));
        return 1;
    }
    getApp()->endWaitCursor();
    if (lock == kLockedValue) ShowFloor(kPassword);
    else m_textPanel->setText(GetUiString(kRefused));
    return 1;
}

// The warp question itself decides here, with no password check before it. The wait cursor needs
// no ending, because warp() ends it on a refusal.
long FXEnterBox::onCmdEnterUpper(FXObject*, FXSelector, void*)
{
    const Row* row = selectedRow(ID_UPPER_LIST);
    if (!row) return 1;
    const int lock = LockValue(*row);
    const std::string code = row->roomCode;
    getApp()->beginWaitCursor();
    if (warp(kChattelKind, kBridgeWarpIntoChattel, {code})) return 1;
    if (lock == kLockedValue) ShowFloor(kPassword);
    else m_textPanel->setText(GetUiString(kRefused));
    return 1;
}

long FXEnterBox::onCmdEnterShop(FXObject*, FXSelector, void*)
{
    const Row* row = selectedRow(ID_SHOP_LIST);
    if (!row) return 1;
    const std::string code = row->roomCode;
    getApp()->beginWaitCursor();
    if (!warp(kShopKind, kBridgeWarpIntoShop, {code})) m_textPanel->setText(GetUiString(kRefused));
    return 1;
}

// Works on the room still selected on the floor the user came from, found through m_previousMode.
long FXEnterBox::onCmdPassword(FXObject*, FXSelector, void*)
{
    // The password travels only to the check and with the warp; it is never shown.
    const std::string password = m_password->getText();
    if (m_previousMode == kGroundFloor) {
        const Row* row = selectedRow(ID_GROUND_LIST);
        if (!row) return 1;
        const std::string code = row->roomCode;
        getApp()->beginWaitCursor();
        if (PasswordAllows(code, password)) {
            if (!warp(kRoomKind, kBridgeWarpIntoPrivRoom, {code, password}))
                m_textPanel->setText(GetUiString(kRefused));
            return 1;
        }
        getApp()->endWaitCursor();
        m_textPanel->setText(GetUiString(kWrongPassword));
    } else if (m_previousMode == kUpperFloor) {
        const Row* row = selectedRow(ID_UPPER_LIST);
        if (!row) return 1;
        const std::string code = row->roomCode;
        getApp()->beginWaitCursor();
        if (!warp(kChattelKind, kBridgeWarpIntoChattel, {code, password}))
            m_textPanel->setText(GetUiString(kWrongPassword));
    }
    return 1;
}

// Goes through ShowFloor, so the floor's rooms are read afresh.
long FXEnterBox::onCmdBack(FXObject*, FXSelector, void*)
{
    ShowFloor(m_previousMode);
    return 1;
}

long FXEnterBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXEnterBox::onCmdDescription(FXObject*, FXSelector sel, void*)
{
    // The selector's id is that of the clicked table, so one handler serves the three tables.
    if (const Row* row = selectedRow(static_cast<int>(FXSELID(sel)))) m_textPanel->setText(row->description);
    return 1;
}
