// What the user's own fishing steps need of the game around them, as the main window
// provides it: the fish box's state (shown, page, fishing flag, bait, the throw
// button), the skill box's fishing state, the server's fishing calls over the client's
// connection, the world's cells and ground, the effect sounds, the error box and the
// trace line. The fish box panel itself joins here; until it does, its state is kept
// here and the jump key alone charges the rod.
#pragma once

#include <functional>

#include "objects/FishingSequence.h"

class CRHMClient;
class CYWorld;

class CFishBoxHost : public IFishingHost {
public:
    // null: the program's connection (g_client), looked up at each call.
    explicit CFishBoxHost(CRHMClient* client = nullptr) : m_client(client) {}

    // ---- the fish box ----
    void ShowFishBox(bool shown) override { m_shown = shown; }
    void SelectFishPage(int page) override { m_page = page; }
    void SetFishing(int flag) override { m_fishing = flag; }
    void ResetFishBox() override;
    void EnableBaitList(bool enabled) override { m_baitListEnabled = enabled; }
    bool ThrowButtonHeld() const override { return false; }
    LONG SelectedBait() const override { return m_bait; }
    // Keeps the hooked fish of the local character's rod: its kind, length and the
    // grade of its cast go to the server, which answers with the inventory's fish.
    void PutCaughtFishIntoInventory() override;
    // The same for a fish of the given kind, length and grade; false when the call
    // did not come back.
    bool KeepCatch(int fish, float length, LONG grade);
    // ---- the skill box ----
    LONG SkillFishingState() const override { return m_skillState; }
    void SetSkillFishingState(LONG state) override { m_skillState = state; }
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

    bool Shown() const { return m_shown; }
    int Page() const { return m_page; }
    int Fishing() const { return m_fishing; }
    bool BaitListEnabled() const { return m_baitListEnabled; }
    // The server's last answer to keeping a fish (0 kept, 13 not kept: the box
    // offers to sell it).
    DWORD LastKeepResult() const { return m_keepResult; }

private:
    CRHMClient* Client() const;
    CRHMClient* m_client = nullptr;
    bool m_shown = false;
    int m_page = 0;
    int m_fishing = 0;
    bool m_baitListEnabled = false;
    LONG m_bait = 0;
    LONG m_skillState = 0;
    DWORD m_keepResult = 0;
};
