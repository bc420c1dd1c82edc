// A second, simpler trade window: an item list per party, each with a fold-out detail
// panel, and Yes/No buttons that do nothing. The main window builds one; trading uses
// the trade window, and nothing shows this one.
#pragma once

#include <array>
#include <vector>

#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXDealCollectionItemDescription;
class FXLabel;
class FXPacker;
class FXYItemList;

class FXDealDialog : public FXSkinDialog {
    TFX_DECLARE(FXDealDialog)
public:
    enum {
        ID_TOGGLE_FIRST = 53,
        ID_TOGGLE_SECOND = 54,
        ID_LIST_FIRST = 55,
        ID_LIST_SECOND = 56,
        ID_YES = 60,
        ID_NO = 61,
    };
    static constexpr FXint kWidth = 196;
    static constexpr FXint kHeight = 308;
    static constexpr FXint kDetailHeight = 52;

    explicit FXDealDialog(FXApp* app);
    ~FXDealDialog() override;

    // The first side's list: emptied, and rows appended (the rows own the items).
    void ClearList();
    void AppendItems(const std::vector<CYItemObject*>& items);

    long onCmdToggleDetail(FXObject*, FXSelector, void*);
    long onCmdSelect(FXObject*, FXSelector, void*);
    long onCmdYes(FXObject*, FXSelector, void*) { return 1; }
    long onCmdNo(FXObject*, FXSelector, void*) { return 1; }

    // ---- for owners and tests ----
    FXYItemList* list(int side) const { return m_lists[static_cast<size_t>(side)]; }
    FXPacker* detailHolder(int side) const { return m_holders[static_cast<size_t>(side)]; }
    FXDealCollectionItemDescription* detail(int side) const { return m_details[static_cast<size_t>(side)]; }

protected:
    FXDealDialog() = default;

private:
    std::array<FXLabel*, 2> m_captions{};
    std::array<FXYItemList*, 2> m_lists{};
    std::array<FXPacker*, 2> m_holders{};
    std::array<FXDealCollectionItemDescription*, 2> m_details{};
};
