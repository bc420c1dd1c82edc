// The building entrance box: the private rooms of a building's ground or upper floor
// or the shops of a shop building, with how full each is, and a password mode for
// locked rooms. Callers write the building code and choose a mode; its buttons go
// home, enter a room or shop (after the server's password check for ground-floor
// rooms), ask for a password and open the estate box for the building.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "estate/EstateFrame.h"
#include "estate/TravelServices.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXEstateBox;
class FXTableList;
class FXLabel;
class FXText;
class FXTextField;

class FXEnterBox : public FXSkinDialog {
    TFX_DECLARE(FXEnterBox)
public:
    enum {
        ID_BUTTON_FIRST = 53,
        ID_BUTTON_LAST = 69,
        ID_GROUND_LIST = 70,
        ID_UPPER_LIST = 71,
        ID_SHOP_LIST = 72,
        ID_PASSWORD = 73,
    };
    enum Mode { kGroundFloor = 0, kUpperFloor = 1, kShops = 2, kPassword = 3 };
    static constexpr int kButtons = ID_BUTTON_LAST - ID_BUTTON_FIRST + 1;
    static constexpr int kShopCategories = 37;
    static constexpr size_t kBuildingCodeMax = 19;
    static constexpr FXint kWidth = 451;
    static constexpr FXint kHeight = 432;

    // One row of a list: its cells as shown and its two data texts.
    struct Row {
        std::array<std::string, 5> cells;
        std::string roomCode;
        std::string description;
    };

    FXEnterBox(FXApp* app, const std::string& title, const FXDialogSkin& skin);
    ~FXEnterBox() override;

    // Switches to a mode (0 ground floor, 1 upper floor, 2 shops, 3 password); the
    // lists re-read the building's rooms. The box is not shown by it.
    void ShowFloor(int mode);
    // A shop building with one shop: reads its records and enters the first one.
    void RefreshRooms();
    // Centres, shows and raises the box, then fetches the user's room code (the home
    // buttons show only with one).
    void show() override;
    void hide() override;

    // At most 19 characters are kept.
    void setBuildingCode(const std::string& code) { m_buildingCode = code.substr(0, kBuildingCodeMax); }
    const std::string& buildingCode() const { return m_buildingCode; }
    int mode() const { return m_mode; }
    int previousMode() const { return m_previousMode; }
    const std::string& ownRoomCode() const { return m_ownRoomCode; }
    // The rows of list 70, 71 or 72 (empty for another id).
    const std::vector<Row>& rows(int listId) const;
    FXTableList* list(int listId) const;
    FXButtonEx* button(int id) const;
    FXTextField* passwordField() const { return m_password; }
    FXLabel* titleLine() const { return m_titleLine; }
    FXText* textPanel() const { return m_textPanel; }
    // The picture of column 1: a lock picture (0 open, 1 locked, 2 friends only) for the
    // room lists, a shop title picture (0-36) for the shop list; null outside.
    FXIcon* columnImage(int listId, int value) const;
    // The category of a shop name: the first of the category words that occurs in it,
    // -1 when none does.
    static int ShopCategory(const std::string& name);
    // The server's rooms as the rows of a list (70, 71 or 72).
    static Row MakeRow(int listId, const BuildingRoom& room);

    // The estate box the estate buttons open (the main window's); none: they do nothing.
    void setEstateBox(FXEstateBox* box) { m_estateBox = box; }
    FXEstateBox* estateBox() const { return m_estateBox; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdHome(FXObject*, FXSelector, void*);
    long onCmdEstate(FXObject*, FXSelector, void*);
    long onCmdEnterGround(FXObject*, FXSelector, void*);
    long onCmdEnterUpper(FXObject*, FXSelector, void*);
    long onCmdEnterShop(FXObject*, FXSelector, void*);
    long onCmdPassword(FXObject*, FXSelector, void*);
    long onCmdBack(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdDescription(FXObject*, FXSelector, void*);

protected:
    FXEnterBox() = default;

private:
    // Reads the building's rooms into the list; false (with the error box) on failure.
    bool readRooms(int listId, std::vector<BuildingRoom>& rooms);
    void fillList(int listId, const std::vector<BuildingRoom>& rooms);
    void showButtons(int first, int last, int home);
    void emptyBuilding();
    // The selected row of a list; null without one.
    const Row* selectedRow(int listId) const;
    static int LockValue(const Row& row);
    // Queues a warp after the server's yes; false (cursor restored) on its no.
    bool warp(int kind, int command, const std::vector<std::string>& args);
    void goHome();

    std::string m_buildingCode;
    FXEstateBox* m_estateBox = nullptr;
    int m_mode = 0;
    int m_previousMode = 0;
    std::string m_ownRoomCode;
    std::array<FXTableList*, 3> m_lists{};
    std::array<std::vector<Row>, 3> m_rows;
    FXTextField* m_password = nullptr;
    FXLabel* m_titleLine = nullptr;
    FXText* m_textPanel = nullptr;
    std::array<FXButtonEx*, kButtons> m_buttons{};
    FXIcon* m_tableHead = nullptr;
    EstateBackPictures m_back;
    FXIcon* m_passwordEmblem = nullptr;
    std::array<std::array<FXIcon*, 4>, 3> m_listFrames{};
    std::array<FXIcon*, 3> m_locks{};
    std::array<FXIcon*, kShopCategories> m_shopTitles{};
};
