// The two twin boxes beside the inventory in which the user gathers items: the union
// box asks the server to combine them into a new item, the repair box to restore their
// durability for a price. Items come in from the inventory by double-click and go back
// by double-click or when the box hides; the box owns them meanwhile.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXButton;
class FXButtonEx;
class FXCollectionItemDescription;
class FXItemBox;
class FXLabel;
class FXYItemList;
class IItemBoxGame;

class FXItemWorkBox : public FXSkinDialog {
    TFX_DECLARE(FXItemWorkBox)
public:
    enum {
        ID_LIST = 54,
        ID_GO = 57,
        ID_CLOSE = 58,
        ID_BANNER = 59,
        ID_WEB = 60,
    };
    static constexpr FXint kWidth = 205;
    static constexpr FXint kHeight = 206;

    void AddItem(CYItemObject* item, int index);
    // The message line: two blanks and the text, centred or from the left, bold or
    // plain, scrolling when animated; no text only stops the scrolling.
    void SetMessage(const char* text, bool animate, bool centred, bool bold);
    void ClearList();
    int ItemCount() const;
    void show() override;
    void hide() override;

    long onCmdGo(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdSelect(FXObject*, FXSelector, void*);
    long onDblClickRow(FXObject*, FXSelector, void*);
    long onCmdWeb(FXObject*, FXSelector, void*);
    long onDblClickBanner(FXObject*, FXSelector, void*) { return 1; }

    // The answer of the confirmation (1 yes).
    void OnAnswer(int answer);
    // The object ids of the rows, last row first, each once.
    std::vector<DWORD> ObjectIds() const;
    bool isRepair() const { return m_repair; }
    FXYItemList* list() const { return m_list; }
    FXLabel* captionLabel() const { return m_caption; }
    FXButton* bannerButton() const { return m_banner; }
    FXButtonEx* webButton() const { return m_webButton; }
    FXCollectionItemDescription* details() const { return m_details; }

protected:
    FXItemWorkBox() = default;
    FXItemWorkBox(FXApp* app, FXItemBox& inventory, IItemBoxGame& game, bool repair);
    // A message in a non-modal OK box.
    void notice(const std::string& text);

    FXItemBox* m_inventory = nullptr;
    IItemBoxGame* m_game = nullptr;
    bool m_repair = false;
    FXYItemList* m_list = nullptr;
    FXLabel* m_caption = nullptr;
    FXButton* m_banner = nullptr;
    std::array<FXIcon*, 2> m_bannerImages{};
    FXButtonEx* m_webButton = nullptr;
    FXCollectionItemDescription* m_details = nullptr;
};

class FXUnionBox : public FXItemWorkBox {
    TFX_DECLARE(FXUnionBox)
public:
    FXUnionBox(FXApp* app, FXItemBox& inventory, IItemBoxGame& game) : FXItemWorkBox(app, inventory, game, false) {}

protected:
    FXUnionBox() = default;
};

class FXRepairBox : public FXItemWorkBox {
    TFX_DECLARE(FXRepairBox)
public:
    FXRepairBox(FXApp* app, FXItemBox& inventory, IItemBoxGame& game) : FXItemWorkBox(app, inventory, game, true) {}
    // What repairing the rows costs, walking from the last row to the first; the
    // language string of the first item that cannot be repaired in `refusal` (1033 no
    // price or a fish, 1034 no life, no durability or already whole) and -1.
    std::int64_t Quote(int& refusal) const;

protected:
    FXRepairBox() = default;
};
