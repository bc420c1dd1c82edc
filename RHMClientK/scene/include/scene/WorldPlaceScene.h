// The world's part of the place scene: what the place entry asks of "the world"
// (switching it, the entry portal and start point, title, season, weather, music,
// the view-started flag, the avatar's place at the entry) answered by the scene
// object in the game context. The running client's adapter derives from it and
// answers the rest (character, main window, server).
#pragma once

#include "objects/PlaceScene.h"

class CYWorld;

class WorldPlaceScene : public IPlaceScene {
public:
    bool HasWorld() const override;
    LONG WorldNumber() const override;
    LONG WorldCode() const override;
    // The place code is the code's decimal digits (0 when it has none).
    void ChangeWorld(DWORD world, const char* code) override;
    void SetEntryPortal(LONG portal) override;
    void SetStartPosition(const Vec3& p, float azimuth) override;
    void SetTitle(const char* text) override;
    void SetPlaceName(const char* text) override;
    void SetSeasonOption(int season) override;
    void SetWeather(int flags) override;
    bool ViewStarted() const override;
    void SetViewStarted(bool started) override;
    // -1: the place's own choice.
    void PlayMusic(int track) override;
    void StopMusic() override;
    void InvalidateBackground() override;
    void PlaceLocalCharacterAtEntry() override;

protected:
    static CYWorld* World();
};
