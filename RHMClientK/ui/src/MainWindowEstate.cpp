// The main window's room dialogs: the environment box in place 33 (the bar's
// room-light button toggles it; it shows that button only to the place's owner, the
// map button to everybody else), the world map in place 20 (the map button and its
// hot key toggle it) and the room profile box, which the room-information furniture
// opens.
#include <cstdio>
#include <strings.h>

#include "app/GameContext.h"
#include "app/Startup.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "estate/FXInteriorDialogBox.h"
#include "estate/FXMapDialog.h"
#include "estate/FXRoomInfoBox.h"
#include "objects/Character.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "tarvofox/FXButtonEx.h"
#include "ui/DialogPlaces.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/WidgetPictures.h"

namespace {

// The world map reads the world shown, the local avatar, the portal list the client
// read at start-up and the main window's rectangle.
class MainWindowMapSource : public IWorldMapSource {
public:
    explicit MainWindowMapSource(FXWindow& window) : m_window(window) {}
    int64_t WorldCode() override
    {
        const CYWorld* world = GetGameContext()->world;
        return world ? world->placeCode : 0;
    }
    int WorldNumber() override
    {
        const CYWorld* world = GetGameContext()->world;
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
        if (character && ::strncasecmp(character->labelText, name.c_str(), 50) == 0) {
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
    // Built before the bar, whose map button toggles what stands in this place.
    if (!m_dialogTable[kPlaceMap]) {
        m_mapSource = std::make_unique<MainWindowMapSource>(*this);
        // The map has no header picture of its own: its title is the zone and town.
        FXDialogSkin skin;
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

void FXTarvoMainWindow::destroyEstateBoxes()
{
    if (m_mapDialog && m_dialogTable[kPlaceMap] == m_mapDialog) m_dialogTable[kPlaceMap] = nullptr;
    delete m_mapDialog;
    m_mapDialog = nullptr;
    m_mapSource.reset();
    if (m_environmentBox && m_dialogTable[dialogplace::kEnvironment] == m_environmentBox) m_dialogTable[dialogplace::kEnvironment] = nullptr;
    delete m_environmentBox;
    m_environmentBox = nullptr;
    delete m_roomInfoBox;
    m_roomInfoBox = nullptr;
    if (m_interiorBox && m_dialogTable[dialogplace::kInterior] == m_interiorBox) m_dialogTable[dialogplace::kInterior] = nullptr;
    delete m_interiorBox;
    m_interiorBox = nullptr;
}
