/*
 * Places shop goods in tabs, picks their mark and body text, and orders the rows. The mark comes
 * from the first letter of a good's code, the tab from that letter and the dress fields. SortGoods
 * goes one of two ways: group keys rank by dress slot through a fixed table, the other keys sort
 * from the largest value down.
 */
#include "items/ShopGoods.h"

#include <algorithm>
#include <array>

#include "app/Strings.h"
#include "objects/ItemObject.h"
#include "widgets/FXYItemList.h"

namespace {

const CYDressItemObject* Dress(const CYItemObject& good)
{
    return good.IsKindOf(CLASS_DRESS) ? static_cast<const CYDressItemObject*>(&good) : nullptr;
}

// The order of the dress slots for each group key; goods that are no dress follow.
constexpr std::array<std::array<int, 12>, 5> kGroupOrders = {{
    {3, 6, 4, 11, 0, 1, 5, 2, 7, 8, 9, 10},
    {4, 3, 6, 11, 0, 1, 5, 2, 7, 8, 9, 10},
    {11, 3, 6, 4, 0, 1, 5, 2, 7, 8, 9, 10},
    {0, 1, 5, 3, 6, 4, 11, 2, 7, 8, 9, 10},
    {2, 3, 6, 4, 11, 0, 1, 5, 7, 8, 9, 10},
}};

int GroupRank(const CYItemObject& good, const std::array<int, 12>& order)
{
    const CYDressItemObject* d = Dress(good);
    // 12 is one past the last place, so goods that are no dress or have an unlisted slot come
    // last. Slot 11 ranks 3 in the first order and 0 in the third.
    if (!d) return 12;
    const auto it = std::find(order.begin(), order.end(), static_cast<int>(d->slot));
    return it == order.end() ? 12 : static_cast<int>(it - order.begin());
}

// Equal keys come out in reverse order of arrival, since a new good moves past its equals: keys
// 5a, 7, 5b become 7, 5b, 5a.
template <typename Key>
void InsertionSortDescending(std::vector<CYItemObject*>& goods, Key key)
{
    std::vector<CYItemObject*> sorted;
    sorted.reserve(goods.size());
    for (CYItemObject* good : goods) {
        size_t at = sorted.size();
        while (at > 0 && !(key(*good) < key(*sorted[at - 1]))) --at;
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), good);
    }
    goods.swap(sorted);
}

} // namespace

int ShopTabOf(const CYItemObject& good, const std::string& code)
{
    const CYDressItemObject* d = Dress(good);
    // The order decides: a set id wins over the code, and the code over the slot. A dress in slot
    // 8 without a set goes to tab 3 with code "N1", but to tab 1 with "G1" or no code.
    if (d && d->setId != 0) return 2;
    if (!code.empty() && code[0] != 'G' && code[0] != 'g') return 3;
    return d && d->slot >= 7 && d->slot <= 10 ? 1 : 0;
}

FXuint ShopMarkOf(const std::string& code)
{
    if (code.empty()) return 0;
    switch (code[0]) {
    case 'N':
    case 'n': return ITEM_MARK_NEW;
    case 'L':
    case 'l': return ITEM_MARK_LIMIT;
    case 'S':
    case 's': return ITEM_MARK_SALE;
    default: return 0;
    }
}

int BodyKindTextOf(const CYItemObject& good)
{
    if (!Dress(good)) return 153;
    // The id ranges match those in FXMenuBox's purchase checks and go before the gender field.
    if (good.id >= 393961 && good.id <= 393964) return 156;
    if (good.id >= 393929 && good.id <= 393932) return 155;
    return good.AttachInfo().gender == 0 ? 156 : 155;
}

void SortGoods(std::vector<CYItemObject*>& goods, ShopSortKey key)
{
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(ShopSortKey::Group0)) {
        // Group keys must be the last values of ShopSortKey, one for each row of the table,
        // because the index isn't checked. The stable sort keeps the former order inside a slot.
        const auto& order = kGroupOrders[static_cast<size_t>(k - static_cast<int>(ShopSortKey::Group0))];
        std::stable_sort(goods.begin(), goods.end(), [&](const CYItemObject* a, const CYItemObject* b) {
            return GroupRank(*a, order) < GroupRank(*b, order);
        });
        return;
    }
    if (goods.size() < 2) return;
    switch (key) {
    case ShopSortKey::Name:
        InsertionSortDescending(goods, [](const CYItemObject& g) { return std::string(g.name.c_str()); });
        break;
    case ShopSortKey::BodyKind:
        InsertionSortDescending(goods,
                                [](const CYItemObject& g) { return std::string(GetUiString(BodyKindTextOf(g))); });
        break;
    case ShopSortKey::Price:
        InsertionSortDescending(goods, [](const CYItemObject& g) { return g.GetTemplateValue(); });
        break;
    case ShopSortKey::Durability:
        InsertionSortDescending(goods, [](const CYItemObject& g) { return g.durability; });
        break;
    default: InsertionSortDescending(goods, [](const CYItemObject& g) { return g.requiredLevel; }); break;
    }
}
