// The flower box: the user's four kinds of flowers with their counts, given one at a
// time to another avatar or put into a vase in the world (the give button aims at
// the object selected in the world; a flower button dragged onto the world aims at
// the object under the drop). The item loader asks it which slot a flower template
// fills.
#pragma once

#include <array>
#include <string>

#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXButtonEx;
class FXButtonExEnableDND;
class FXIcon;
class FXTarvoMessageBox;

// The world object a flower goes to, as the box needs it.
struct FlowerTarget {
    LONG type = 0;           // object kind: 30 a vase, 1 an avatar
    void* object = nullptr;  // the world object itself (a vase takes the flower)
    DWORD objectId = 0;      // the vase's replicated object id
    std::string userId;      // an avatar's user id
    std::string displayName; // an avatar's shown name
};

class IFlowerBoxHost {
public:
    virtual ~IFlowerBoxHost() = default;
    // The main window's selected world object; false when none is selected.
    virtual bool SelectedTarget(FlowerTarget& target) = 0;
    // False when the call did not come back.
    virtual bool CallMoveFlowerToVase(LONG kind, DWORD vase, DWORD& result) = 0;
    virtual bool CallSendFlowerToTarget(const std::string& user, LONG kind, DWORD& result) = 0;
    // A clone of the flower template of the slot goes into the vase object.
    virtual void PutFlowerIntoVase(void* vase, int slot) = 0;
    // The game's tick time in seconds.
    virtual float TickSeconds() const = 0;
    virtual void PlaySound(LONG id) = 0;
    virtual void ShowErrorBox(const std::string& text) = 0;
    // The name and the shown field of the flower template of a slot ("" and 0 without one).
    virtual void FlowerTemplate(int slot, std::string& name, LONG& field) = 0;
};

class FXFlowerBox : public FXSkinDialog {
    TFX_DECLARE(FXFlowerBox)
public:
    enum { ID_GIVE = 53, ID_CLOSE = 54, ID_CHANGED = 55, ID_FLOWER0 = 56, ID_FLOWER3 = 59 };
    static constexpr int kSlots = 4;
    static constexpr FXint kWidth = 139;
    static constexpr FXint kHeight = 201;
    static constexpr FXint kTitleHeight = 26;
    static constexpr FXint kFirstX = 661, kFirstY = 338;
    static constexpr float kGiveInterval = 0.5f;

    FXFlowerBox(FXApp* app, IFlowerBoxHost& host, const FXDialogSkin& skin);
    ~FXFlowerBox() override;

    // A flower number 0 to 6 fills the slot of the same index; any other number none (-1).
    static int KindOfFlower(int number);

    void show() override;
    void SetFlower(int slot, int count);
    int GetFlower(int slot) const;
    int SelectedSlot() const { return m_selected; }
    FXButtonEx* GiveButton() const { return m_give; }
    FXButtonExEnableDND* FlowerButton(int slot) const;
    // Gives a flower of the slot to the target (a vase or an avatar).
    void MoveFlowerToVase(const FlowerTarget* target, int slot);
    // The answer of a give's result box: the give button comes back.
    void EnableGive();

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdGive(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdSelectFlower(FXObject*, FXSelector, void*);
    long onChanged(FXObject*, FXSelector, void*) { return 1; }

protected:
    FXFlowerBox() = default;

private:
    void Notice(int text);

    IFlowerBoxHost* m_host = nullptr;
    std::array<int, kSlots> m_counts{};
    std::array<FXButtonExEnableDND*, kSlots> m_buttons{};
    std::array<FXIcon*, kSlots> m_normal{};
    std::array<FXIcon*, kSlots> m_disabled{};
    std::array<FXIcon*, kSlots> m_selectedImages{};
    int m_selected = -1;
    FlowerTarget m_target;
    FXButtonEx* m_give = nullptr;
    float m_lastSend = 0;
};
