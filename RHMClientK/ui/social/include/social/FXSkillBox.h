// Twelve skills given to avatars: the uses left of each come from the local player's
// replicated private data; two cool-downs on the game clock keep them apart. The first
// skill is a switch the user turns on and off for the own avatar.
#pragma once

#include <array>

#include "social/SocialHost.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXButtonExEnableDND;
class FXIcon;
class FXPartyDialogBox;

class FXSkillBox : public FXSkinDialog {
    TFX_DECLARE(FXSkillBox)
public:
    enum { ID_GIVE = 53, ID_SKILL0 = 54, ID_SKILL11 = 65 };
    static constexpr int kSkills = 12;
    static constexpr FXint kWidth = 101, kHeight = 295, kTitleHeight = 23;
    static constexpr float kCoolDown = 10.0f, kLongCoolDown = 150.0f;

    FXSkillBox(FXApp* app, ISocialHost& host, const FXDialogSkin& skin);
    ~FXSkillBox() override;

    void SetPartyDialog(FXPartyDialogBox* party) { m_party = party; }
    void show() override;
    void SetSkill(int index, int uses);
    int Uses(int index) const { return index >= 0 && index < kSkills ? m_uses[static_cast<size_t>(index)] : 0; }
    // Gives a skill to a target (null: none; avatar false: an object that is no avatar).
    void UseSkill(const SocialAvatar* target, bool avatar, int index);
    // 0 off, 1 on, 2 locked (the fishing code locks and frees it).
    int SwitchState() const { return m_switch; }
    void SetSwitchState(int state) { m_switch = state; }
    int SelectedSkill() const { return m_selected; }
    FXButtonEx* GiveButton() const { return m_give; }
    FXButtonExEnableDND* SkillButton(int index) const { return m_buttons[static_cast<size_t>(index)]; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdGive(FXObject*, FXSelector, void*);
    long onCmdSelectSkill(FXObject*, FXSelector, void*);
    long onCmdToggleSkill(FXObject*, FXSelector, void*);

protected:
    FXSkillBox() = default;

private:
    void notice(int text);
    bool callUseSkill(SSMACHINEID target, int index, int& amount, DWORD& result);

    ISocialHost* m_host = nullptr;
    FXPartyDialogBox* m_party = nullptr;
    int m_switch = 0;
    std::array<int, kSkills> m_uses{};
    std::array<FXButtonExEnableDND*, kSkills> m_buttons{};
    std::array<FXIcon*, kSkills> m_normal{}, m_disabled{}, m_pressed{};
    FXIcon* m_background = nullptr;
    FXIcon* m_countBox = nullptr;
    int m_selected = -1;
    SSMACHINEID m_target = SSMACHINEID::None;
    FXButtonEx* m_give = nullptr;
    float m_lastUse = 0;
    float m_lastLongUse = 0;
};
