// The room environment box: the light level, colour saturation step, RGB tint,
// special effect and music of the place the user is in. The owner changes them here
// and sees them at once; they go to the server when the box is hidden (from the
// second hide on). The same box applies what room entry fetches and what the server
// announces to everybody else in the place.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "estate/EstateServices.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXIcon;
class FXSlider;

// What the environment changes outside the box: the picture and the world.
class IEnvironmentEffects {
public:
    virtual ~IEnvironmentEffects() = default;
    virtual void SetLightFactor(float factor) = 0;
    virtual void RebuildTerrainLight() = 0;
    virtual void SetSaturation(int red, int green, int blue, int greyMix) = 0;
    // The special effect: the background drawing's soft focus (a glow over the
    // background), on or off.
    virtual void SetSpecialEffect(bool on) = 0;
    virtual void InvalidateBackground() = 0;
    // The world's current place code (empty without a world) and its change.
    virtual std::string PlaceCode() = 0;
    virtual void SetPlaceCode(const std::string& code) = 0;
    virtual LONG WorldNumber() = 0;
    virtual LONG CurrentMusic() = 0;
    virtual void RestartMusic(LONG track) = 0;
};
// The world's and the renderer's own.
IEnvironmentEffects& WorldEnvironmentEffects();

// The picture's environment, one for the program: the tint components (-16 to 16),
// the saturation's grey mix (1, 10, 20 or 30), and whether the box has not been
// hidden yet. The special effect's flag is the background drawing's own.
struct EnvironmentValues {
    int red = 0, green = 0, blue = 0;
    int saturationValue = 1;
    BYTE firstHide = 1;
};
EnvironmentValues& ProgramEnvironment();

class FXEnvironmentInformationBox : public FXSkinDialog {
    TFX_DECLARE(FXEnvironmentInformationBox)
public:
    enum { ID_LIGHT = 53, ID_SATURATION = 54, ID_SPECIAL = 55, ID_RED = 56, ID_GREEN = 57, ID_BLUE = 58 };
    static constexpr int kLightLevels = 5, kSaturationSteps = 4;
    static constexpr LONG kSpecialOn = 3;
    static constexpr DWORD kLastOutdoorWorld = 9998;

    // effects: none for the world's own.
    FXEnvironmentInformationBox(FXApp* app, const FXDialogSkin& skin, IEnvironmentEffects* effects = nullptr);
    ~FXEnvironmentInformationBox() override;

    void show() override;
    // Sends the environment unless the box was never hidden before.
    void hide() override;

    // The place's environment from room entry (with the room's owner) or from the
    // server's announcement (owner null: the controls stay as they are).
    void SetEnvironment(const char* owner, LONG light, LONG saturation, LONG special, BYTE red, BYTE green, BYTE blue,
                        LONG ignored, DWORD music);
    // The controls work for the place's owner only.
    void EnableForOwner(const std::string& owner);
    void SendEnvironment();
    // The server's 20033: fetch the place's environment and apply it.
    void PortalEnvironmentChanged();
    // The jukebox's track for the next send.
    void SetMusic(DWORD track) { m_music = track; }
    // Shows the bar's environment button (true) or its map button (false).
    void SetOwnerBarHook(std::function<void(bool owner)> hook) { m_ownerBar = std::move(hook); }

    // The light factor of a level: (level x 145 / 4 + 100) / 255.
    static float LightFactor(int level);
    static int SaturationValue(int step) { return step * 29 / 3 + 1; }
    // A tint byte as a component: byte / 8 - 16 (255: 15).
    static int TintComponent(BYTE b) { return b / 8 - 16; }
    // A component as its byte; the top position 16 is kept as 255.
    static BYTE TintByte(int component);

    int lightLevel() const { return m_light; }
    int saturationStep() const { return m_saturation; }
    LONG specialState() const { return m_special; }
    DWORD music() const { return m_music; }
    FXButtonEx* button(int id) const;
    FXSlider* slider(int id) const;
    bool controlsEnabled() const;

    long onCmdLight(FXObject*, FXSelector, void*);
    long onCmdSaturation(FXObject*, FXSelector, void*);
    long onCmdSpecial(FXObject*, FXSelector, void*);
    long onCmdTint(FXObject*, FXSelector, void*);
    long onUpdate(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXEnvironmentInformationBox() = default;

private:
    void apply();
    void setLight(int level);
    void enableControls(bool on);
    void showSpecial();

    IEnvironmentEffects* m_effects = nullptr;
    DWORD m_music = 0;
    std::array<FXButtonEx*, 3> m_buttons{};
    int m_light = 0;
    int m_saturation = 0;
    LONG m_special = 0;
    std::array<FXSlider*, 3> m_sliders{};
    FXIcon* m_buttonHead = nullptr;
    FXIcon* m_rgb = nullptr;
    FXIcon* m_dot = nullptr;
    FXIcon* m_specialMark = nullptr;
    FXIcon* m_traffic = nullptr;
    std::function<void(bool)> m_ownerBar;
};
