// The tips: the beginner tip's pages of pictures for a new user (one of two sets,
// chosen at random once), and the level-up tip's picture and texts for the user's
// level and sex, which the server is told about when it closes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tarvofox/FXTopWindow.h"

class FXButtonEx;
class FXIcon;
class FXLabel;
class FXText;

namespace chat {

// What the tips need of the game.
class ITipHost {
public:
    virtual ~ITipHost() = default;
    virtual std::string UiString(int number) = 0;
    virtual bool MainWindowExists() = 0;
    virtual bool HasLocalUser() = 0;
    virtual int AvatarBody() = 0; // 0 male, 1 female
    virtual int AvatarLevel() = 0;
    virtual std::string AvatarName() = 0; // the first half of the label
    virtual std::string AvatarNickname() = 0;
    // ConfirmLevelUpTip, one-way.
    virtual void ConfirmLevelUpTip() = 0;
    virtual void OpenWebPanel(int page, const std::vector<std::string>& texts) = 0;
};

inline constexpr int kLevelUpThresholds[] = {5, 10, 15, 20, 28, 33, 38, 43, 48, 53, 58, 63, 68, 71};
// The threshold whose picture a level shows (5 for anything up to 9, 71 from 71).
int LevelUpThreshold(int level);
// base + step x sex + level as a language string number; -1 when it leaves int.
int TipStringNumber(int base, int step, int sex, int level);
// The beginner tip's set from a draw of 0 .. 32767: 0 or 1.
int BeginnerTipSet(int draw);

} // namespace chat

class FXLevelUpTipDialog : public FXDialogBox {
    TFX_DECLARE(FXLevelUpTipDialog)
public:
    enum { ID_TITLE_STRIP = 49, ID_CLOSE = 54, ID_DETAIL = 55 };
    static constexpr FXint kWidth = 522, kHeight = 420;

    FXLevelUpTipDialog(FXApp* app, chat::ITipHost& host);
    ~FXLevelUpTipDialog() override;

    void SetLevel(int level) { m_level = level; }
    int GetLevel() const { return m_level; }
    int GetSex() const { return m_sex; }
    FXIcon* GetPicture() const { return m_picture; }
    std::string GetPaneText(int pane) const;
    // The close (ID_CLOSE) and detail (ID_DETAIL) buttons; null for any other id.
    FXButtonEx* GetButton(FXuint id) const;

    void show() override;
    void hide() override;

    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdDetail(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXLevelUpTipDialog() = default;

private:
    chat::ITipHost* m_host = nullptr;
    int m_level = 1;
    int m_sex = 0;
    FXIcon* m_picture = nullptr;
    FXIcon* m_background = nullptr;
    std::array<FXText*, 3> m_panes{};
    std::array<std::array<FXIcon*, 14>, 2> m_pictures{};
    FXButtonEx* m_close = nullptr;
    FXButtonEx* m_detail = nullptr;
};

class FXBeginerTipDialog : public FXDialogBox {
    TFX_DECLARE(FXBeginerTipDialog)
public:
    enum { ID_TITLE_STRIP = 49, ID_CLOSE = 54, ID_PREV = 55, ID_NEXT = 56 };
    static constexpr FXint kWidth = 452, kHeight = 373;

    // draw: the random source (0 .. 32767) the set is chosen with.
    FXBeginerTipDialog(FXApp* app, chat::ITipHost& host, FXLevelUpTipDialog* levelUp, std::function<int()> draw);
    ~FXBeginerTipDialog() override;

    int GetSet() const { return m_set; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    std::string GetPageLabel() const;
    // Previous, next, the last page's close, and the corner button (ID_CANCEL), which
    // closes the tip on any page; null for any other id.
    FXButtonEx* GetButton(FXuint id) const;
    FXIcon* GetPagePicture() const;

    void show() override;
    void hide() override;

    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdPrev(FXObject*, FXSelector, void*);
    long onCmdNext(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXBeginerTipDialog() = default;

private:
    void updateLabel();

    chat::ITipHost* m_host = nullptr;
    FXLevelUpTipDialog* m_levelUp = nullptr;
    int m_set = 0;
    int m_page = 0;
    int m_pageCount = 5;
    FXLabel* m_pageLabel = nullptr;
    FXButtonEx* m_prev = nullptr;
    FXButtonEx* m_next = nullptr;
    FXButtonEx* m_close = nullptr;
    FXButtonEx* m_corner = nullptr;
    std::array<FXIcon*, 9> m_pictures{};
};
