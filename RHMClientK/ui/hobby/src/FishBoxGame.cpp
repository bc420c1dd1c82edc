// The fight's timing game: the line timer drains along the gauge while a fish is
// hooked; a pull inside the hit window around the centre mark pushes it back and
// tires the fish, a miss or an empty timer loses it, a tired fish is caught.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "hobby/FXFishBox.h"
#include "hobby/FishBoxHost.h"
#include "objects/FishingItems.h"
#include "objects/FishingSequence.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXIcon.h"

namespace {

// Share of the gauge on each side of the centre mark: 0.3 plus 0.0015 for each level. At level 20
// on a gauge of 150 pixels that is 0.33 * 150 = 49.5, cut to 49.
constexpr float kWindowBase = 0.3f;
constexpr float kWindowPerLevel = 0.0015f;
// Each hit narrows the window, cut to whole pixels: 50, 40, 32, 25.
constexpr float kWindowShrink = 0.8f;
constexpr float kWarnSeconds = 0.5f;
constexpr int kStaminaCells = 10;
constexpr int kStaminaCellHeight = 6;
// Ten cells of 6 pixels fill 134 to 194 exactly, so these four values must change together.
constexpr int kStaminaTop = 134;
constexpr int kStaminaBottom = 194;
constexpr int kSoundPullHit = 91;
// The drain divisor 1.5 - (k - 1) / 16 reaches 0 at k = 25: stronger fish count as 24.
constexpr int kStrongestDrain = 24;

int WindowFor(int level, int gauge)
{
    // Worked in extended precision from the single-precision constants.
    const long double share = static_cast<long double>(level) * kWindowPerLevel + kWindowBase;
    return static_cast<int>(share * gauge);
}

} // namespace

// Returns the panel to the state before a cast. Window, pull bonus and power reduction go back to
// their plain values, so ApplySkillFlags has to run after this to have an effect. Dropping m_rod
// makes the next SetFishing take the rod in hand.
void FXFishBox::Reset()
{
    m_staminaTenths = kStaminaCells;
    m_fishStamina = 0;
    m_hitWindow = WindowFor(m_host->LocalLevel(), m_gaugeLength);
    m_timerPosition = m_gaugeLength;
    m_warnFlash = false;
    m_warnTime = 0;
    m_throwHeld = m_throwReleased = m_pulling = false;
    m_fighting = false;
    m_rod = nullptr;
    m_pullBonus = 0;
    m_powerReduction = 0;
    SelectPage(0);
    m_host->Trace("fish box reset\n");
}

// Replaces the window outright, including any narrowing by earlier hits.
void FXFishBox::SetSkillRange(int level) { m_hitWindow = WindowFor(level, m_gaugeLength); }

void FXFishBox::SetFishing(bool on)
{
    m_fighting = on;
    if (!on) return;
    if (!m_rod) m_rod = m_host->HandRod();
    // Strength times length, cut to an integer: 4 * 30.5 = 122. onPull divides by the same product
    // to get the tenths left. Switching off leaves rod and stamina as they were.
    if (m_rod) m_fishStamina = static_cast<int>(static_cast<float>(m_rod->catchStrength) * m_rod->catchLength);
}

void FXFishBox::ApplySkillFlags(DWORD flags)
{
    if (flags & 0x10) SetPowerReduction(5);
    if (flags & 0x20) SetPullBonus(50);
    // The window is sized as if the level were 60 higher, up to 99: level 20 counts as 80, level
    // 50 as 99.
    if (flags & 0x40) SetSkillRange(std::min(m_host->LocalLevel() + 60, LONG{99}));
}

// Drawing also moves the game on: the timer drains here by dt, in seconds. A second call in the
// same frame would drain it twice.
void FXFishBox::StepAndDrawGauges(FXDCWindow& dc, float dt)
{
    if (m_warnFlash) {
        dc.drawIcon(m_gauge[kWarn], kGaugeOrigin, 115);
        m_warnTime += dt;
        if (m_warnTime > kWarnSeconds) {
            m_warnFlash = false;
            m_warnTime = 0;
        }
    }
    if (m_fighting) {
        const int power = m_rod ? static_cast<int>(m_rod->catchStrength) : 0;
        // The higher k, the faster the drain. At k = 9 the divisor is 1.0 and a full gauge lasts
        // about a second; at 2 it is 1.4375, and at 24 it is 0.0625, sixteen gauge lengths a
        // second. The reduction lowers k by its value.
        const int k = std::clamp(power - m_powerReduction, 2, kStrongestDrain);
        const float divisor = 1.5f - static_cast<float>(k - 1) * 0.0625f;
        m_timerPosition =
            static_cast<int>(static_cast<float>(m_timerPosition) - static_cast<float>(m_gaugeLength) / divisor * dt);
        // An expired timer ends like a missed pull. The flash block stands above, so the warning
        // is first drawn on the next call.
        if (m_timerPosition < 0) {
            m_timerPosition = 0;
            m_host->PlaySound(kSoundMiss);
            m_warnFlash = true;
            m_host->PullOutStep(-1);
        }
        // The icon's texture is drawn directly to stretch it over the window, twice m_hitWindow
        // wide around the mark.
        if (const FXIcon* range = m_gauge[kRange]; range && range->getTexture() >= 0 && dc.visible())
            fxDrawTable().draw2DSprite(kCentreMark - m_hitWindow, 115, 2 * m_hitWindow, range->getHeight(),
                                       range->getMode(), range->getTexture());
        dc.setForeground(0xff0000ff);
        dc.drawLine(kCentreMark, 114, kCentreMark, 124);
        // m_timerPosition counts from the start of the gauge, while kCentreMark is a panel
        // coordinate; hence the origin is added here and subtracted from the limits in onPull.
        dc.drawIcon(m_gauge[kTimer], m_timerPosition + kGaugeOrigin, 111);
    }
    // With 7 tenths left, full cells are at 134 to 170 and empty ones at 176, 182 and 188.
    for (int i = 0; i < m_staminaTenths; ++i)
        dc.drawIcon(m_gauge[kStaminaFull], 135, kStaminaTop + kStaminaCellHeight * i);
    if (m_staminaTenths < kStaminaCells)
        for (int y = kStaminaTop + kStaminaCellHeight * m_staminaTenths; y < kStaminaBottom; y += kStaminaCellHeight)
            dc.drawIcon(m_gauge[kStaminaEmpty], 135, y);
    dc.drawIcon(m_gauge[kFish], 130, 194);
}

long FXFishBox::onPull(FXObject*, FXSelector, void*)
{
    // One pull counts once: while m_pulling is set, further calls do nothing.
    if (m_pulling) return 1;
    m_pulling = true;
    if (!m_fighting) {
        m_host->PullOutStep(-1);
        return 1;
    }
    const int w = m_hitWindow;
    const int low = kCentreMark - kGaugeOrigin - w, high = w - kGaugeOrigin + kCentreMark;
    char line[96];
    std::snprintf(line, sizeof line, "%d <= %d <= %d ...\n", low, m_timerPosition, high);
    m_host->Trace(line);
    // Both limits belong to the window. A miss leaves the window and the fish's stamina unchanged.
    if (m_timerPosition < low || m_timerPosition > high) {
        m_host->PlaySound(kSoundMiss);
        m_warnFlash = true;
        m_host->PullOutStep(-1);
        return 1;
    }
    // Narrowed only after the test above, so this hit is judged by the old width and the next by
    // the new one.
    m_hitWindow = static_cast<int>(static_cast<float>(m_hitWindow) * kWindowShrink);
    m_host->PlaySound(kSoundPullHit);
    const int lv = static_cast<int>(std::clamp(m_host->LocalLevel(), LONG{0}, LONG{10}));
    const int d = std::abs(m_timerPosition - kCentreMark);
    // A gauge under 2 pixels has no half to measure against: every hit counts fully.
    const int half = m_gaugeLength >> 1;
    // q runs from 10 at d = 0 down to 1 at d = half. It feeds both the push-back and, five times
    // over, the loss of stamina.
    const float q = half > 0 ? 10.0f - (9.0f / static_cast<float>(half)) * static_cast<float>(d) : 10.0f;
    const int pullValue = m_rod ? static_cast<int>(m_rod->rodParams.first) : 0;
    // With pullValue 5, lv 10, q 8 and no bonus, the timer gains 5 + 20 + 8 = 33 pixels, never
    // going past the full gauge, and the fish loses 5 + 40 = 45.
    m_timerPosition = std::min(m_timerPosition + pullValue + 2 * lv + static_cast<int>(q) + m_pullBonus, m_gaugeLength);
    m_fishStamina =
        static_cast<int>(static_cast<float>(m_fishStamina) - (static_cast<float>(pullValue + m_pullBonus) + 5.0f * q));
    const float power = m_rod ? static_cast<float>(m_rod->catchStrength) * m_rod->catchLength : 0.0f;
    // Without a measure of the fish's strength there is nothing left to tire: caught.
    m_staminaTenths = power > 0 ? static_cast<int>(10.0f * static_cast<float>(m_fishStamina) / power) : 0;
    // The tenths are cut, so the fish is caught as soon as less than a tenth remains: 12 of 122
    // gives 0. The rod's fishId goes with the step, where a loss passes -1.
    if (m_staminaTenths <= 0) {
        m_staminaTenths = 0;
        m_host->PullOutStep(m_rod ? m_rod->fishId : -1);
    }
    std::snprintf(line, sizeof line, "fish stamina %d, %f, power %d....\n", m_fishStamina, static_cast<double>(power),
                  m_rod ? static_cast<int>(m_rod->catchStrength) : 0);
    m_host->Trace(line);
    return 1;
}
