// The main window's room and travel dialogs: the environment box in place 33 (the
// bar's room-light button toggles it; it shows that button only to the place's owner,
// the map button to everybody else), the world map in place 20 (the map button and its
// hot key toggle it), the room profile box, which the room-information furniture
// opens, and the travel box in place 30 with the building entrance box in place 29
// and its estate box, which the portals and the taxi word open.
#include <cstdio>

#include "app/GameContext.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "estate/FXEnterBox.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "estate/FXEstateBox.h"
#include "estate/FXInteriorDialogBox.h"
#include "estate/FXMapDialog.h"
#include "estate/FXRoomInfoBox.h"
#include "estate/FXWorldMoveBox.h"
#include "objects/Character.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "platform/ByteText.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "tarvofox/FXButtonEx.h"
#include "ui/DialogPlaces.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/WidgetPictures.h"

namespace {

constexpr int kEnterBoxTitle = 1065;
constexpr int kEstateBoxTitle = 1066;
constexpr int kTravelBoxTitle = 1064;
// The cursor shown over the travel box's place buttons.
constexpr int kTravelHoverCursor = 22;

// The world map reads the world shown, the local avatar, the portal list the client
// read at start-up and the main window's rectangle.
class MainWindowMapSource : public IWorldMapSource {
public:
    explicit MainWindowMapSource(FXWindow& window) : m_window(window) {}
    int64_t WorldCode() override
    {
        const CYWorld* world = g_loadedWorld;
        return world ? world->placeCode : 0;
    }
    int WorldNumber() override
    {
        const CYWorld* world = g_loadedWorld;
        return world ? static_cast<int>(world->WorldNumber()) : -1;
    }
    bool AvatarPlace(float& x, float& ground, float& facing) override
    {
        const CYLocalCharacter* c = g_localCharacter;
        if (!c) return false;
        x = c->position.x;
        ground = c->position.y;
        facing = c->azimuth;
        return true;
    }
    const PortalList& Portals() override { return StartupPortalList; }
    void AppWindow(FXint& left, FXint& top, FXint& right, FXint& bottom) override
    {
        left = m_window.getX();
        top = m_window.getY();
        right = left + m_window.getWidth();
        bottom = top + m_window.getHeight();
    }

private:
    FXWindow& m_window;
};

FXDialogSkin Skin(const char* header)
{
    FXDialogSkin skin;
    skin.header = LoadWidgetPicture(header, false);
    skin.close = LoadWidgetPicture("steel_xi");
    skin.closePressed = LoadWidgetPicture("steel_xi_");
    return skin;
}

// The avatar standing here whose user name is `name` (ignoring case): its machine.
bool FindAvatarByName(const std::string& name, DWORD& machine)
{
    for (const auto& [id, character] : g_playerCharacters)
        if (character && platform::EqualsNoCaseUpTo(character->labelText, name.c_str(), 50)) {
            machine = id;
            return true;
        }
    return false;
}
} // namespace

void FXTarvoMainWindow::buildEstateBoxes()
{
    if (!m_app) return;
    FXRoomInfoBox::Links links;
    links.roomCode = [] { return WorldEnvironmentEffects().PlaceCode(); };
    links.findAvatar = &FindAvatarByName;
    links.staffCount = [] { return static_cast<int>(GetGameContext()->roomStaff.size()); };
    m_roomInfoBox = new FXRoomInfoBox(m_app, Skin("roominfobox_head"), std::move(links));
    buildInteriorBox();
    buildTravelBoxes();
    // Built before the bar, whose map button toggles what stands in this place.
    if (!m_dialogTable[kPlaceMap]) {
        m_mapSource = std::make_unique<MainWindowMapSource>(*this);
        // The map's title (the zone and town) is written over its title bar.
        FXDialogSkin skin;
        skin.header = LoadWidgetPicture("tarvomaphead");
        skin.miniTitle = LoadWidgetPicture("tarvomapheadmini");
        skin.close = LoadWidgetPicture("steel_xi");
        skin.closePressed = LoadWidgetPicture("steel_xi_");
        m_mapDialog = new FXMapDialog(m_app, skin, m_mapSource.get());
        m_dialogTable[kPlaceMap] = m_mapDialog;
    }
    if (m_dialogTable[dialogplace::kEnvironment]) return;
    m_environmentBox = new FXEnvironmentInformationBox(m_app, Skin("envbox_head"));
    m_environmentBox->SetOwnerBarHook([this](bool owner) {
        if (!m_homeLightButton || !m_mapButton) return;
        FXButtonEx* shown = owner ? m_homeLightButton : m_mapButton;
        FXButtonEx* hidden = owner ? m_mapButton : m_homeLightButton;
        hidden->hide();
        hidden->disable();
        shown->show();
        shown->enable();
    });
    m_dialogTable[dialogplace::kEnvironment] = m_environmentBox;
}

// Built once with the other boxes, so that a taxi journey to a building finds the
// entrance box whether or not a door was used before.
void FXTarvoMainWindow::buildTravelBoxes()
{
    if (!m_dialogTable[dialogplace::kTravel]) {
        m_travelBox = new FXWorldMoveBox(m_app, GetUiString(kTravelBoxTitle), Skin("movebox_head"), false,
                                         GetCursor(kTravelHoverCursor));
        m_dialogTable[dialogplace::kTravel] = m_travelBox;
    }
    if (m_dialogTable[dialogplace::kEnter]) return;
    m_enterBox = new FXEnterBox(m_app, GetUiString(kEnterBoxTitle), Skin("enterbox_head"));
    // Its estate buttons open the estate box made with it.
    m_estateBox = new FXEstateBox(m_app, GetUiString(kEstateBoxTitle), Skin("enterbox_head"));
    m_enterBox->setEstateBox(m_estateBox);
    m_dialogTable[dialogplace::kEnter] = m_enterBox;
}

void FXTarvoMainWindow::destroyEstateBoxes()
{
    if (m_travelBox && m_dialogTable[dialogplace::kTravel] == m_travelBox)
        m_dialogTable[dialogplace::kTravel] = nullptr;
    delete m_travelBox;
    m_travelBox = nullptr;
    if (m_enterBox && m_dialogTable[dialogplace::kEnter] == m_enterBox) m_dialogTable[dialogplace::kEnter] = nullptr;
    delete m_enterBox;
    m_enterBox = nullptr;
    delete m_estateBox;
    m_estateBox = nullptr;
    if (m_mapDialog && m_dialogTable[kPlaceMap] == m_mapDialog) m_dialogTable[kPlaceMap] = nullptr;
    delete m_mapDialog;
    m_mapDialog = nullptr;
    m_mapSource.reset();
    if (m_environmentBox && m_dialogTable[dialogplace::kEnvironment] == m_environmentBox)
        m_dialogTable[dialogplace::kEnvironment] = nullptr;
    delete m_environmentBox;
    m_environmentBox = nullptr;
    delete m_roomInfoBox;
    m_roomInfoBox = nullptr;
    if (m_interiorBox && m_dialogTable[dialogplace::kInterior] == m_interiorBox)
        m_dialogTable[dialogplace::kInterior] = nullptr;
    delete m_interiorBox;
    m_interiorBox = nullptr;
}
