// The running client's item services: the server calls of CClientItemBoxGame, the
// user's own avatar (its dress slots, level, rod) and the main window's union and
// repair boxes, waiting flag and selection. Installed for the main window's item
// boxes while the game window lives.
#pragma once

#include <memory>
#include <vector>

#include "ItemBoxServices.h"
#include "objects/Character.h"
#include "objects/ItemObject.h"

class FXTarvoMainWindow;

class CProgramItemBoxGame : public CClientItemBoxGame {
public:
    using CClientItemBoxGame::CClientItemBoxGame;
    ~CProgramItemBoxGame() override;

    void PlayUiSound(int id) override;
    // The main window's interior dialog for the storage box's furniture.
    void OpenInterior(CYBaseObject* furniture) override;
    void PlaySoundScaled(int id, float volume) override;

    bool HasAvatar() override;
    LONG AvatarSex() override;
    DWORD AvatarLevel() override;
    CYItemObject* WornDress(int slot) override;
    void AttachDress(CYItemObject* item) override;
    CYItemObject* DetachDress(int slot) override;
    void ShowDefaultDress(int part) override;
    void ShowDressOnAvatar(CYItemObject* dress) override;
    void SyncWornItems() override;
    LONG CompletedDressSet() override;
    std::string AvatarName() override;
    std::string PartnerName() override;
    bool InMountedAction() override;
    bool HoldingFishRod() override;
    CYItemObject* HeldRod() override;
    // The avatar stops and takes a copy of the rod in its hand: the fishing steps own it.
    void StartFishing(CYItemObject* rod) override;
    // Closing the fishing panel ends fishing.
    void HideFishingBox() override;
    // Using a tarot card shows the main window's tarot deck when it is hidden.
    void ShowTarotDeck() override;

    bool Waiting() override;
    void SetWaiting(bool on) override;
    bool SelectedAvatar(AvatarRef& avatar) override;
    bool FindAvatar(DWORD machineId, AvatarRef& avatar) override;
    int UnionItemCount() override;
    void AddToUnion(CYItemObject* item) override;
    void AddToRepair(CYItemObject* item) override;
    void ShowUnionBox(bool repair, FXint x, FXint y) override;
    void HideItemWindows() override;
    int LanguageIndex() override;
    // The client's uniform flag of a dress part (2 to 5) is cleared when it is taken off.
    void ClearSpecialDressFlag(int part) override;
    // In water the avatar takes no rod in hand (unless riding or in its water dress).
    bool OnRodlessTerrain() override;
    bool IsNameMarked(const std::string& userId) override;
    // The main window's notice bar (kind 0).
    void ShowNotice(const std::string& text) override;
    void UpdateNameList() override;

    // ---- the shop's purchases ----
    // The cream goes onto the user's avatar; the game keeps it while it is worn.
    void AttachSkin(CYItemObject* cream) override;
    void RestartAvatarAction() override;
    void ShowFlowerBox() override;
    void ShowOwnProfile() override;
    // The shops' preview avatars: copies of the user's body, made from the loaded base
    // avatar and kept here until the shop lets them go.
    PreviewAvatar MakePreviewAvatar(const std::array<CYItemObject*, 12>& dress, CYItemObject* skin,
                                    const PreviewPose& pose) override;
    void ReleasePreviewAvatar(CYGraphicObject* avatar) override;

private:
    std::unique_ptr<CYItemObject> m_skin;
    std::vector<std::unique_ptr<CYCharacter>> m_previews;
};
