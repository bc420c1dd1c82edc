// The shop menu's goods: their tabs and marks from the shop code, the body-kind text
// and every sort key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/ShopGoods.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "widgets/FXYItemList.h"

namespace {

using Words = std::vector<std::string>;

// Owns the goods a test makes and hands out raw pointers to them. The vector may grow freely,
// since that moves only the owning pointers, not the objects; the raw pointers stay good as long
// as this struct lives, so it must outlive each list built from it.
struct Goods {
    std::vector<std::unique_ptr<CYItemObject>> owned;
    CYItemObject* Plain(const char* name, LONG price = 0, float days = 0, LONG level = 0)
    {
        auto g = std::make_unique<CYItemObject>(name);
        // The id is numbered from the count of goods made so far, before this one is added: the
        // first gets 1, the second 2. Dresses draw on the same count.
        g->id = MakeItemId(CLASS_ITEM, static_cast<LONG>(owned.size()) + 1);
        g->price = price;
        g->durability = days;
        g->requiredLevel = level;
        owned.push_back(std::move(g));
        return owned.back().get();
    }
    CYDressItemObject* Dress(const char* name, LONG slot, LONG setId = 0, LONG gender = 1, LONG id = 0)
    {
        ItemAttachRecord a;
        a.gender = gender;
        auto d = std::make_unique<CYDressItemObject>(name, slot, 0, 0, &a);
        // An id of zero asks for a numbered one; a test passes its own where the result hangs on
        // the exact id.
        d->id = id ? id : MakeItemId(CLASS_DRESS, static_cast<LONG>(owned.size()) + 1);
        d->setId = setId;
        // Kept before the move, because the owning vector knows the good only by its base type and
        // the caller gets a dress.
        auto* raw = d.get();
        owned.push_back(std::move(d));
        return raw;
    }
};

Words Names(const std::vector<CYItemObject*>& goods)
{
    Words out;
    for (const CYItemObject* g : goods) out.push_back(g->name.c_str());
    return out;
}

TEST(ShopGoods, TabsAndMarksFromTheShopCode)
{
    Goods g;
    CYItemObject* lamp = g.Plain("lamp");
    CYItemObject* shoes = g.Dress("shoes", 8);
    CYItemObject* shirt = g.Dress("shirt", 3);
    CYItemObject* piece = g.Dress("piece", 8, 0x60100);
    // The cases pin which rule wins. With code G, in either case, or with none, the good decides:
    // the slot 8 shoes go to tab 1, the slot 3 shirt and the lamp to tab 0. Other codes lead to
    // tab 3, even the unknown X, which carries no mark. A set id outranks both: the piece stays in
    // tab 2 under N, though its mark is still the new one.
    const struct {
        CYItemObject* good;
        const char* code;
        int tab;
        FXuint mark;
    } cases[] = {
        {lamp, "G", 0, 0},
        {lamp, "g", 0, 0},
        {lamp, "", 0, 0},
        {shoes, "G", 1, 0},
        {shirt, "", 0, 0},
        {lamp, "N", 3, ITEM_MARK_NEW},
        {shoes, "l", 3, ITEM_MARK_LIMIT},
        {lamp, "S", 3, ITEM_MARK_SALE},
        {lamp, "X", 3, 0},
        {piece, "N", 2, ITEM_MARK_NEW},
        {piece, "G", 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShopTabOf(*c.good, c.code), c.tab) << c.good->name.c_str() << " " << c.code;
        EXPECT_EQ(ShopMarkOf(c.code), c.mark) << c.code;
    }
}

TEST(ShopGoods, BodyKindTexts)
{
    Goods g;
    EXPECT_EQ(BodyKindTextOf(*g.Plain("lamp")), 153);
    EXPECT_EQ(BodyKindTextOf(*g.Dress("skirt", 3, 0, 0)), 156);
    EXPECT_EQ(BodyKindTextOf(*g.Dress("coat", 3, 0, 1)), 155);
    EXPECT_EQ(BodyKindTextOf(*g.Dress("any", 3, 0, 2)), 155);
    // Certain ids override the gender: 393961 and 393964 read 156 despite gender 1, and 393929 and
    // 393932 read 155 despite gender 0. The next id, 393933, follows its gender again.
    EXPECT_EQ(BodyKindTextOf(*g.Dress("veil", 3, 0, 1, 393961)), 156);
    EXPECT_EQ(BodyKindTextOf(*g.Dress("veil", 3, 0, 1, 393964)), 156);
    EXPECT_EQ(BodyKindTextOf(*g.Dress("tux", 3, 0, 0, 393929)), 155);
    EXPECT_EQ(BodyKindTextOf(*g.Dress("tux", 3, 0, 0, 393932)), 155);
    EXPECT_EQ(BodyKindTextOf(*g.Dress("other", 3, 0, 0, 393933)), 156);
}

TEST(ShopGoods, ValueKeysSortDescendingAndEqualKeysSwapEachTime)
{
    Goods g;
    std::vector<CYItemObject*> goods = {g.Plain("Apple", 10, 3, 5), g.Plain("Zebra", 30, 1, 2),
                                        g.Plain("Mango", 10, 2, 9), g.Plain("apple", 20, 4, 1)};
    SortGoods(goods, ShopSortKey::Name);
    EXPECT_EQ(Names(goods), (Words{"apple", "Zebra", "Mango", "Apple"})) << "byte-wise: lower case after upper";
    // The list is sorted in place, so each result depends on the sort before. The name sort left
    // Mango ahead of Apple; both cost 10, so this sort turns them round and the next turns them
    // back.
    SortGoods(goods, ShopSortKey::Price);
    EXPECT_EQ(Names(goods), (Words{"Zebra", "apple", "Apple", "Mango"}));
    SortGoods(goods, ShopSortKey::Price);
    EXPECT_EQ(Names(goods), (Words{"Zebra", "apple", "Mango", "Apple"})) << "equal prices swap at each sort";
    SortGoods(goods, ShopSortKey::Durability);
    EXPECT_EQ(Names(goods), (Words{"apple", "Apple", "Mango", "Zebra"}));
    SortGoods(goods, ShopSortKey::Level);
    EXPECT_EQ(Names(goods), (Words{"Mango", "Apple", "Zebra", "apple"}));
    std::vector<CYItemObject*> one = {goods[0]};
    SortGoods(one, ShopSortKey::Name);
    EXPECT_EQ(one.size(), 1u);
}

TEST(ShopGoods, GroupKeysFollowTheirSlotOrders)
{
    Goods g;
    std::vector<CYItemObject*> goods;
    for (LONG slot : {10, 2, 0, 11, 4, 6, 3}) goods.push_back(g.Dress(("s" + std::to_string(slot)).c_str(), slot));
    // The lamp starts among the dresses, so its last place in each order comes from the sort.
    goods.insert(goods.begin() + 2, g.Plain("lamp"));
    goods.push_back(g.Dress("s3b", 3));
    // Each later group brings one slot to the front (4, 11, 0, 2) and leaves the others in the
    // first group's order. Unlike with the value keys, equal slots keep their order: s3 stays
    // ahead of s3b through all five sorts, each of which starts from the previous result.
    const struct {
        ShopSortKey key;
        Words order;
    } cases[] = {
        {ShopSortKey::Group0, {"s3", "s3b", "s6", "s4", "s11", "s0", "s2", "s10", "lamp"}},
        {ShopSortKey::Group1, {"s4", "s3", "s3b", "s6", "s11", "s0", "s2", "s10", "lamp"}},
        {ShopSortKey::Group2, {"s11", "s3", "s3b", "s6", "s4", "s0", "s2", "s10", "lamp"}},
        {ShopSortKey::Group3, {"s0", "s3", "s3b", "s6", "s4", "s11", "s2", "s10", "lamp"}},
        {ShopSortKey::Group4, {"s2", "s3", "s3b", "s6", "s4", "s11", "s0", "s10", "lamp"}},
    };
    for (const auto& c : cases) {
        SortGoods(goods, c.key);
        EXPECT_EQ(Names(goods), c.order) << static_cast<int>(c.key);
    }
}

} // namespace
