// The fishing log: the server's catch rankings in three tabs (the longest fishes, the
// dearest fishes, the most fishes caught), each showing its first three with the
// fish's picture, its name and the tab's measure. The fishing panel's log button shows
// it; every show fetches the longest fishes again.
#pragma once

#include <array>
#include <vector>

#include "platform/Types.h"
#include "rpc/Records.h"
#include "tarvofox/FXSkinDialog.h"

class IFishBoxHost;
class FXButton;
class FXDCWindow;
class FXIcon;
class FXLabel;

class FXFishLogBox : public FXSkinDialog {
    TFX_DECLARE(FXFishLogBox)
public:
    enum { ID_LONGEST = 53, ID_DEAREST = 54, ID_MOST = 55, ID_COMMUNITY = 56 };
    enum Tab { kLongest = 0, kDearest = 1, kMostFishes = 2 };
    static constexpr FXint kWidth = 238;
    static constexpr FXint kHeight = 218;
    static constexpr FXint kTitleHeight = 22;
    static constexpr int kRows = 3;
    // Language strings: the tabs' captions, the count measure, the labels' first texts.
    static constexpr int kCaptions[3] = {476, 477, 478};
    static constexpr int kCountText = 479, kNameText = 474, kHolderText = 475;

    FXFishLogBox(FXApp* app, IFishBoxHost& host, const FXDialogSkin& skin);
    ~FXFishLogBox() override;

    void show() override;
    void hide() override;

    int CurrentTab() const { return m_tab; }
    FXLabel* MeasureLabel(int row) const { return m_measure[static_cast<std::size_t>(row)]; }
    FXLabel* NameLabel(int row) const { return m_name[static_cast<std::size_t>(row)]; }
    FXLabel* HolderLabel(int row) const { return m_holder[static_cast<std::size_t>(row)]; }
    FXIcon* RowIcon(int row) const { return m_icons[static_cast<std::size_t>(row)]; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdTab(FXObject*, FXSelector, void*);
    long onCmdCommunity(FXObject*, FXSelector, void*);

protected:
    FXFishLogBox() = default;

private:
    void Fetch(int tab);
    void FillRows(int tab, const std::vector<CFishCatch>& records);

    IFishBoxHost* m_host = nullptr;
    FXButton* m_banner = nullptr;
    FXIcon* m_marker = nullptr;
    std::array<FXIcon*, kRows> m_icons{};
    std::array<FXLabel*, kRows> m_measure{};
    std::array<FXLabel*, kRows> m_name{};
    std::array<FXLabel*, kRows> m_holder{};
    int m_tab = kMostFishes;
};
