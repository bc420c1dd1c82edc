// The social dialogs' host in the running client: the client connection, the avatars
// of the scene by their machines, the local private data, the client core's staff
// rank and special-dress flags, the hand phone, the chat history, the web pages and
// the game's clocks.
#pragma once

#include "social/FXCharacterEditDialog.h"
#include "items/ItemBoxServicesUi.h"
#include "social/SocialHost.h"

class CProgramSocialHost : public ISocialHost {
public:
    CRHMClient* Client() override;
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

// The editor's stage in the running client: nothing fills the slots, so no preview
// avatar is built and the stage draws nothing over the cleared frame.
class CProgramCharacterStage : public ICharacterStage {
public:
    void SetLightFactor(float) override {}
    void BeginStage() override {}
    bool MakePreview(int, int, int, const std::array<DWORD, 6>&, int) override { return false; }
    void ReleasePreview(int) override {}
    void SetPreviewSkin(int, int) override {}
    void SetPreviewBodySize(int, int) override {}
    void DrawPreview(int, float, float, float) override {}
    void EndStage() override {}
};

