// The jukebox's panel: the songs the furniture offers, a play and a stop button and a
// banner. The box is opened from the furniture (its replicated id first, then its
// songs); the same jukebox keeps the list (and the selection) it had.
#pragma once

#include <string>
#include <vector>

#include "objects/FurnitureHost.h"
#include "tarvofox/FXSkinDialog.h"

class FXButton;
class FXIcon;
class FXLabel;
class FXTableList;

class IAudioBoxHost {
public:
    virtual ~IAudioBoxHost() = default;
    // The song of that index becomes the room's music (the jukebox of that id plays it).
    virtual void PlaySong(DWORD jukebox, int index) = 0;
    // The room's own music again.
    virtual void StopSong(DWORD jukebox) = 0;
    // The banner's advertising link.
    virtual void OpenBanner(FXButton* banner, FXIcon* picture) = 0;
    // The banner's label colour from the main window's setting.
    virtual void SetLabelColorFromMainWindow(FXLabel* banner) = 0;
};

class FXAudioBox : public FXSkinDialog, public IFurnitureDialog {
    TFX_DECLARE(FXAudioBox)
public:
    enum { ID_TRACKS = 53, ID_PLAY = 54, ID_STOP = 55, ID_BANNER = 56 };
    static constexpr FXint kWidth = 231, kHeight = 172, kTitleHeight = 24;
    static constexpr int kIntroRows = 6;

    FXAudioBox(FXApp* app, IAudioBoxHost& host, const FXDialogSkin& skin);

    // The jukebox whose panel this is now (before its songs come).
    void SetFurnitureObject(DWORD objectId) override { m_objectId = objectId; }
    // The jukebox's songs: nothing when they are the listed jukebox's already.
    void SetTrackList(const std::vector<JukeboxTrack>& tracks);
    FXTableList* Tracks() const { return m_tracks; }
    DWORD ListedJukebox() const { return m_listed; }

    long onCmdSelect(FXObject*, FXSelector, void*);
    long onCmdPlay(FXObject*, FXSelector, void*);
    long onCmdStop(FXObject*, FXSelector, void*);
    long onCmdBanner(FXObject*, FXSelector, void*);

protected:
    FXAudioBox() = default;

private:
    IAudioBoxHost* m_host = nullptr;
    FXIcon* m_bannerImage = nullptr;
    FXButton* m_banner = nullptr;
    FXTableList* m_tracks = nullptr;
    DWORD m_objectId = 0;
    DWORD m_listed = 0;
    bool m_hasList = false;
};
