// What the user's own fishing steps and the fishing panels need of the game around
// them. The panel (FXFishBox) and its log (FXFishLogBox) reach the avatar, the server,
// the sounds and the main window only through their host (IFishBoxHost), so tests put
// the recording one in its place. The program's host (CFishBoxHost), as the main
// window provides it, is both: the panel's host and the steps' (IFishingHost): the fish
// box's state (shown, page, fishing flag, bait, the throw button), the skill box's
// fishing state, the server's fishing calls over the client's connection, the world's
// cells and ground, the effect sounds, the error box and the trace line. With the fish
// box panel bound (SetBox) the steps drive the panel and the panel's buttons drive the
// steps; without one its state is kept here and the jump key alone charges the rod.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/FishingSequence.h"
#include "rpc/Records.h"

class CRHMClient;
class CYFishRodItemObject;
class CYWorld;
class FXFishBox;
class FXLabel;

// What the panel asks of the main window; an empty link does nothing.
struct FishBoxWindowLinks {
    std::function<void(const std::string&)> historyLine; // a chat history line of "!system"
    std::function<void()> showLog;
    std::function<void(bool)> setWaiting;
    std::function<void()> refreshParty;
    std::function<void(FXLabel*)> bannerColor; // the main window's banner label colour
    std::function<void(bool)> fishingSwitches; // the gesture picker's emote switch
};

class IFishBoxHost {
public:
    virtual ~IFishBoxHost() = default;
    virtual FishBoxWindowLinks& Links() = 0;
    // ---- the server ----
    // The keep call with its answer (result 0 kept, 13 no room; G and R).
    virtual bool CallKeepCatch(int fish, float length, LONG rate, DWORD& result, int& gained, float& r) = 0;
    // The sale of a caught fish (result 0 sold; A, B and R).
    virtual bool CallSellCatch(int fish, float length, LONG rate, DWORD& result, int& a, int& b, float& r) = 0;
    // One-way; false when it could not be sent.
    virtual bool CallSetFishingMode(bool on) = 0;
    // A catch ranking for the user (0 longest, 1 dearest, 2 most fishes); false when
    // the call did not come back.
    virtual bool CallFishRanking(int ranking, DWORD& result, std::vector<CFishCatch>& records) = 0;
    // ---- the user's avatar, as the panel meets it ----
    virtual bool HasAvatar() const = 0;
    virtual CYFishRodItemObject* HandRod() const = 0;
    virtual LONG AvatarAction() const = 0;
    virtual LONG LocalLevel() const = 0;
    // Fishing step 5 with a fish id, or -1: the fish got away.
    virtual void PullOutStep(LONG fish) = 0;
    virtual void PrepareStep(CYFishRodItemObject* rod) = 0;
    virtual void EndFishingStep() = 0;
    // ---- the rest of the program ----
    virtual void PlaySound(LONG id) = 0;
    virtual void PlayUiSound(LONG id) = 0;
    // The game clock's last frame interval in seconds.
    virtual float FrameSeconds() const = 0;
    virtual LONG LanguageIndex() const = 0;
    virtual void OpenLink(const char* address) = 0;
    virtual void ShowErrorBox(const char* text) = 0;
    virtual void Trace(const char* line) = 0;
};

class CFishBoxHost final : public IFishingHost, public IFishBoxHost {
public:
    explicit CFishBoxHost(CRHMClient& client) : m_client(client) {}

    // ---- the fish box ----
    void SetBox(FXFishBox* box) { m_box = box; }
    FXFishBox* Box() const { return m_box; }
    FishBoxWindowLinks& Links() override { return m_links; }
    void ShowFishBox(bool shown) override;
    void SelectFishPage(int page) override;
    void SetFishing(int flag) override;
    void Pull() override;
    void StopPull() override;
    void ContainCatch() override;
    void ResetFishBox() override;
    void EnableBaitList(bool enabled) override;
    bool ThrowButtonHeld() const override;
    LONG SelectedBait() const override;
    // Keeps the hooked fish of the local character's rod: its kind, length and the
    // grade of its cast go to the server, which answers with the inventory's fish.
    void PutCaughtFishIntoInventory() override;
    // The same for a fish of the given kind, length and grade; false when the call
    // did not come back.
    bool KeepCatch(int fish, float length, LONG grade);
    bool CallKeepCatch(int fish, float length, LONG rate, DWORD& result, int& gained, float& r) override;
    bool CallSellCatch(int fish, float length, LONG rate, DWORD& result, int& a, int& b, float& r) override;
    bool CallSetFishingMode(bool on) override;
    bool CallFishRanking(int ranking, DWORD& result, std::vector<CFishCatch>& records) override;
    // ---- the user's avatar, as the panel meets it ----
    bool HasAvatar() const override;
    CYFishRodItemObject* HandRod() const override;
    LONG AvatarAction() const override;
    void PullOutStep(LONG fish) override;
    void PrepareStep(CYFishRodItemObject* rod) override;
    void EndFishingStep() override;
    // ---- the rest of the program ----
    void PlayUiSound(LONG id) override;
    float FrameSeconds() const override;
    LONG LanguageIndex() const override;
    void OpenLink(const char* address) override;
    // ---- the skill box ----
    LONG SkillFishingState() const override { return m_skillState; }
    void SetSkillFishingState(LONG state) override { m_skillState = state; }
    // Off while the avatar fishes: the gestures that would end the fishing action.
    void SetFishingSwitches(bool on) override;
    // ---- the server ----
    void PrepareToFish() override;
    bool CastFishingRod(const Vec3& cell, SHORT bait, SHORT lastFish, FishingCastReply& reply) override;
    void UseSkill() override;
    void ShowErrorBox(const char* text) override;
    void Trace(const char* line) override;
    // ---- the world, sounds and the user ----
    bool WorldToCell(const Vec3& p, LONG& column, LONG& row) const override;
    float GroundHeight(float x, float y) const override;
    void PlaySound(LONG id) override;
    void PlayLoopingSound(LONG id) override;
    void StopSound(LONG id) override;
    LONG LocalLevel() const override;
    bool DebugMode() const override;
    // The game pass's clock when one is set, else the wall clock.
    DWORD Milliseconds() const override;
    // The splash joins the loaded world (none: it is deleted).
    void AddEffect(CYBaseObject* effect) override;

    bool Shown() const { return m_shown; }
    int Page() const { return m_page; }
    int Fishing() const { return m_fishing; }
    bool BaitListEnabled() const { return m_baitListEnabled; }
    // The server's last answer to keeping a fish (0 kept, 13 not kept: the box
    // offers to sell it).
    DWORD LastKeepResult() const { return m_keepResult; }

private:
    CRHMClient& m_client;
    FXFishBox* m_box = nullptr;
    FishBoxWindowLinks m_links;
    bool m_shown = false;
    int m_page = 0;
    int m_fishing = 0;
    bool m_baitListEnabled = false;
    LONG m_bait = 0;
    LONG m_skillState = 0;
    DWORD m_keepResult = 0;
};
