// The fishing panel: open while the user's avatar fishes. It lists the baits the held
// rod takes, shows one action button for the fishing step (throw, pull, keep), runs
// the fight's timing game (the line timer, the hit window, the fish's stamina), keeps
// or sells the catch and switches the fishing mode. The avatar's fishing steps drive
// it through its host (IFishBoxHost); its buttons and the fishing hot keys drive the
// steps back.
#pragma once

#include <array>
#include <string>

#include "objects/SceneObjectRef.h"
#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class IFishBoxHost;
class CYFishRodItemObject;
class CYItemObject;
class FXButton;
class FXButtonEx;
class FXDCWindow;
class FXIcon;
class FXTarvoMessageBox;
class FXYItemList;

class FXFishBox : public FXSkinDialog {
    TFX_DECLARE(FXFishBox)
public:
    enum {
        ID_BAIT_LIST = 53,
        ID_THROW = 54,
        ID_PULL = 55,
        ID_KEEP = 56,
        ID_BANNER = 57,
        ID_LOG = 58,
        ID_MODE_OFF = 59,
        ID_MODE_ON = 60,
    };
    enum Gauge { kBackground, kRange, kWarn, kTimer, kStaminaFull, kStaminaEmpty, kFish, kGaugeImages };
    static constexpr FXint kWidth = 170;
    static constexpr FXint kHeight = 250;
    static constexpr FXint kTitleHeight = 25;
    static constexpr int kCentreMark = 84;
    static constexpr int kGaugeOrigin = 15;
    // Language strings of the sale offers: full price, price at a rate.
    static constexpr int kEndFullPrice = 473, kEndRatePrice = 1057;
    static constexpr int kKeepFullPrice = 55, kKeepRatePrice = 1053;

    FXFishBox(FXApp* app, IFishBoxHost& host, const FXDialogSkin& skin);
    ~FXFishBox() override;

    void show() override;
    void hide() override;

    // ---- the panel ----
    void SelectPage(int page);
    int CurrentPage() const { return m_page; }
    FXButtonEx* ActionButton(int page) const;
    FXYItemList* BaitList() const { return m_baitList; }
    FXButtonEx* ModeButton(bool on) const { return on ? m_modeOn : m_modeOff; }
    CYFishRodItemObject* Rod() const { return m_rod; }
    bool ThrowHeld() const { return m_throwHeld; }
    bool ThrowReleased() const { return m_throwReleased; }
    bool FishingMode() const { return m_fishingMode; }
    // The bait row the throw sends: the list's current row, 0 when out of range.
    LONG SelectedBait() const;

    // ---- the timing game ----
    void Reset();
    void SetSkillRange(int level);
    void SetPullBonus(int v) { m_pullBonus = v; }
    int GetPullBonus() const { return m_pullBonus; }
    void SetPowerReduction(int v) { m_powerReduction = v; }
    int GetPowerReduction() const { return m_powerReduction; }
    void SetFishing(bool on);
    // The fishing result notice's skill bits: 0x10 power reduction, 0x20 pull bonus,
    // 0x40 a wider hit window.
    void ApplySkillFlags(DWORD flags);
    int HitWindow() const { return m_hitWindow; }
    int StaminaTenths() const { return m_staminaTenths; }
    int FishStamina() const { return m_fishStamina; }
    int GaugeLength() const { return m_gaugeLength; }
    int TimerPosition() const { return m_timerPosition; }
    void SetTimerPosition(int p) { m_timerPosition = p; }
    bool Fighting() const { return m_fighting; }
    bool WarnFlash() const { return m_warnFlash; }
    // One painted frame of the game: the drain over dt seconds and the gauges.
    void StepAndDrawGauges(FXDCWindow& dc, float dt);

    // ---- the catch ----
    // The end of fishing keeps what is still on the rod (no room: an offer to sell it).
    void PutCaughtFishIntoInventory();
    // The answer of a sale offer (1 sells).
    void SellCaughtFish(int answer, FXTarvoMessageBox* box);

    long onPaint(FXObject*, FXSelector, void*);
    long onThrowDown(FXObject*, FXSelector, void*);
    long onThrowUp(FXObject*, FXSelector, void*);
    long onPull(FXObject*, FXSelector, void*);
    long onCmdStopPull(FXObject*, FXSelector, void*);
    long onCmdContain(FXObject*, FXSelector, void*);
    long onCmdSelectBait(FXObject*, FXSelector, void*);
    long onCmdShowLog(FXObject*, FXSelector, void*);
    long onCmdAdBanner(FXObject*, FXSelector, void*);
    long onCmdSetFishingMode(FXObject*, FXSelector, void*);

protected:
    FXFishBox() = default;

private:
    void FillBaitList();
    void PaintFrame(FXDCWindow& dc);
    int BaitKindsShown(const CYFishRodItemObject& rod) const;
    void KeptCatchLine(int gained, float rate);
    void SoldCatchLine(int a, int b, float rate);
    FXTarvoMessageBox* OfferSale(CYItemObject* fish, int fullPrice, int ratePrice, FXuint style);

    IFishBoxHost* m_host = nullptr;
    FXButton* m_banner = nullptr;
    FXYItemList* m_baitList = nullptr;
    std::array<FXButtonEx*, 3> m_actions{};
    int m_page = -1;
    std::array<FXIcon*, kGaugeImages> m_gauge{};
    int m_hitWindow = 0;
    int m_staminaTenths = 10;
    int m_fishStamina = 0;
    int m_gaugeLength = 0;
    int m_timerPosition = 0;
    int m_gaugeOrigin = kGaugeOrigin;
    bool m_warnFlash = false;
    float m_warnTime = 0;
    bool m_fighting = false;
    FXButtonEx* m_modeOff = nullptr;
    FXButtonEx* m_modeOn = nullptr;
    bool m_fishingMode = false;
    LONG m_saleRate = 0; // the resale rate of the fish a sale offer concerns
    int m_pullBonus = 0;
    int m_powerReduction = 0;
    bool m_throwHeld = false;
    bool m_throwReleased = false;
    bool m_pulling = false;
    ObjectRef<CYFishRodItemObject> m_rod;
};
