// The full-screen character editor: three slots, each a name and a preview avatar
// turning on a small stage, with the sex, the skin colour and a body-size slider; a
// save button stores the slot's name, an exit button offers to quit. Nothing in the
// game fills the slots yet, so it opens on an empty stage.
#pragma once

#include <array>
#include <string>

#include "social/SocialHost.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXSlider;
class FXTarvoMessageBox;
class FXTextField;

// What the stage draws with: the renderer and the preview avatars. The program's
// stage is the world's; tests record.
class ICharacterStage {
public:
    virtual ~ICharacterStage() = default;
    virtual void SetLightFactor(float factor) = 0;
    // The frame's time (seconds): the avatars animate on it.
    virtual void SetFrameTime(float seconds) = 0;
    // Projection, camera, clear and fog (on), ready for an avatar.
    virtual void BeginStage() = 0;
    // Builds the slot's preview avatar; false when it cannot be made.
    virtual bool MakePreview(int slot, int baseModel, int skin, const std::array<DWORD, 6>& dress, int bodySize) = 0;
    virtual void ReleasePreview(int slot) = 0;
    virtual void SetPreviewSkin(int slot, int skin) = 0;
    virtual void SetPreviewBodySize(int slot, int size) = 0;
    // Draws the slot's avatar at a place of the stage, turned by an angle (radians).
    virtual void DrawPreview(int slot, float x, float y, float angle) = 0;
    // Fog off, the frame finished and the projection restored.
    virtual void EndStage() = 0;
};

class FXCharacterEditDialog : public FXSkinDialog {
    TFX_DECLARE(FXCharacterEditDialog)
public:
    enum {
        ID_SEX_ANSWER = 53,
        ID_BODY_SIZE = 54,
        ID_SAVE = 55,
        ID_REVERT_NAME = 56,
        ID_RETURN = 57,
        ID_EXIT = 58,
        ID_MAN = 59,
        ID_WOMAN = 60,
        ID_WHITE = 61,
        ID_YELLOW = 62,
        ID_BLACK = 63,
        ID_SKIN_LAST = 64,
    };
    static constexpr int kSlots = 3;
    static constexpr size_t kNameCharacters = 12;

    struct Slot {
        bool filled = false;
        FXButtonEx* button = nullptr;
        std::string name;
        int baseModel = 0;
        int skin = 0;
        int bodySize = 3;
        float angle = 0;
    };

    FXCharacterEditDialog(FXApp* app, ISocialHost& host, ICharacterStage& stage);
    ~FXCharacterEditDialog() override;

    void Reset();
    void ReleasePreview();
    // dress: the item ids of the dress places 0, 1, 3, 4, 2 and 5, in this order.
    void SetSlot(int slot, FXButtonEx* button, const std::string& name, int baseModel,
                 const std::array<DWORD, 6>& dress, int skin, int bodySize);
    void SelectSlot(int slot);
    void SwitchSex(bool man);
    // One frame of the stage (the game loop runs it while the editor shows).
    void PaintStage(float nowSeconds);

    int CurrentSlot() const { return m_current; }
    const Slot& GetSlot(int slot) const { return m_slots[static_cast<size_t>(slot)]; }
    bool IsMan() const { return m_man != 0; }
    bool Turning() const { return m_turning != 0; }
    FXButtonEx* GetButton(FXuint id) const;
    FXSlider* BodySlider() const { return m_slider; }
    FXTextField* NameField() const { return m_name; }
    FXTarvoMessageBox* EmptyNameBox() const { return m_emptyNameBox; }
    FXTarvoMessageBox* SavedBox() const { return m_savedBox; }
    ICharacterStage& Stage() const { return *m_stage; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdSex(FXObject*, FXSelector, void*);
    long onSexConfirmAnswer(FXObject*, FXSelector, void*);
    long onCmdBodySize(FXObject*, FXSelector, void*);
    long onCmdSkin(FXObject*, FXSelector, void*);
    long onCmdSave(FXObject*, FXSelector, void*);
    long onSavedAnswer(FXObject*, FXSelector, void*);
    long onCmdRevertName(FXObject*, FXSelector, void*);
    long onCmdExit(FXObject*, FXSelector, void*);
    long onCmdReturn(FXObject*, FXSelector, void*) { return 1; }
    long onClickStage(FXObject*, FXSelector, void*);

protected:
    FXCharacterEditDialog() = default;

private:
    // The box shown; the editor waits for its answer.
    void runModal(FXTarvoMessageBox* box);
    void pressSkin(int skin);
    void pressSex(bool man);
    bool hasSlot() const
    {
        return m_current >= 0 && m_current < kSlots && m_slots[static_cast<size_t>(m_current)].filled;
    }
    static void setPressed(FXButtonEx* button, bool pressed);

    ISocialHost* m_host = nullptr;
    ICharacterStage* m_stage = nullptr;
    FXTarvoMessageBox* m_sexBox = nullptr;
    FXTarvoMessageBox* m_emptyNameBox = nullptr;
    FXTarvoMessageBox* m_savedBox = nullptr;
    std::array<FXuchar, kSlots> m_changed{};
    std::array<FXButtonEx*, 3> m_skins{};
    FXButtonEx* m_manButton = nullptr;
    FXButtonEx* m_womanButton = nullptr;
    FXuchar m_man = 1;
    FXTextField* m_name = nullptr;
    FXSlider* m_slider = nullptr;
    FXButtonEx* m_save = nullptr;
    FXButtonEx* m_exit = nullptr;
    std::array<Slot, kSlots> m_slots{};
    int m_current = -1;
    int m_lastDrawn = -1;
    FXuchar m_turning = 0;
    FXuchar m_selectionChanged = 0;
    float m_lastStep = -1;
};
