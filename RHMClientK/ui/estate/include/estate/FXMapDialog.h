// The world map window: the current town's map picture, "<zone> / <town>" as its
// title, and an arrow at the local avatar's place pointing the way it faces.
#pragma once

#include <array>
#include <cstdint>

#include "app/PortalList.h"
#include "tarvofox/FXSkinDialog.h"

// What the map shows, from the world and the local avatar.
class IWorldMapSource {
public:
    virtual ~IWorldMapSource() = default;
    virtual int64_t WorldCode() = 0;
    // 0-4 for the five towns.
    virtual int WorldNumber() = 0;
    // The avatar's x, its second ground coordinate and its facing angle (radians);
    // false without a local avatar.
    virtual bool AvatarPlace(float& x, float& ground, float& facing) = 0;
    // The list the shell read at start-up.
    virtual const PortalList& Portals() = 0;
    // The application window's rectangle (left, top, right, bottom).
    virtual void AppWindow(FXint& left, FXint& top, FXint& right, FXint& bottom) = 0;
};

class FXMapDialog : public FXSkinDialog {
    TFX_DECLARE(FXMapDialog)
public:
    static constexpr FXint kWidth = 266;
    static constexpr FXint kHeight = 289;
    static constexpr FXint kTitleBarHeight = 26;
    static constexpr FXColor kTitleColour = 0xffc6dbde;
    static constexpr FXColor kArrowColour = 0xffff00ff;
    static constexpr int kMapCount = 5;

    // maps: the pictures "tarvomap0" to "tarvomap4", one per town (not owned).
    FXMapDialog(FXApp* app, const FXDialogSkin& skin, IWorldMapSource* source,
                const std::array<FXIcon*, kMapCount>& maps);
    // The same with its own pictures: the interface pictures "tarvomap0" to "tarvomap4".
    FXMapDialog(FXApp* app, const FXDialogSkin& skin, IWorldMapSource* source);
    const std::array<FXIcon*, kMapCount>& maps() const { return m_maps; }

    // Sets the title, then places the dialog: at (-268, 0) the first time, then
    // centred in the application window, showing and raising it after each placement.
    void show() override;

    long onPaint(FXObject*, FXSelector, void*);
    long onClicked(FXObject*, FXSelector, void*);

protected:
    FXMapDialog() = default;

    IWorldMapSource* m_source = nullptr;
    std::array<FXIcon*, kMapCount> m_maps{};
};
