// The room profile box: the title, name, owner, introduction, visitor count and limit
// and admission of the private room the user is in. Its staff edit it (and may send
// one visitor away when saving); everybody else sees it. The room-information
// furniture sets the layout and shows the box; showing fetches the profile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "estate/EstateServices.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXComboBox;
class FXLabel;
class FXText;
class FXTextField;

class FXRoomInfoBox : public FXSkinDialog {
    TFX_DECLARE(FXRoomInfoBox)
public:
    enum {
        ID_CONFIRM = 53,
        ID_CANCEL_EDIT = 54,
        ID_APPLY = 55,
        ID_CLOSE_VIEW = 56,
        ID_OWNER = 57,
        ID_NAME = 58,
        ID_INTRODUCTION = 59,
        ID_PASSWORD = 60,
        ID_LIMIT = 61,
        ID_KIND = 62,
        ID_SECOND_VISITOR = 63,
        ID_PURGE = 64,
    };
    enum Mode { kView = 0, kEdit = 1, kNone = 2 };
    static constexpr int kPasswordKindIndex = 1;
    static constexpr size_t kNameLimit = 20, kPasswordLimit = 12, kIntroductionLimit = 400;
    static constexpr int kIntroductionLines = 4;

    // The room code (the world's current place, "%.10d") and the avatar of a name (its
    // machine id) come from outside; without them nothing is fetched or purged.
    struct Links {
        std::function<std::string()> roomCode;
        std::function<bool(const std::string& name, DWORD& machine)> findAvatar;
        std::function<int()> staffCount;
    };
    FXRoomInfoBox(FXApp* app, const FXDialogSkin& skin, Links links);
    ~FXRoomInfoBox() override;

    void SetMode(int mode);
    // Centres, shows and fetches the profile (nothing when already shown).
    void show() override;

    int mode() const { return m_mode; }
    bool modified() const { return m_modified; }
    const std::vector<std::string>& visitorNames() const { return m_visitorNames; }
    FXLabel* titleLabel() const { return m_title; }
    FXTextField* nameField() const { return m_name; }
    FXText* introduction() const { return m_introduction; }
    FXTextField* passwordField() const { return m_password; }
    FXComboBox* combo(int id) const;
    FXLabel* visitorsLabel() const { return m_visitorsValue; }
    FXLabel* kindLabel() const { return m_kindValue; }

    // The typing rules, on a text as typed (the cursor goes to the returned place).
    static size_t LimitRoomName(std::string& text);
    static size_t LimitPassword(std::string& text);
    // false when the text was within its limits.
    static bool LimitIntroduction(std::string& text);
    // Where the text's last character starts (a double-byte character is one).
    static size_t LastCharacterStart(const std::string& text);

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdConfirm(FXObject*, FXSelector, void*);
    long onCmdCancel(FXObject*, FXSelector, void*);
    long onCmdApply(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onIgnored(FXObject*, FXSelector, void*);
    long onRoomNameEdited(FXObject*, FXSelector, void*);
    long onPasswordEdited(FXObject*, FXSelector, void*);
    long onIntroductionEdited(FXObject*, FXSelector, void*);
    long onCmdLimit(FXObject*, FXSelector, void*);
    long onCmdKind(FXObject*, FXSelector, void*);
    long onCmdSecondVisitor(FXObject*, FXSelector, void*);
    long onCmdPurge(FXObject*, FXSelector, void*);

protected:
    FXRoomInfoBox() = default;

private:
    void fetch();
    void save();
    void place(FXWindow* w, FXint x, FXint y, bool shown);

    Links m_links;
    FXLabel* m_title = nullptr;
    FXLabel* m_nameCaption = nullptr;
    FXTextField* m_name = nullptr;
    FXLabel* m_ownerCaption = nullptr;
    FXComboBox* m_owner = nullptr;
    FXLabel* m_introCaption = nullptr;
    FXText* m_introduction = nullptr;
    FXLabel* m_passwordCaption = nullptr;
    FXTextField* m_password = nullptr;
    FXLabel* m_limitCaption = nullptr;
    FXComboBox* m_limit = nullptr;
    FXLabel* m_kindCaption = nullptr;
    FXComboBox* m_kind = nullptr;
    FXComboBox* m_secondVisitor = nullptr;
    FXLabel* m_purgeCaption = nullptr;
    FXComboBox* m_purge = nullptr;
    FXLabel* m_visitorsCaption = nullptr;
    FXLabel* m_visitorsValue = nullptr;
    FXLabel* m_kindViewCaption = nullptr;
    FXLabel* m_kindValue = nullptr;
    FXButtonEx* m_confirm = nullptr;
    FXButtonEx* m_cancel = nullptr;
    FXButtonEx* m_apply = nullptr;
    FXButtonEx* m_close = nullptr;
    std::vector<std::string> m_visitorNames;
    int m_mode = kNone;
    bool m_modified = false;
    bool m_editing = false; // a typing rule is rewriting a field
};
