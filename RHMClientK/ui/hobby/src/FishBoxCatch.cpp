// Keeping the catch, offering it for sale when the inventory has no room, and the
// fishing-mode switch.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/AvatarActions.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "hobby/FXFishBox.h"
#include "hobby/FishBoxHost.h"
#include "objects/FishingItems.h"
#include "objects/PlaceEntry.h"
#include "tarvofox/FXButtonEx.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

// Text ids in pairs: the first of each takes a percentage as well, the second is used when the
// rate is 0 or less.
constexpr int kKeptGoldRate = 1044, kKeptGold = 1040;
constexpr int kSoldGoldRate = 1043, kSoldGold = 1039;
constexpr int kTitle = 35;
constexpr LONG kSoldSound = 64;
constexpr DWORD kKept = 0, kNoRoom = 13;

// Rounds to the nearest whole percent: 0.125 gives 12.5 + 0.5 = 13. The callers pass only rates
// above 0, which this way of rounding needs.
long long Percent(float r) { return static_cast<long long>(r * 100.0f + 0.5f); }

// Answer callback of the sale box. A target that is not an FXFishBox is ignored.
int SaleAnswer(FXObject* target, int answer, FXTarvoMessageBox* box)
{
    if (auto* panel = dynamic_cast<FXFishBox*>(target)) panel->SellCaughtFish(answer, box);
    return 1;
}

// Accepts null. Only the object goes away here; the callers then drop the rod's pointer to it, by
// ClearCatch or by setting hookedFish to null.
void Destroy(CYFishItemObject* fish)
{
    if (!fish) return;
    fish->Detach();
    delete fish;
}

// The low 16 bits of the item id are the fish kind the server calls take.
int FishIndex(const CYItemObject& fish) { return static_cast<int>(fish.id & 0xFFFF); }

} // namespace

void FXFishBox::KeptCatchLine(int gained, float rate)
{
    // No gain means no line, but the party refresh below still runs. Both links are optional and
    // tested before use.
    if (gained > 0 && m_host->Links().historyLine) {
        const std::string text = rate > 0 ? FormatUiStringOrValues(kKeptGoldRate, {gained, Percent(rate)})
                                          : FormatUiStringOrValues(kKeptGold, {gained});
        m_host->Links().historyLine(text);
    }
    if (m_host->Links().refreshParty) m_host->Links().refreshParty();
}

void FXFishBox::SoldCatchLine(int a, int b, float rate)
{
    // One of the two values above 0 is enough for a line. The order b, percentage, a has to match
    // the placeholders of the text, and b, a that of the shorter one.
    if ((b > 0 || a > 0) && m_host->Links().historyLine) {
        const std::string text = rate > 0 ? FormatUiStringOrValues(kSoldGoldRate, {b, Percent(rate), a})
                                          : FormatUiStringOrValues(kSoldGold, {b, a});
        m_host->Links().historyLine(text);
    }
    if (m_host->Links().refreshParty) m_host->Links().refreshParty();
}

// The offer names the price at the rod's resale rate (1 to 100), else the full price.
FXTarvoMessageBox* FXFishBox::OfferSale(CYItemObject* fish, int fullPrice, int ratePrice, FXuint style)
{
    // m_saleRate must be set before this call. A rate of 50 on a price of 301 gives 150.5, shown
    // as 150 because the fraction is cut. A rate outside 1 to 100 selects the text with the full
    // price alone.
    const LONG price = fish->GetTemplateValue();
    const LONG rate = m_saleRate;
    const std::string text =
        rate >= 1 && rate <= 100
            ? FormatUiStringOrValues(ratePrice,
                                     {static_cast<long long>(static_cast<double>(rate) * 0.01 * price), rate})
            : FormatUiStringOrValues(fullPrice, {price});
    const auto& icons = fish->AttachInfo().icons;
    FXIcon* picture = icons.empty() ? nullptr : icons.front();
    FXTarvoMessageBox* box =
        ShowMessageBox(this, GetUiString(kTitle), text, SaleAnswer, style, 0, 0, 1, 1, picture ? 2 : 1, picture, 0);
    // SellCaughtFish finds the fish through userData[0]. It is filled in only after the box has
    // been made, so the answer has to arrive later than this call.
    if (box) {
        box->userData[0] = reinterpret_cast<std::uintptr_t>(fish);
        box->userData[1] = 0;
    }
    return box;
}

// Keeps the catch when fishing ends. Once the call has gone through, the rod is cleared whatever
// the result; a failed call leaves rod and fish untouched. onCmdContain differs in leaving the
// fish on the rod while the sale is offered.
void FXFishBox::PutCaughtFishIntoInventory()
{
    CYFishRodItemObject* rod = m_rod ? m_rod.get() : m_host->HandRod();
    if (!rod || !rod->hookedFish) return;
    CYFishItemObject* fish = rod->hookedFish;
    DWORD result = 0;
    int gained = 0;
    float rate = 0;
    if (!m_host->CallKeepCatch(FishIndex(*fish), fish->fishSize, rod->replyExtra, result, gained, rate)) {
        m_host->ShowErrorBox("PutCaughtFishIntoInventory rpc error..");
        return;
    }
    if (result == kKept) {
        Destroy(fish);
        rod->ClearCatch();
        g_inventoryApplied = false;
        KeptCatchLine(gained, rate);
    } else if (result == kNoRoom) {
        // The fish leaves the rod now; the box keeps a copy that OK may still sell.
        m_saleRate = rod->replyExtra;
        // The copy has to be made before the original is destroyed. MBOX_OK is also the sign by
        // which SellCaughtFish knows that the fish is a loose copy it must delete. The rate is
        // held in m_saleRate because the rod is cleared before the answer comes.
        if (CYItemObject* copy = CloneItemObject(*fish)) OfferSale(copy, kEndFullPrice, kEndRatePrice, MBOX_OK);
        Destroy(fish);
        rod->ClearCatch();
    } else {
        char line[64];
        std::snprintf(line, sizeof line, " PutCaughtFishIntoInventory result error = %d..\n", static_cast<int>(result));
        m_host->Trace(line);
    }
    // Needed for the branch of other results, which does not clear the rod itself.
    rod->ClearCatch();
}

long FXFishBox::onCmdContain(FXObject*, FXSelector, void*)
{
    // The throw button state is dropped even when there is no fish to keep.
    m_throwHeld = m_throwReleased = false;
    CYFishRodItemObject* rod = m_rod ? m_rod.get() : m_host->HandRod();
    if (!rod || !rod->hookedFish) return 1;
    CYFishItemObject* fish = rod->hookedFish;
    DWORD result = 0;
    int gained = 0;
    float rate = 0;
    if (!m_host->CallKeepCatch(FishIndex(*fish), fish->fishSize, rod->replyExtra, result, gained, rate)) {
        m_host->ShowErrorBox("PutCaughtFishIntoInventory rpc error..");
        return 1;
    }
    if (result == kKept) {
        Destroy(fish);
        // Cleared before KeptCatchLine, so that its callbacks cannot reach the destroyed fish
        // through the rod.
        rod->hookedFish = nullptr;
        KeptCatchLine(gained, rate);
        rod->ClearCatch();
        m_host->PrepareStep(rod);
    } else if (result == kNoRoom) {
        // Stored first, because OfferSale works out the price from it and SellCaughtFish sends it
        // later. The box gets the fish itself here, not a copy, and the rod goes on owning it.
        m_saleRate = rod->replyExtra;
        OfferSale(fish, kKeepFullPrice, kKeepRatePrice, MBOX_NEW_YES_NO);
    } else {
        char line[64];
        std::snprintf(line, sizeof line, " PutCaughtFishIntoInventory result error = %d..\n", static_cast<int>(result));
        m_host->Trace(line);
    }
    return 1;
}

// Handles the answer to either sale box. The box style decides who owns the fish: with MBOX_OK it
// is a copy to be deleted here, otherwise it belongs to the rod and is destroyed only after a
// successful sale.
void FXFishBox::SellCaughtFish(int answer, FXTarvoMessageBox* box)
{
    if (!box) return;
    auto* fish = reinterpret_cast<CYItemObject*>(box->userData[0]);
    const bool endOfFishing = box->GetStyle() == MBOX_OK;
    if (answer != FXTarvoMessageBox::ANSWER_FIRST || !fish) {
        // The copy of a fish that already left the rod is nobody's once its box is answered.
        if (endOfFishing) delete fish;
        box->userData[0] = 0;
        return;
    }
    // Cleared before the sale, so a second answer from the same box finds no fish and can neither
    // sell nor delete it again.
    box->userData[0] = 0;
    // A fish still on the rod is sold only while it is still there.
    CYFishRodItemObject* rod = endOfFishing ? nullptr : m_host->HandRod();
    // Compares addresses only. The fish may have been destroyed while the box was open, so it must
    // not be read before this test.
    if (!endOfFishing && (!rod || rod->hookedFish != fish)) return;
    // Paired with the call at the end. A return added in between would leave the waiting state on
    // and, for a copy, skip its delete.
    if (m_host->Links().setWaiting) m_host->Links().setWaiting(true);
    DWORD result = 0;
    int a = 0, b = 0;
    float rate = 0;
    const float length = dynamic_cast<CYFishItemObject*>(fish) ? static_cast<CYFishItemObject*>(fish)->fishSize : 0.0f;
    if (!m_host->CallSellCatch(FishIndex(*fish), length, m_saleRate, result, a, b, rate)) {
        m_host->ShowErrorBox("error FXFishBox::SellCaughtFish");
    } else if (result != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%d SellCaughtFish error", static_cast<int>(result));
        m_host->ShowErrorBox(text);
    } else {
        m_host->Trace("fish sold..\n");
        m_host->PlayUiSound(kSoldSound);
        SoldCatchLine(a, b, rate);
        // rod is null for a copy, so this is for a fish still on the rod: it goes only now that
        // the sale is confirmed, and the rod is made ready again. After an error the fish stays on
        // it.
        if (rod) {
            Destroy(rod->hookedFish);
            rod->ClearCatch();
            m_host->PrepareStep(rod);
        }
    }
    if (endOfFishing) delete fish;
    if (m_host->Links().setWaiting) m_host->Links().setWaiting(false);
}

long FXFishBox::onCmdSetFishingMode(FXObject*, FXSelector sel, void*)
{
    // The mode can be switched only in the ready action; in any other the command is swallowed
    // without a message.
    if (m_host->AvatarAction() != kFishReadyAction) return 1;
    const bool on = FXSELID(sel) == ID_MODE_ON;
    if (!m_host->CallSetFishingMode(on)) {
        m_host->ShowErrorBox("error FXFishBox::SetFishingMode");
        return 1;
    }
    // The flag and buttons change only after the call has succeeded, so the panel keeps its old
    // state on failure. The button shown is the one for the opposite switch: with the mode on,
    // m_modeOff is visible.
    m_fishingMode = on;
    FXButtonEx* shown = on ? m_modeOff : m_modeOn;
    FXButtonEx* hidden = on ? m_modeOn : m_modeOff;
    shown->enable();
    shown->show();
    hidden->disable();
    hidden->hide();
    return 1;
}
