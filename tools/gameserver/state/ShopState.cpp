/*
 * Sells goods by place: single items, whole sets and flowers. FillShop loads the configured goods,
 * and each purchase looks them up through Goods, works out the price and checks the buyer. A
 * purchase runs in one transaction, so the checks, the payment and the delivery see the same
 * state. Refusals are reported as result codes and not as exceptions. Items are delivered as
 * inventory rows, while flowers raise a counter in the account's flower list.
 */
#include "ShopState.h"

#include <algorithm>

#include "CoreState.h"
#include "InventoryState.h"
#include "StateLists.h"
#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

const SchemaStep kShopSteps[] = {
    {"shop goods",
     "CREATE TABLE shop_goods(id INTEGER PRIMARY KEY, place TEXT NOT NULL, template INTEGER NOT NULL,"
     "  code TEXT NOT NULL DEFAULT '', count INTEGER NOT NULL DEFAULT 1, price INTEGER NOT NULL DEFAULT 0,"
     "  durability REAL NOT NULL DEFAULT 0, seed TEXT UNIQUE);",
     nullptr},
    {"shop goods' level, set and flower kind",
     "ALTER TABLE shop_goods ADD COLUMN level INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE shop_goods ADD COLUMN set_id INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE shop_goods ADD COLUMN flower INTEGER NOT NULL DEFAULT -1;",
     nullptr},
};

constexpr int kFlowerKinds = 4;
constexpr std::int64_t kMostFlowers = 9999;

// Counts item rows and not the units in them, so a stack takes one place. Money is kept in the
// same table but takes up no room.
int HeldCount(GameState& state, const std::string& account)
{
    Statement s = state.Prepare("SELECT count(*) FROM items WHERE owner = ? AND kind != 'Money'");
    return s.With(account).Step() ? static_cast<int>(s.Int(0)) : 0;
}

// Fetches the goods of a place whose given column equals key, oldest first. The column name
// becomes part of the SQL text because a name cannot be bound as a parameter, so where must be one
// of the fixed names the purchase functions pass.
std::vector<ShopGood> Goods(GameState& state, const std::string& place, const char* where, std::int64_t key)
{
    std::vector<ShopGood> out;
    Statement s = state.Prepare(std::string("SELECT template, code, count, price, durability, level, set_id, flower"
                                            " FROM shop_goods WHERE place = ? AND ") +
                                where + " = ? ORDER BY id");
    s.With(place, key);
    while (s.Step())
        out.push_back({static_cast<DWORD>(s.Int(0)), s.Text(1), s.Int(2), s.Int(3), s.Real(4), s.Int(5),
                       static_cast<DWORD>(s.Int(6)), s.Int(7)});
    return out;
}

// A good's price: the shop's own, else the template's.
std::int64_t PriceOfGood(GameState& state, const ShopGood& g)
{
    // A price of 0 or less means the shop sets none. With 0 here and 500 on the template the good
    // costs 500; a negative template price, or no template price at all, gives 0.
    if (g.price > 0) return g.price;
    const std::optional<PriceSeed> p = PriceOf(state, g.templateId);
    return p ? std::max<std::int64_t>(p->price, 0) : 0;
}

std::int64_t NewItem(GameState& state, const std::string& account, DWORD templateId)
{
    ItemRow row;
    row.owner = account;
    row.kind = ItemKindOfTemplate(templateId);
    row.templateId = templateId;
    row.count = 1;
    return AddItem(state, row);
}

void FillShop(GameState& state, const Options& config)
{
    // Runs over the whole list and does not restart for each place: lines for places A, B, A get
    // the seeds "A#0", "B#1" and "A#2". A line's position is therefore part of its identity
    // between runs.
    int n = 0;
    for (const ShopSeed& s : config.shopGoods) {
        // The n-th line of a place marks its good, so a restart adds nothing twice.
        const std::string seed = s.place + "#" + std::to_string(n++);
        state
            .Prepare("INSERT OR IGNORE INTO shop_goods(place, template, code, count, price, durability, seed)"
                     " VALUES(?, ?, ?, ?, ?, ?, ?)")
            .With(s.place, std::int64_t{s.templateId}, s.code, s.count, s.price, s.durability, seed)
            .Run();
        // Level, set and flower kind follow the configuration on every run, also for goods stored
        // earlier, while the columns of the insert above keep their first values.
        state.Prepare("UPDATE shop_goods SET level = ?, set_id = ?, flower = ? WHERE seed = ?")
            .With(s.level, std::int64_t{s.setId}, s.flower, seed)
            .Run();
    }
}

} // namespace

const StatePart& ShopsStatePart()
{
    static const StatePart part{"Shops", kShopSteps, &FillShop};
    return part;
}

std::vector<ShopGood> ShopGoodsIn(GameState& state, const std::string& place)
{
    return state.Read([&] {
        std::vector<ShopGood> out;
        // Only five columns are read, so level, set and flower kind keep their defaults in the
        // records returned. Purchases go through Goods, which reads them all.
        Statement s = state.Prepare(
            "SELECT template, code, count, price, durability FROM shop_goods WHERE place = ? ORDER BY id");
        s.With(place);
        while (s.Step()) out.push_back({static_cast<DWORD>(s.Int(0)), s.Text(1), s.Int(2), s.Int(3), s.Real(4)});
        return out;
    });
}

// The kind depends only on the upper 16 bits: 1900549 is 29 * 65536 + 5, so the shift gives 29 and
// the item is a "FoodItem". A class code without a case of its own counts as clothing.
std::string ItemKindOfTemplate(DWORD templateId)
{
    // The upper half of a template id is its class code.
    constexpr DWORD kFood = 29, kSkinCream = 84, kTarotCard = 85;
    switch (templateId >> 16) {
    case kFood: return "FoodItem";
    case kSkinCream: return "SkinCream";
    case kTarotCard: return "TaroCard";
    default: return "Clothing";
    }
}

// Checks in the order sold here, room, level, gold, and reports the first that fails. The default
// Purchase stands for a good this place does not sell. Nothing is written until all the checks
// have passed.
Purchase BuyGood(GameState& state, const std::string& account, const std::string& place, DWORD templateId)
{
    return state.Transaction([&] {
        const std::vector<ShopGood> goods = Goods(state, place, "template", templateId);
        if (goods.empty()) return Purchase{};
        // If the place lists a template more than once, the row with the lowest id decides level
        // and price.
        const ShopGood& g = goods.front();
        if (HeldCount(state, account) >= kInventoryCapacity) return Purchase{kShopNoRoom, 0};
        if (LevelOf(state, account) < g.level) return Purchase{kShopLevel, 0};
        const std::int64_t price = PriceOfGood(state, g);
        if (MoneyOf(state, account) < price) return Purchase{kShopTooLittleGold, 0};
        ChangeMoney(state, account, -price);
        return Purchase{kBought, NewItem(state, account, templateId)};
    });
}

int BuySet(GameState& state, const std::string& account, const std::string& place, DWORD setId)
{
    // Goods that belong to no set have set_id 0 by default, so 0 must not be looked up as a set.
    if (setId == 0) return kShopRefused;
    return state.Transaction([&] {
        const std::vector<ShopGood> pieces = Goods(state, place, "set_id", setId);
        if (pieces.empty()) return int{kShopRefused};
        // Room is needed for all the pieces at once; a set that fills the inventory exactly is
        // still accepted.
        if (HeldCount(state, account) + static_cast<int>(pieces.size()) > kInventoryCapacity) return int{kShopNoRoom};
        // The set asks for the highest level among its pieces and the sum of their prices: pieces
        // at levels 3 and 7 costing 100 and 250 need level 7 and 350 gold.
        std::int64_t level = 0, price = 0;
        for (const ShopGood& g : pieces) {
            level = std::max(level, g.level);
            price += PriceOfGood(state, g);
        }
        if (LevelOf(state, account) < level) return int{kShopLevel};
        if (MoneyOf(state, account) < price) return int{kShopTooLittleGold};
        ChangeMoney(state, account, -price);
        for (const ShopGood& g : pieces) NewItem(state, account, g.templateId);
        return int{kBought};
    });
}

int BuyFlowers(GameState& state, const std::string& account, const std::string& place, std::int64_t flower,
               std::int64_t count)
{
    // The upper limit also bounds the multiplication of price by count further down.
    if (count < 1 || count > kMostFlowers) return kShopRefused;
    return state.Transaction([&] {
        const std::vector<ShopGood> goods = Goods(state, place, "flower", flower);
        if (goods.empty()) return int{kShopRefused};
        const std::int64_t price = PriceOfGood(state, goods.front()) * count;
        if (MoneyOf(state, account) < price) return int{kFlowersTooLittleGold};
        ChangeMoney(state, account, -price);
        if (flower >= 0 && flower < kFlowerKinds) {
            Statement s = state.Prepare("SELECT flowers FROM accounts WHERE id = ?");
            if (!s.With(account).Step()) return int{kShopRefused};
            std::vector<LONG> counts = SplitNumbers<LONG>(s.Text(0));
            // A stored list that is shorter is filled up with zeros, so that the index below
            // exists; extra entries are dropped.
            counts.resize(kFlowerKinds, 0);
            LONG& n = counts[static_cast<size_t>(flower)];
            // The sum is made in 64 bits and capped before it is narrowed: 2147483640 plus 20
            // stays at 2147483647 and does not wrap round. n refers into counts, so the list saved
            // next holds the new value.
            n = static_cast<LONG>(std::min<std::int64_t>(std::int64_t{n} + count, 0x7FFFFFFF));
            state.Prepare("UPDATE accounts SET flowers = ? WHERE id = ?").With(JoinNumbers(counts), account).Run();
        }
        return int{kFlowersBought};
    });
}

} // namespace gameserver
