// The travel box: the map through which the user picks where to go. A world page
// has one button per zone, a zone page one per town, a town page one per place; the
// pages come from the portal list. The box never moves the player itself: it asks
// the server whether the destination can be entered, queues a bridge command for
// the game loop and hides (in the front window it also ends the front window's loop
// with a window message).
#pragma once

#include <array>
#include <string>

#include "app/PortalList.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXCursor;
class FXLabel;
class FXText;

class FXWorldMoveBox : public FXSkinDialog {
    TFX_DECLARE(FXWorldMoveBox)
public:
    enum {
        ID_HOME = 53,
        ID_MOVE = 54,
        ID_CLOSE_BOX = 55,
        ID_UPPER_MAP = 56,
        ID_PORTAL_FIRST = 57,
        ID_PORTAL_LAST = 106,
    };
    static constexpr int kPortalButtons = ID_PORTAL_LAST - ID_PORTAL_FIRST + 1;
    static constexpr FXint kWidth = 451;
    static constexpr FXint kHeight = 432;
    static constexpr FXint kTitleBarHeight = 20;
    static constexpr int kZoneMaps = 9;
    static constexpr int kTownMaps = 5;
    // Above this share of its capacity a place shows its crowded picture.
    static constexpr double kCrowdedRatio = 0.95;

    // frontWindow: the start-place map of the front window; hoverCursor becomes every
    // portal button's cursor. The portal list is read with its pictures.
    FXWorldMoveBox(FXApp* app, const std::string& title, const FXDialogSkin& skin, bool frontWindow,
                   FXCursor* hoverCursor);
    ~FXWorldMoveBox() override;

    // Switches to the page named `page` (w0, z2, t5 ...) with `zone` as the current
    // zone; the box is not shown by it.
    void ChangePage(const std::string& page, int zone);
    // Centres, shows and raises the box, then fetches the user's room code (the home
    // button hides without one).
    void show() override;
    void hide() override;
    // Before the world is entered: warps to the place stored with the account.
    void WarpToStoredPlace();
    // The cursor shown while a warp is being checked (the owner's animated one).
    void setBusyCursor(FXCursor* cursor) { m_busyCursor = cursor; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdGoHome(FXObject*, FXSelector, void*);
    long onCmdMovePortal(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdUpperMap(FXObject*, FXSelector, void*);
    long onClkPortal(FXObject*, FXSelector, void*);

    // What the box holds, for its owners and tests.
    const std::string& currentPage() const { return m_page; }
    int currentZone() const { return m_zone; }
    const std::string& ownRoomCode() const { return m_ownRoomCode; }
    bool frontWindowMode() const { return m_frontWindow; }
    PortalList& portals() { return m_portals; }
    FXLabel* titleLine() const { return m_titleLine; }
    FXText* textPanel() const { return m_textPanel; }
    FXButtonEx* portalButton(int i) const { return m_portalButtons[static_cast<size_t>(i)]; }
    FXButtonEx* homeButton() const { return m_homeButton; }
    FXButtonEx* upperMapButton() const { return m_upperButton; }
    FXButtonEx* selectedButton() const { return m_selected; }

protected:
    FXWorldMoveBox() = default;

private:
    // The portal a button stands for, read back from its help text; null when the text
    // is no index of the list.
    PortalInfo* portalOf(const FXButtonEx* button);
    // Hides the box; in the front window the front window's loop goes on (the game
    // starts).
    void closeAfterWarp();
    void setBusy(bool busy);
    void queueOutdoorWarp(const PortalInfo& portal);
    void journeyFirstEntry(PortalInfo& portal, bool building, bool closed);
    void journeyBus(PortalInfo& portal, bool building, bool closed);
    void journeyTaxi(PortalInfo& portal, bool building, bool closed);
    void layoutButtons(bool zonePage);
    // On a town page: the mark of where the user is, on the place the user stands at.
    void placeHereMark(size_t shown);
    void paintLegend(class FXDCWindow& dc);

    std::array<FXIcon*, kZoneMaps> m_zoneMaps{};
    std::array<FXIcon*, kTownMaps> m_townMaps{};
    std::array<FXIcon*, 4> m_frame{};
    std::array<FXIcon*, 3> m_townFrame{};
    FXIcon* m_emblem = nullptr;
    FXIcon* m_legendMark = nullptr;
    FXLabel* m_titleLine = nullptr;
    FXText* m_textPanel = nullptr;
    std::array<FXButtonEx*, kPortalButtons> m_portalButtons{};
    FXButtonEx* m_homeButton = nullptr;
    FXButtonEx* m_upperButton = nullptr;
    FXButtonEx* m_selected = nullptr;
    PortalList m_portals;
    std::string m_page;
    std::string m_ownRoomCode;
    bool m_frontWindow = false;
    FXCursor* m_busyCursor = nullptr;
    int m_zone = -1;
};

// The longest page name the box keeps.
inline constexpr size_t kTravelPageNameMax = 10;
