// The social dialogs' host in the running client: the client connection, the avatars
// of the scene by their machines, the local private data, the client core's staff
// rank and special-dress flags, the hand phone, the chat history, the web pages and
// the game's clocks.
#pragma once

#include "app/Maths.h"
#include "items/ItemBoxServicesUi.h"
#include "social/FXCharacterEditDialog.h"
#include "social/SocialHost.h"

class CYCharacter;

class CProgramSocialHost : public ISocialHost {
public:
    CRHMClient& Client() override;
    std::string UserName() override;
    bool LocalAvatar(SocialAvatar& avatar) override;
    bool FindAvatar(SSMACHINEID machine, SocialAvatar& avatar) override;
    bool OwnProfile(ProfileValues& values) override;
    int StaffRank() override;
    int SpecialDressCount() override;
    std::string FlowerName(int row) override;
    bool IsNotFriend() override;
    long RequestFriend() override;
    void HistoryLine(const std::string& text) override;
    void LaunchWebPanel(int page, const std::vector<std::string>& texts) override;
    void OpenUrl(const std::string& address) override;
    float TickSeconds() override;
    void PlaySound(int id) override;
    bool SelectedTarget(SocialAvatar& target, bool& avatar) override;
    void GameClock(int& year, int& month, int& day, int& hour, int& minute) override;
    int WorldNumber() override;
    std::string AreaName() override;
    std::string RoomCode() override;
    std::string ReportPage() override;
    int Random(int count) override;
    void ShowQuitDialog() override;
    void ShowTravelPage(const std::string& page) override;

    // A world object as an avatar of the scene; false for anything else.
    static bool AvatarOfObject(const void* object, SocialAvatar& avatar);
};

// The editor's stage in the running client: the preview avatars are made from the
// base avatars with their dress and skin, and drawn through the renderer over a
// cleared frame, seen from in front, the camera on the avatar of the current slot.
class CProgramCharacterStage : public ICharacterStage {
public:
    CProgramCharacterStage() = default;
    CProgramCharacterStage(const CProgramCharacterStage&) = delete;
    CProgramCharacterStage& operator=(const CProgramCharacterStage&) = delete;
    ~CProgramCharacterStage() override;

    void SetLightFactor(float factor) override;
    void SetFrameTime(float seconds) override;
    void BeginStage() override;
    bool MakePreview(int slot, int baseModel, int skin, const std::array<DWORD, 6>& dress, int bodySize) override;
    void ReleasePreview(int slot) override;
    void SetPreviewSkin(int slot, int skin) override;
    void SetPreviewBodySize(int slot, int size) override;
    void DrawPreview(int slot, float x, float y, float angle) override;
    void EndStage() override;

    // The slot's preview avatar; null when it has none.
    const CYCharacter* Preview(int slot) const;

private:
    static constexpr int kSlots = 3;
    std::array<CYCharacter*, kSlots> m_previews{};
    Matrix4x4 m_savedWorld = Matrix4x4::Identity();
    Matrix4x4 m_savedView = Matrix4x4::Identity();
};
