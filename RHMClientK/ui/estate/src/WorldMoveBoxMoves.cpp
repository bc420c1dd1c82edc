// The travel box's journeys: down the map to a zone and a town, to a place by bus or
// taxi, home to the own room, and to the place stored with the account before the
// world is entered. Every journey is a server check and a queued bridge command.
#include "platform/Trace.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/BridgeCommands.h"
#include "app/ErrorBox.h"
#include "app/GameWindow.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "estate/FXEnterBox.h"
#include "estate/FXWorldMoveBox.h"
#include "estate/TravelCodes.h"
#include "estate/TravelServices.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"

namespace {

// Either kind of points is enough alone: 50 and 0 passes, 49 and 49 is refused.
constexpr int kTaxiPointsNeeded = 50;

std::string Real(double v) { return FormatUiText("%f", {v}); }

void Refuse(int text, bool newLayout) { TravelServices().ShowMessage(GetUiString(35), GetUiString(text), newLayout); }

// The kind tells the check which journey is meant: 0 for a place picked on the map, 1 for the own
// room, 2 for the stored place.
bool CanWarp(int kind, const std::string& destination)
{
    ITravelServices& s = TravelServices();
    return s.CanWarpInto(kind, destination);
}

// Set before the warp is queued: bus journeys pass 0, taxi journeys 50.
void WarpArgument(int value) { TravelServices().SetWarpArgument(value); }

void Points(LONG& lover, LONG& friendly)
{
    // Zeroed first, so points the service does not fill in count as none and a taxi is refused.
    lover = friendly = 0;
    TravelServices().PlayerPoints(lover, friendly);
}

} // namespace

// The cursor is set on the root window, not just on this box. Refusals switch it back to the
// arrow, while a queued warp leaves the busy cursor showing.
void FXWorldMoveBox::setBusy(bool busy)
{
    FXWindow* root = getApp()->getRootWindow();
    if (!root) return;
    if (busy) {
        if (m_busyCursor) root->setDefaultCursor(m_busyCursor);
    } else {
        root->setDefaultCursor(getApp()->getDefaultCursor(DEF_ARROW_CURSOR));
    }
}

void FXWorldMoveBox::closeAfterWarp()
{
    hide();
    if (m_frontWindow) PostAppWindowMessage(WM_FRONT_DONE);
}

// The command takes strings only, in a fixed order: server address, port, command name, place
// code, the three coordinates and the angle.
void FXWorldMoveBox::queueOutdoorWarp(const PortalInfo& portal)
{
    std::string address;
    unsigned port = 0;
    TravelServices().ServerAddress(address, port);
    SetBridgeCommand(kBridgeFirstConnect,
                     {address, std::to_string(port), "WarpIntoOutside", portal.placeCode, Real(portal.position[0]),
                      Real(portal.position[1]), Real(portal.position[2]), Real(portal.angle)});
}

// The first letter of the current page decides what a selected portal does: 'w' opens a zone page,
// 'z' opens a town page, and 't' starts a journey.
long FXWorldMoveBox::onCmdMovePortal(FXObject*, FXSelector, void*)
{
    PortalInfo* portal = portalOf(m_selected);
    if (!m_selected || !portal) return 1;
    const char kind = m_page.empty() ? '\0' : m_page[0];
    if (kind == 'w') {
        const std::string zonePage = PortalKeyField(portal->key, 1);
        ChangePage(zonePage, PageNumber(zonePage));
        return 1;
    }
    if (kind == 'z') {
        // The new page comes from the portal's key, but the number is that of the current zone
        // page: from "z3", a portal whose second key field is "t5" opens "t5" with 3.
        ChangePage(PortalKeyField(portal->key, 1), PageNumber(m_page));
        return 1;
    }
    if (kind != 't' || portal->moveDisabled) return 1;

    // The zone digit is written into the code on every journey, refused or not; a
    // code too short to have the digit keeps its characters.
    if (portal->placeCode.size() >= 3) portal->placeCode[2] = ZoneDigit(m_zone);
    platform::Trace("onCmdMovePortal zone = %d, %s\n", m_zone, portal->placeCode.c_str());
    setBusy(true);

    // The position doubles as a marker: all three coordinates at -1 mean a building, and all three
    // at -2 a closed place. Both values are exact in a float, so comparing with == works.
    const float* p = portal->position;
    const bool building = p[0] == -1 && p[1] == -1 && p[2] == -1;
    const bool closed = p[0] == -2 && p[1] == -2 && p[2] == -2;
    // WarpQueued separates the first entry from later journeys. The bus is tested before the taxi,
    // so it wins when both modes are on, as ResetTravelFlags leaves them.
    if (WarpQueued == 0) journeyFirstEntry(*portal, building, closed);
    else if (WarpQueued == 1 && BusMode == 1) journeyBus(*portal, building, closed);
    else if (WarpQueued == 1 && TaxiMode == 1) journeyTaxi(*portal, building, closed);
    else closeAfterWarp();
    return 1;
}

void FXWorldMoveBox::journeyFirstEntry(PortalInfo& portal, bool building, bool closed)
{
    if (BusMode != 1) {
        closeAfterWarp();
        return;
    }
    platform::Trace("onCmdMovePortal 초기다.\n");
    // A first entry needs a real outdoor position, so buildings and closed places just restore the
    // cursor, without a message.
    if (building || closed) {
        WarpQueued = 0;
        setBusy(false);
        return;
    }
    if (CanWarp(0, portal.placeCode)) {
        // Set once the check has passed, so that later journeys go by bus or taxi.
        WarpQueued = 1;
        queueOutdoorWarp(portal);
        closeAfterWarp();
        return;
    }
    setBusy(false);
    Refuse(499, false);
}

void FXWorldMoveBox::journeyBus(PortalInfo& portal, bool building, bool closed)
{
    platform::Trace("onCmdMovePortal 버스다.\n");
    ITravelServices& services = TravelServices();
    if (building || closed) {
        setBusy(false);
        Refuse(129, true);
        return;
    }
    LONG gold = 0;
    // Only a known negative amount refuses the ride; if the gold cannot be read, the journey goes
    // on.
    if (services.InventoryGold(gold) && gold < 0) {
        setBusy(false);
        Refuse(737, true);
        return;
    }
    // Dropping the last three digits compares places more coarsely: 1234567890 and 1234567123 both
    // become 1234567.
    const int64_t current = services.CurrentWorldCode() / 1000;
    const int64_t destination = PlaceCodeNumber(portal.placeCode) / 1000;
    platform::Trace("onCmdMovePortal 버스다. Cur=%.7lld, Dest=%.7lld포탈이다.\n", static_cast<long long>(current),
                    static_cast<long long>(destination));
    // A destination that matches the current place in those leading digits is allowed even when
    // the server check says no.
    if (CanWarp(0, portal.placeCode) || current == destination) {
        WarpArgument(0);
        queueOutdoorWarp(portal);
        closeAfterWarp();
        return;
    }
    setBusy(false);
    Refuse(499, false);
}

// The order of the checks decides which refusal is seen: a closed place comes before missing
// points, and the points are needed for buildings too.
void FXWorldMoveBox::journeyTaxi(PortalInfo& portal, bool building, bool closed)
{
    LONG lover = 0, friendly = 0;
    Points(lover, friendly);
    platform::Trace("onCmdMovePortal 택시다.\n");
    if (closed) {
        setBusy(false);
        Refuse(130, true);
        return;
    }
    if (lover < kTaxiPointsNeeded && friendly < kTaxiPointsNeeded) {
        setBusy(false);
        Refuse(30, true);
        return;
    }
    ITravelServices& services = TravelServices();
    if (building) {
        // The entrance box takes over: it lists the building's rooms or shops.
        WarpArgument(50);
        if (FXEnterBox* box = services.EntranceBox()) {
            char code[24];
            // The code is padded with zeros to at least seven digits, so "12345" becomes
            // "0012345".
            std::snprintf(code, sizeof code, "%.7lld", static_cast<long long>(PlaceCodeNumber(portal.placeCode)));
            box->setBuildingCode(code);
            box->hide();
            // Types 20000 to 39999 go to RefreshRooms, and the box is not shown from here. Other
            // types are shown at once, on floor 1 for type 40000 and floor 0 for the rest.
            const LONG type = portal.buildingType;
            if (type >= 20000 && type < 40000) {
                box->RefreshRooms();
            } else {
                box->ShowFloor(type == 40000 ? 1 : 0);
                box->show();
            }
        }
        // No warp is queued for a building, yet this box still closes, since the journey continues
        // in the entrance box.
        closeAfterWarp();
        return;
    }
    const int64_t current = services.CurrentWorldCode() / 1000;
    const int64_t destination = PlaceCodeNumber(portal.placeCode) / 1000;
    platform::Trace("onCmdMovePortal 택시다. Cur=%.7lld, Dest=%.7lld\n", static_cast<long long>(current),
                    static_cast<long long>(destination));
    if (CanWarp(0, portal.placeCode) || current == destination) {
        WarpArgument(50);
        queueOutdoorWarp(portal);
        closeAfterWarp();
        return;
    }
    setBusy(false);
    Refuse(499, false);
}

long FXWorldMoveBox::onCmdGoHome(FXObject*, FXSelector, void*)
{
    m_homeButton->disable();
    // Read before WarpQueued changes below, because the points check and the warp argument apply
    // to taxi rides only.
    const bool taxi = WarpQueued == 1 && TaxiMode == 1;
    if (taxi) {
        ITravelServices& services = TravelServices();
        LONG gold = 0;
        if (!services.InventoryGold(gold)) return 1;
        LONG lover = 0, friendly = 0;
        Points(lover, friendly);
        if (lover < kTaxiPointsNeeded && friendly < kTaxiPointsNeeded) {
            Refuse(30, true);
            return 1;
        }
    }
    // The cursor turns busy only after the taxi checks, so their early returns have nothing to
    // restore.
    setBusy(true);
    if (CanWarp(1, m_ownRoomCode)) {
        if (taxi) WarpArgument(50);
        SetBridgeCommand(kBridgeWarpIntoPrivRoom, {m_ownRoomCode});
        hide();
        if (m_frontWindow) PostAppWindowMessage(WM_FRONT_DONE);
        WarpQueued = 1;
        return 1;
    }
    // This refusal is written into the box's own text panel, where the town journeys use a message
    // box.
    m_textPanel->setText(GetUiString(499));
    setBusy(false);
    return 1;
}

// Closing posts WM_FRONT_QUIT, where a finished journey posts WM_FRONT_DONE, so the receiver can
// tell the two apart.
long FXWorldMoveBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    if (m_frontWindow) PostAppWindowMessage(WM_FRONT_QUIT);
    return 1;
}

void FXWorldMoveBox::WarpToStoredPlace()
{
    setBusy(true);
    // strnlen stops at the end of the array, so a code that fills the whole field without a
    // terminating zero is still read within bounds.
    const std::string destination =
        FormatUiText("%s", {std::string(g_logonRecord.storedPlaceCode,
                                        strnlen(g_logonRecord.storedPlaceCode, sizeof g_logonRecord.storedPlaceCode))});
    if (!CanWarp(2, destination)) {
        m_textPanel->setText(GetUiString(499));
        setBusy(false);
        return;
    }
    // Mode 1 warps into a shop and needs just the code; mode 2 warps outside and also sends the
    // stored position and facing.
    const LONG kind = g_logonRecord.accountMode;
    if (kind == 1) {
        SetBridgeCommand(kBridgeWarpIntoShop, {destination});
    } else if (kind == 2) {
        const C3DVector& at = g_logonRecord.storedPosition;
        SetBridgeCommand(kBridgeWarpIntoOutside,
                         {destination, Real(at.x), Real(at.y), Real(at.z), Real(g_logonRecord.storedAzimuth)});
    }
    hide();
    if (m_frontWindow) PostAppWindowMessage(WM_FRONT_DONE);
    // Later journeys from the map now count as bus or taxi rides, not as a first entry.
    WarpQueued = 1;
}
