// The location card (the place's name, a count the server sends and the game clock)
// and the jail box (a staff member picks how long another avatar is jailed; the
// jailed user's question comes back in the same box).
#pragma once

#include <string>

#include "social/SocialHost.h"
#include "tarvofox/FXSkinDialog.h"

class FXComboBox;
class FXLabel;

class FXLoginInfoBox : public FXSkinDialog {
    TFX_DECLARE(FXLoginInfoBox)
public:
    enum { ID_CLOSE = 48, ID_TITLE_BUTTON = 49 };
    static constexpr FXint kWidth = 226, kHeight = 149;

    FXLoginInfoBox(FXApp* app, ISocialHost& host);
    ~FXLoginInfoBox() override;

    void show() override;
    // The server's count (20029).
    void SetCount(DWORD count);
    // The clock label from the game clock (every update while shown).
    void UpdateClock();
    const std::string& Title() const { return m_title; }
    FXLabel* CountLabel() const { return m_count; }
    FXLabel* SecondCountLabel() const { return m_secondCount; }
    FXLabel* ClockLabel() const { return m_clock; }

    long onPaint(FXObject*, FXSelector, void*);
    long onUpdateClock(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);

protected:
    FXLoginInfoBox() = default;

private:
    ISocialHost* m_host = nullptr;
    std::string m_title;
    FXLabel* m_count = nullptr;
    FXLabel* m_secondCount = nullptr;
    FXLabel* m_clock = nullptr;
    FXint m_titleWidth = 0;
};

class FXGoToJailBox : public FXSkinDialog {
    TFX_DECLARE(FXGoToJailBox)
public:
    enum { ID_CANCEL_JAIL = 53, ID_CONFIRM = 54, ID_DAYS = 55, ID_HOURS = 56 };
    static constexpr FXint kWidth = 300, kHeight = 100, kTitleHeight = 25;

    FXGoToJailBox(FXApp* app, ISocialHost& host, const FXDialogSkin& skin);
    ~FXGoToJailBox() override;

    // Refills the combos by the staff rank (every outdoor world entry).
    void FillDurations();
    void SetTarget(const std::string& name, const std::string& nickname);
    // The server's question to the jailed user (20095).
    void AskGoToJail(const std::string& text1, const std::string& name, const std::string& text3, int value);
    // The staff member's answer to the confirmation (1 yes).
    void AnswerConfirm(int answer);
    void AnswerQuestion(int answer);
    FXComboBox* DaysCombo() const { return m_days; }
    FXComboBox* HoursCombo() const { return m_hours; }
    FXLabel* Heading() const { return m_heading; }
    const std::string& TargetName() const { return m_targetName; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdConfirm(FXObject*, FXSelector, void*);
    long onCmdCancel(FXObject*, FXSelector, void*);

protected:
    FXGoToJailBox() = default;

private:
    ISocialHost* m_host = nullptr;
    std::string m_targetNickname;
    std::string m_targetName;
    int m_daysValue = 0;
    int m_hoursValue = 0;
    FXLabel* m_heading = nullptr;
    FXComboBox* m_days = nullptr;
    FXComboBox* m_hours = nullptr;
    std::string m_requestText1, m_requestText3;
    int m_requestValue = 0;
};
