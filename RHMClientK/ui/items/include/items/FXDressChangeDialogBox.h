// Two item dialogs that are registered with the toolkit but that nothing opens: a
// small window over the avatar with one tab per dress part listing what it wears
// there, and a bid entry box.
#pragma once

#include <array>
#include <functional>

#include "tarvofox/FXTopWindow.h"

class CYItemObject;
class FXTabBook;
class FXTextField;
class FXYItemList;

class FXDressChangeDialogBox : public FXDialogBox {
    TFX_DECLARE(FXDressChangeDialogBox)
public:
    enum { ID_CLOSE_BOX = 48, ID_LIST = 53 };
    static constexpr int kTabs = 12;
    // The tab of a part that stays hidden (its list is still filled).
    static constexpr int kHiddenTab = 5;
    struct PartName {
        const char* name;
        int code;
    };
    static const PartName kPartNames[kTabs + 1];

    // wornDress: the avatar's item of a dress slot (null none); projectAvatar: the
    // avatar's place on the screen (false without an avatar).
    FXDressChangeDialogBox(FXApp* app, std::function<CYItemObject*(int)> wornDress,
                           std::function<bool(FXint&, FXint&)> projectAvatar);
    ~FXDressChangeDialogBox() override;

    void show() override;
    long onCmdList(FXObject*, FXSelector, void*) { return 1; }

    FXTabBook* tabBook() const { return m_tabs; }
    FXYItemList* list(int tab) const { return m_lists[static_cast<size_t>(tab)]; }

protected:
    FXDressChangeDialogBox() = default;

private:
    std::function<CYItemObject*(int)> m_wornDress;
    std::function<bool(FXint&, FXint&)> m_projectAvatar;
    FXTabBook* m_tabs = nullptr;
    std::array<FXYItemList*, kTabs> m_lists{};
};

class FXAuctionBox : public FXDialogBox {
    TFX_DECLARE(FXAuctionBox)
public:
    enum { ID_CANCEL_BID = 53, ID_OK_BID = 54 };
    explicit FXAuctionBox(FXApp* app);
    ~FXAuctionBox() override;

    long onCmdOk(FXObject*, FXSelector, void*);
    long onCmdCancelBid(FXObject*, FXSelector, void*);
    FXTextField* bidField() const { return m_bid; }

protected:
    FXAuctionBox() = default;

private:
    FXTextField* m_bid = nullptr;
};
