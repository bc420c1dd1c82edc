/*
 * Answers a caller's shop calls: it lists the goods of the place the caller is in and buys a good,
 * a set or flowers there. The place comes from the caller's id, and without a user name or a place
 * the answer is a refusal or an empty list. The state functions decide and record the purchase,
 * and a StateError from them gives the same refusal. After a successful purchase the caller's
 * inventory is synced.
 */
#include "gameserver/ShopCalls.h"

#include "ShopState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"

namespace gameserver {

namespace {

// T is deduced from the refused value alone, so what f returns is converted to it. Callers write
// int{kShopRefused} to make T an int whatever type the constant has. Exceptions other than
// StateError pass through.
template <typename T, typename F>
T ShopGuard(F&& f, T refused)
{
    try {
        return f();
    } catch (const StateError&) {
        return refused;
    }
}

} // namespace

void AnswerGetShopInfo(const InventoryCaller& c, DWORD& result, std::vector<CItemPriceRec>& items)
{
    constexpr DWORD kShopAnswered = 2, kNoShop = 0;
    items.clear();
    result = kNoShop;
    const std::string place = c.server.Places().PlaceOf(c.id);
    if (c.user.empty() || place.empty()) return;
    try {
        for (const ShopGood& g : ShopGoodsIn(c.server.State(), place)) {
            CItemPriceRec r;
            r.itemType = static_cast<LONG>(g.templateId);
            r.tag = CString(g.code);
            r.pieces = static_cast<LONG>(g.count);
            r.stored = static_cast<LONG>(g.price);
            r.durability = static_cast<float>(g.durability);
            items.push_back(r);
        }
    } catch (const StateError&) {
        // Goods added before the error are dropped, so the caller gets the full list or none, and
        // result stays kNoShop.
        items.clear();
    }
    if (!items.empty()) result = kShopAnswered;
}

void AnswerBuyItem(const InventoryCaller& c, DWORD templateId, int count, EOOBJECTID& item, int& result)
{
    item = EOOBJECTID::None;
    result = kShopRefused;
    // One good a call (the hair shop asks with a count of 0).
    if (c.user.empty() || count < 0 || count > 1) return;
    const std::string place = c.server.Places().PlaceOf(c.id);
    if (place.empty()) return;
    const Purchase p = ShopGuard([&] { return BuyGood(c.server.State(), c.user, place, templateId); }, Purchase{});
    result = p.result;
    if (p.result != kBought) return;
    // The item's number in the state becomes an object id by adding the base. On any other outcome
    // item stays None.
    item = MakeObjectId(kItemObjectIdBase + static_cast<DWORD>(p.item));
    c.server.Places().SyncInventory(c.user);
}

int AnswerBuySet(const InventoryCaller& c, DWORD setId)
{
    const std::string place = c.user.empty() ? std::string() : c.server.Places().PlaceOf(c.id);
    if (place.empty()) return kShopRefused;
    const int result = ShopGuard([&] { return BuySet(c.server.State(), c.user, place, setId); }, int{kShopRefused});
    if (result == kBought) c.server.Places().SyncInventory(c.user);
    return result;
}

DWORD AnswerBuyFlower(const InventoryCaller& c, LONG flower, int count)
{
    const std::string place = c.user.empty() ? std::string() : c.server.Places().PlaceOf(c.id);
    if (place.empty()) return kShopRefused;
    const int result =
        ShopGuard([&] { return BuyFlowers(c.server.State(), c.user, place, flower, count); }, int{kShopRefused});
    // Flowers have their own success code, so comparing with kBought, as the other purchases do,
    // would not be the right test here.
    if (result == kFlowersBought) c.server.Places().SyncInventory(c.user);
    return static_cast<DWORD>(result);
}

} // namespace gameserver
