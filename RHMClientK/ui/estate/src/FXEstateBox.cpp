/*
 * Runs one estate dialog through five modes: a choice page, a sale page, a list of room kinds, a
 * purchase page and a borrow page. SetMode is the single switch. It shows the buttons, list and
 * prompt of the new mode and requests a repaint, and onPaint then draws the text that belongs to
 * m_mode. Buying goes from the choice to the kinds to the purchase page and ends in a bridge
 * command that warps the player, while selling goes from the choice to the sale page. The pages
 * share the current row of the kind list, m_ownRoomCode, m_price and m_kindName, so each step
 * relies on the one before having filled them.
 */
#include "estate/FXEstateBox.h"

#include "app/BridgeCommands.h"
#include "app/ErrorBox.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "estate/EstateServices.h"
#include "estate/TravelServices.h"
#include "platform/Trace.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"
#include "widgets/FXYItemList.h"
#include "world/InterfaceIcons.h"

// Every mode has its own copies of the close and back buttons, so several ids lead to one handler.
// A double click on a kind takes the same path as the choose button.
static const FXMapEntry FXEstateBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXEstateBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_BUY, FXEstateBox::onCmdBuy),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_SELL, FXEstateBox::onCmdSell),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_CONFIRM_SALE, FXEstateBox::onCmdConfirmSale),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_CHOOSE_KIND, FXEstateBox::onCmdChooseKind),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXEstateBox::ID_KIND_LIST, FXEstateBox::onCmdChooseKind),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_CONFIRM_PURCHASE, FXEstateBox::onCmdConfirmPurchase),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_BORROW, FXEstateBox::onCmdBorrow),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_SALE_BACK, FXEstateBox::onCmdBack),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_KINDS_BACK, FXEstateBox::onCmdBack),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_PURCHASE_BACK, FXEstateBox::onCmdBack),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_CLOSE0, FXEstateBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_CLOSE1, FXEstateBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_CLOSE2, FXEstateBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_CLOSE3, FXEstateBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_CLOSE4, FXEstateBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXEstateBox::ID_KIND_LIST, FXEstateBox::onCmdKindList),
};
TFX_IMPLEMENT(FXEstateBox, FXSkinDialog, FXEstateBoxMap, TFX_COUNT(FXEstateBoxMap))

namespace {

// Service calls report twice: the bool says whether the call went through, and the result code
// says how it ended. Success needs both true and this code.
constexpr DWORD kEstateCallOk = 2;
constexpr DWORD kAlreadyOwnsARoom = 17;
constexpr FXColor kPaintText = 0xff2c1c84;
constexpr FXint kTextRight = 431;
constexpr FXint kBoldWeight = 700;

struct EstateButtonSpec {
    const char* image;
    FXint x, w;
};
// Position in this table decides the id: entry i becomes ID_BUTTON_FIRST + i. The fourteen entries
// run in groups of 3, 3, 3, 3 and 2, matching the ranges in kModeButtons, so a button added in the
// middle shifts the ids after it.
constexpr EstateButtonSpec kEstateButtonSpecs[] = {
    {"estatebox_btn11", 252, 57}, {"estatebox_btn12", 315, 57}, {"estatebox_btn13", 378, 57},
    {"estatebox_btn41", 262, 38}, {"estatebox_btn42", 306, 66}, {"estatebox_btn13", 378, 57},
    {"estatebox_btn11", 231, 57}, {"estatebox_btn22", 295, 77}, {"estatebox_btn13", 378, 57},
    {"estatebox_btn41", 262, 38}, {"estatebox_btn42", 306, 66}, {"estatebox_btn13", 378, 57},
    {"estatebox_btn41", 324, 38}, {"estatebox_btn42", 369, 66},
};
// Catches a missing or extra entry only; a wrong order still compiles.
static_assert(std::size(kEstateButtonSpecs) == FXEstateBox::kButtons);

// The buttons of each mode.
constexpr int kModeButtons[5][2] = {{53, 55}, {56, 58}, {59, 61}, {62, 64}, {65, 66}};

FXIcon* EstateGif(const std::string& name) { return LoadInterfaceIcon(name.c_str(), true); }

ITravelServices& Travel() { return TravelServices(); }

} // namespace

// The order here is also the row order of the list, because selectedKind turns a row number
// straight into an index. The array is static, so pointers to its entries stay valid for the list
// rows and for callers.
const std::array<FXEstateBox::RoomKind, FXEstateBox::kKindCount>& FXEstateBox::Kinds()
{
    static const std::array<RoomKind, kKindCount> kinds = {{
        {"estatebox_room0", 745, 10006, 3000, 1500, 4, 150, 721, 723, 722},
        {"estatebox_room1", 503, 10000, 7000, 3500, 7, 300, 480, 723, 482},
        {"estatebox_room2", 504, 10001, 7000, 3500, 7, 300, 483, 723, 484},
        {"estatebox_room4", 505, 10002, 8000, 4000, 10, 360, 485, 723, 486},
        {"estatebox_room3", 506, 10003, 8000, 4000, 10, 360, 487, 723, 488},
        {"estatebox_room5", 507, 10004, 12000, 6000, 13, 450, 489, 723, 491},
        {"estatebox_room6", 508, 10005, 12000, 6000, 13, 450, 492, 723, 493},
    }};
    return kinds;
}

// Decides which text follows the price on the purchase page. For example, 10003 and 10006 give
// true, while 10004 and 10005 give false.
bool FXEstateBox::IsSpecialEstateCode(LONG code) { return (code >= 10000 && code <= 10003) || code == 10006; }

// Builds the controls of all modes once; later mode changes only show and hide them.
FXEstateBox::FXEstateBox(FXApp* app, const std::string& title, const FXDialogSkin& skin)
    : FXSkinDialog(app, title, skin, DECOR_NONE, 0, 0, 451, 432, 2, 2, 139, 18)
{
    if (FXButtonEx* close = getCloseButton()) close->setTipText(GetUiString(4));
    m_heads = {EstateGif("estatebox_head1"), EstateGif("estatebox_head2")};
    m_fronts = {EstateGif("estatebox_front1"), EstateGif("estatebox_front2")};
    m_back = LoadEstateBackPictures();
    const char* sides[] = {"left", "top", "right", "bottom"};
    for (size_t i = 0; i < 4; ++i) m_listFrame[i] = EstateGif(std::string("estatebox_list") + sides[i]);

    const EstateBody body = BuildEstateBody(this);
    m_titleLine = body.titleLine;
    m_textPanel = body.textPanel;

    m_kindList = new FXYItemList(body.inner, this, ID_KIND_LIST, 0x4b138fc0 | LAYOUT_EXPLICIT, 38, 13, 392, 245);
    // Rows must be appended in Kinds() order, since the handlers find a kind by its row number and
    // not through the pointer stored in the row.
    for (const RoomKind& kind : Kinds()) {
        auto* row = new FXYItem(GetUiString(kind.label), EstateGif(kind.image), nullptr, const_cast<RoomKind*>(&kind));
        m_kindList->appendItem(row);
    }
    m_kindList->hide();

    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const EstateButtonSpec& b = kEstateButtonSpecs[i];
        m_buttons[i] =
            kInterfaceSkin.Button(body.inner, this, static_cast<FXuint>(ID_BUTTON_FIRST + static_cast<int>(i)), b.image,
                                  b.x, 378, b.w, 23, kSilentButton);
    }
    // Has to come last: SetMode uses the text panel, the list and every button without checking
    // them for null.
    SetMode(kChoose);
}

FXEstateBox::~FXEstateBox() = default;

// Maps an id to its array slot, so ID_BUTTON_FIRST + 2 gives m_buttons[2]. An id outside the range
// gives null.
FXButtonEx* FXEstateBox::button(int id) const
{
    return id >= ID_BUTTON_FIRST && id <= ID_BUTTON_LAST ? m_buttons[static_cast<size_t>(id - ID_BUTTON_FIRST)]
                                                         : nullptr;
}

// Returns null when no row is current. The purchase page still depends on this row although the
// list is hidden by then.
const FXEstateBox::RoomKind* FXEstateBox::selectedKind() const
{
    const FXint row = m_kindList->getCurrentItem();
    if (row < 0 || row >= kKindCount) return nullptr;
    return &Kinds()[static_cast<size_t>(row)];
}

// The position is worked out again on each call, so the box returns to the centre of the root
// window even if it was moved.
void FXEstateBox::show()
{
    const FXWindow* root = getApp()->getRootWindow();
    if (root) fxCentreIn(this, 0, 0, root->getWidth(), root->getHeight());
    FXSkinDialog::show();
    raise();
}

void FXEstateBox::tell(int text) { m_textPanel->setText(GetUiString(text)); }

// Entering kSale also asks the service for the price of m_ownRoomCode, so that code must be
// fetched first. If the query fails, the mode stays kSale and an error box appears.
void FXEstateBox::SetMode(int mode)
{
    m_mode = mode;
    m_titleLabel->setIcon(m_heads[mode == kBorrow ? 1 : 0]);
    m_textPanel->setText("");
    // Hiding everything first means that no button of the previous mode can stay visible. The
    // ranges in kModeButtons include both ends: kModeButtons[0] shows ids 53, 54 and 55.
    for (FXButtonEx* b : m_buttons) b->hide();
    if (mode >= kChoose && mode <= kBorrow)
        for (int id = kModeButtons[mode][0]; id <= kModeButtons[mode][1]; ++id) button(id)->show();
    if (mode == kKinds) m_kindList->show();
    else m_kindList->hide();

    switch (mode) {
    case kChoose: tell(494); break;
    case kSale: {
        tell(694);
        // Drops the price left by an earlier visit or purchase, so that a failed query cannot
        // leave that figure on the page.
        m_price = kUnknownPrice;
        DWORD result = 0;
        int price = 0;
        IEstateServices& services = EstateServices();
        if (!services.GetPortalPrice(m_ownRoomCode, result, price) || result != kEstateCallOk) {
            ShowErrorBox("GetPortalPrice error =%d", static_cast<int>(result));
            break;
        }
        platform::Trace("GetPortalPrice ok............\n");
        m_price = price;
        break;
    }
    case kKinds: tell(495); break;
    case kPurchase: tell(511); break;
    default: break;
    }
    // The page text is painted from members and is not held in widgets, so it changes only after a
    // repaint.
    update();
}

// Asks for the player's current room. The callers read an empty code as owning none. On failure
// m_ownRoomCode keeps its old value, so callers must stop when this returns false.
bool FXEstateBox::fetchOwnRoom()
{
    DWORD result = 0;
    std::string code;
    ITravelServices& services = Travel();
    if (!services.GetPrivRoomCodeOfPlayer(g_logonRecord.userId, result, code) || result != kEstateCallOk) {
        ShowErrorBox("GetPrivRoomCodeOfPlayer error =%d", static_cast<int>(result));
        return false;
    }
    m_ownRoomCode = code;
    return true;
}

// A player who already has a room gets a message and stays in the current mode.
long FXEstateBox::onCmdBuy(FXObject*, FXSelector, void*)
{
    if (!fetchOwnRoom()) return 1;
    if (!m_ownRoomCode.empty()) tell(496);
    else SetMode(kKinds);
    return 1;
}

// The reverse of onCmdBuy: a room is required, and the code just fetched is the one that SetMode
// prices and onCmdConfirmSale sells.
long FXEstateBox::onCmdSell(FXObject*, FXSelector, void*)
{
    if (!fetchOwnRoom()) return 1;
    if (!m_ownRoomCode.empty()) SetMode(kSale);
    else tell(501);
    return 1;
}

// On failure the dialog stays open, so the sale can be tried again.
long FXEstateBox::onCmdConfirmSale(FXObject*, FXSelector, void*)
{
    DWORD result = 0;
    IEstateServices& services = EstateServices();
    if (!services.SellPrivRoom(m_ownRoomCode, result) || result != kEstateCallOk) {
        ShowErrorBox("SellPrivRoom error =%d", static_cast<int>(result));
        return 1;
    }
    platform::Trace("SellPrivRoom ok............\n");
    hide();
    return 1;
}

// Ownership is asked again here, as time may have passed since onCmdBuy. The kind's price and name
// are then copied for onPaint before the mode changes.
long FXEstateBox::onCmdChooseKind(FXObject*, FXSelector, void*)
{
    const RoomKind* kind = selectedKind();
    if (!kind) return 1;
    if (!fetchOwnRoom()) return 1;
    if (!m_ownRoomCode.empty()) {
        tell(496);
        return 1;
    }
    // A failed gold query ends in the same message as too little gold.
    LONG gold = 0;
    ITravelServices& services = Travel();
    // Gold equal to the price is enough.
    if (services.InventoryGold(gold) && gold >= kind->price) {
        m_kindName = std::string(GetUiString(kind->label)).substr(0, 29);
        m_price = kind->price;
        SetMode(kPurchase);
    } else {
        tell(498);
    }
    return 1;
}

// Sends the building and the kind's code but no price. The kind is read again from the list row,
// which must still be the one chosen on the previous page.
long FXEstateBox::onCmdConfirmPurchase(FXObject*, FXSelector, void*)
{
    const RoomKind* kind = selectedKind();
    if (!kind) return 1;
    DWORD result = 0;
    std::string room;
    IEstateServices& services = EstateServices();
    const bool delivered = services.BuyPrivRoom(m_buildingCode, kind->code, result, room);
    // Tested before the general failure check, because this code also differs from kEstateCallOk
    // and would otherwise bring up the error box.
    if (delivered && result == kAlreadyOwnsARoom) {
        tell(497);
        return 1;
    }
    if (!delivered || result != kEstateCallOk) {
        ShowErrorBox("BuyPrivRoom error =%d", static_cast<int>(result));
        tell(500);
        return 1;
    }
    ITravelServices& travel = Travel();
    if (travel.CanWarpInto(1, room)) {
        hide();
        SetBridgeCommand(kBridgeWarpIntoPrivRoom, {room});
    } else {
        tell(499);
    }
    return 1;
}

// Borrowing needs neither an owned-room check nor gold; the service returns the room to warp into.
long FXEstateBox::onCmdBorrow(FXObject*, FXSelector, void*)
{
    DWORD result = 0;
    std::string room;
    IEstateServices& services = EstateServices();
    if (!services.BorrowChattel(m_buildingCode, kChattelKind, result, room) || result != kEstateCallOk) {
        ShowErrorBox("BorrowChattel error =%d", static_cast<int>(result));
        return 1;
    }
    ITravelServices& travel = Travel();
    if (travel.CanWarpInto(4, room)) SetBridgeCommand(kBridgeWarpIntoChattel, {room});
    else tell(499);
    hide();
    return 1;
}

// The id inside the selector tells which page the button was on. Purchase goes back one step to
// the kinds, the other pages to the first choice.
long FXEstateBox::onCmdBack(FXObject*, FXSelector sel, void*)
{
    SetMode(FXSELID(sel) == ID_PURCHASE_BACK ? kKinds : kChoose);
    return 1;
}

long FXEstateBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXEstateBox::onCmdKindList(FXObject*, FXSelector, void*)
{
    const RoomKind* kind = selectedKind();
    if (!kind) {
        tell(495);
        return 1;
    }
    m_textPanel->setText(
        FormatUiStringOrValues(514, {GetUiString(kind->label), kind->price, kind->size, GetUiString(kind->name)}));
    return 1;
}

// Lines the text up on its right end: a width of 100 starts drawing at 431 - 100 = 331. Without a
// font the width counts as 0.
void FXEstateBox::paintRight(FXDCWindow& dc, FXint y, const std::string& text) const
{
    const FXFont* font = getApp()->getNormalFont();
    const FXint width = font ? font->getTextWidth(text) : 0;
    dc.drawTextEffect(kTextRight - width, y, text, kBoldWeight);
}

// The base class and the background are painted first, so that the mode's pictures and text end up
// on top of them.
long FXEstateBox::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXSkinDialog::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    PaintEstateBack(dc, m_back);
    dc.setForeground(kPaintText);
    switch (m_mode) {
    case kChoose:
        dc.drawIcon(m_fronts[0], 10, 20);
        dc.setForeground(kPaintText);
        // Draws strings 686 to 689 at heights 114, 131, 148 and 165.
        for (int i = 0; i < 4; ++i) paintRight(dc, 114 + 17 * i, GetUiString(686 + i));
        break;
    case kSale:
        dc.drawIcon(m_fronts[0], 10, 20);
        dc.setForeground(kPaintText);
        paintRight(dc, 93, GetUiString(690));
        paintRight(dc, 110, GetUiString(691));
        paintRight(dc, 127, GetUiString(692));
        paintRight(dc, 145, FormatUiStringOrValues(693, {m_price}));
        paintRight(dc, 161, GetUiString(694));
        break;
    case kKinds:
        dc.setForeground(0xffffffff);
        // White ground behind the kind list. It spans x from 16 to 16 + 418 = 434, which is where
        // the right border picture starts. The positions below follow the order of m_listFrame:
        // left, top, right, bottom.
        dc.fillRectangle(16, 26, 418, 254);
        DrawEstateIcons(dc, m_listFrame, {{11, 26}, {16, 26}, {434, 26}, {16, 278}});
        break;
    case kPurchase: {
        dc.drawIcon(m_fronts[0], 10, 20);
        dc.setForeground(kPaintText);
        // May be null, in which case the description is left blank; the name and price come from
        // members and do not need it.
        const RoomKind* kind = selectedKind();
        const bool special = kind && IsSpecialEstateCode(kind->code);
        paintRight(dc, 93, FormatUiStringOrValues(509, {m_kindName}));
        paintRight(dc, 110, FormatUiText("%d%s", {m_price, GetUiString(special ? 481 : 490)}));
        paintRight(dc, 127, kind ? GetUiString(kind->description) : std::string());
        paintRight(dc, 145, GetUiString(510));
        break;
    }
    case kBorrow:
        dc.drawIcon(m_fronts[1], 10, 20);
        dc.setForeground(kPaintText);
        paintRight(dc, 144, GetUiString(512));
        paintRight(dc, 161, GetUiString(513));
        break;
    default: break;
    }
    return 1;
}
