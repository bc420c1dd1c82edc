// The profile card of one avatar: level, title and stars, the experience bar, the
// role, four flower points with bars, the lover and friend points, the mate and the
// newly-wed houses, and the buttons to befriend, invite into a party, jail and open
// the web detail page. The own profile edits the role and switches party acceptance.
#pragma once

#include <array>
#include <string>

#include "social/SocialHost.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXComboBox;
class FXIcon;
class FXLabel;
class FXTextField;
class FXPartyDialogBox;
class FXGoToJailBox;

class FXAvatarInfoBox : public FXSkinDialog {
    TFX_DECLARE(FXAvatarInfoBox)
public:
    enum {
        ID_ROLE = 53,
        ID_SAVE = 54,
        ID_FRIEND = 55,
        ID_HOUSES = 56,
        ID_JAIL = 57,
        ID_PARTY_INVITE = 58,
        ID_PARTY_INFO = 59,
        ID_DETAIL = 60,
        ID_PARTY_ACCEPT = 61,
    };
    static constexpr FXint kWidth = 219, kHeight = 318, kBodyY = 27;
    // A flower row: its name from x 43, its bar beside the name (at most kBarSpan
    // pixels from kBarX), its count from x 174.
    static constexpr FXint kFlowerNameWidth = 66, kBarX = 111, kBarSpan = 60;

    FXAvatarInfoBox(FXApp* app, ISocialHost& host, const FXDialogSkin& skin);
    ~FXAvatarInfoBox() override;

    // The party dialog it shows and asks, and the jail box its jail button opens.
    void SetPartyDialog(FXPartyDialogBox* party) { m_party = party; }
    void SetJailBox(FXGoToJailBox* jail) { m_jail = jail; }
    // The avatar to show (by its machine; the local avatar when own).
    void SetShownAvatar(SSMACHINEID machine, bool own);
    // The avatar shown, as it stands now; false when none is set or it has gone.
    bool ShownAvatar(SocialAvatar& avatar) const;
    void show() override;
    // Refetches and fills the widgets (show runs it).
    void RefreshProfile();

    const std::string& ShownUserName() const { return m_shownUser; }
    int Level() const { return m_level; }
    int Stars() const { return m_stars; }
    float Ratio() const { return m_ratio; }
    const std::array<int, 4>& BarLengths() const { return m_bars; }
    FXLabel* FlowerNameLabel(int row) const { return m_flowerNames[static_cast<size_t>(row)]; }
    FXLabel* FlowerCountLabel(int row) const { return m_counts[static_cast<size_t>(row)]; }
    FXLabel* TitleLabel() const { return m_levelTitle; }
    FXLabel* LevelLabel() const { return m_levelNumber; }
    FXLabel* RatioLabel() const { return m_ratioLabel; }
    FXTextField* RoleField() const { return m_role; }
    FXLabel* MateLabel() const { return m_mate; }
    FXComboBox* HouseCombo() const { return m_houses; }
    FXLabel* CountLabel(int row) const { return m_counts[static_cast<size_t>(row)]; }
    FXLabel* LoverLabel() const { return m_lover; }
    FXLabel* FriendLabel() const { return m_friends; }
    FXButtonEx* Button(FXuint id) const;
    FXButtonEx* AcceptOn() const { return m_acceptOn; }
    FXButtonEx* AcceptOff() const { return m_acceptOff; }

    long onPaint(FXObject*, FXSelector, void*);
    long onChangedRole(FXObject*, FXSelector, void*);
    long onCmdSaveRole(FXObject*, FXSelector, void*);
    long onCmdFriend(FXObject*, FXSelector, void*);
    long onCmdJail(FXObject*, FXSelector, void*);
    long onCmdPartyInvite(FXObject*, FXSelector, void*);
    long onCmdPartyInfo(FXObject*, FXSelector, void*);
    long onCmdDetail(FXObject*, FXSelector, void*);
    long onCmdPartyAccept(FXObject*, FXSelector, void*);

protected:
    FXAvatarInfoBox() = default;

private:
    void showButtons(const SocialAvatar& avatar);
    void showValues(const ProfileValues& v, int stars, bool own);
    void sendRole(const std::string& role);
    static void setShown(FXButtonEx* button, bool shown, bool enabled);

    ISocialHost* m_host = nullptr;
    FXPartyDialogBox* m_party = nullptr;
    FXGoToJailBox* m_jail = nullptr;
    SSMACHINEID m_machine = SSMACHINEID::None;
    bool m_own = false;
    bool m_hasAvatar = false;
    // The last values seen of the avatar (kept when it leaves).
    SocialAvatar m_last;
    std::string m_shownUser;
    FXLabel* m_levelTitle = nullptr;
    FXLabel* m_levelNumber = nullptr;
    FXLabel* m_ratioLabel = nullptr;
    FXTextField* m_role = nullptr;
    FXLabel* m_mate = nullptr;
    FXComboBox* m_houses = nullptr;
    std::array<FXLabel*, 4> m_flowerNames{};
    std::array<FXLabel*, 4> m_counts{};
    std::array<int, 4> m_bars{};
    FXLabel* m_lover = nullptr;
    FXLabel* m_friends = nullptr;
    int m_level = 0;
    int m_stars = 0;
    float m_ratio = 0;
    FXIcon* m_star = nullptr;
    FXIcon* m_emptyStar = nullptr;
    std::array<FXIcon*, 4> m_barIcons{};
    FXIcon* m_levelBar = nullptr;
    FXButtonEx* m_save = nullptr;
    FXButtonEx* m_friend = nullptr;
    FXButtonEx* m_invite = nullptr;
    FXButtonEx* m_info = nullptr;
    FXButtonEx* m_acceptOn = nullptr;
    FXButtonEx* m_acceptOff = nullptr;
    FXButtonEx* m_jailButton = nullptr;
    FXButtonEx* m_detail = nullptr;
};
