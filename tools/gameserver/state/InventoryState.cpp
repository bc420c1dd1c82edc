/*
 * Handles what can be done with owned items and money: selling, giving, consuming, combining and
 * repairing. Each operation first looks the item up together with its owner, then checks the rules
 * from item_prices, and only then changes items, money or durability, all in one transaction.
 * Refusals come back as codes before anything is changed. An item without its own durability row
 * counts as unworn, with its full life taken from its template.
 */
#include "InventoryState.h"

#include <algorithm>
#include <cmath>

#include "CoreState.h"
#include "FishingState.h"
#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

const SchemaStep kInventorySteps[] = {
    {"item prices, item durability, union recipes",
     "CREATE TABLE item_prices(template INTEGER PRIMARY KEY, price INTEGER NOT NULL DEFAULT 0,"
     "  life_days INTEGER NOT NULL DEFAULT 0, unsellable INTEGER NOT NULL DEFAULT 0, bound INTEGER NOT NULL DEFAULT 0,"
     "  food_result INTEGER NOT NULL DEFAULT 0);"
     "CREATE TABLE item_life(item INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE, durability REAL NOT NULL);"
     "CREATE TABLE union_recipes(first INTEGER NOT NULL, second INTEGER NOT NULL, result INTEGER NOT NULL,"
     "  result_kind TEXT NOT NULL, PRIMARY KEY(first, second));",
     nullptr},
};

void FillInventory(GameState& state, const Options& config)
{
    // A stored price wins over the configuration, so changing a seed does not change a database
    // that already has the template.
    for (const PriceSeed& p : config.prices)
        state
            .Prepare("INSERT OR IGNORE INTO item_prices(template, price, life_days, unsellable, bound, food_result)"
                     " VALUES(?, ?, ?, ?, ?, ?)")
            .With(std::int64_t{p.templateId}, p.price, p.lifeDays, std::int64_t{p.unsellable}, std::int64_t{p.bound},
                  std::int64_t{p.foodResult})
            .Run();
    // The smaller template goes first, as UnionItems looks it up: a recipe of 7 and 3 is stored as
    // (3, 7). Seeds for (7, 3) and (3, 7) therefore share a key, and the first one is kept.
    for (const RecipeSeed& r : config.recipes)
        state.Prepare("INSERT OR IGNORE INTO union_recipes(first, second, result, result_kind) VALUES(?, ?, ?, ?)")
            .With(std::int64_t{std::min(r.first, r.second)}, std::int64_t{std::max(r.first, r.second)},
                  std::int64_t{r.result}, r.resultKind)
            .Run();
}

struct Held {
    std::int64_t id = 0;
    DWORD templateId = 0;
    // A slot of 0 or more means the item is worn; -1 means it is not.
    int slot = -1;
};

// The account's item of that row; nullopt when it holds none.
std::optional<Held> HeldItem(GameState& state, const std::string& account, std::int64_t item)
{
    Statement s = state.Prepare("SELECT template, slot FROM items WHERE id = ? AND owner = ?");
    if (!s.With(item, account).Step()) return std::nullopt;
    return Held{item, static_cast<DWORD>(s.Int(0)), static_cast<int>(s.Int(1))};
}

// Does not check the owner, so callers go through HeldItem first. The item's durability row goes
// with it by the cascade.
void DeleteItem(GameState& state, std::int64_t item)
{
    state.Prepare("DELETE FROM items WHERE id = ?").With(item).Run();
}

// The balance stops at 0: 50 with an amount of -80 becomes 0, and an account without a row starts
// at 0. A caller that must refuse a short balance has to compare it beforehand. The numbered
// parameters let one bound amount serve twice.
void AddMoney(GameState& state, const std::string& account, std::int64_t amount)
{
    state
        .Prepare("INSERT INTO money(account, amount) VALUES(?2, max(?1, 0))"
                 " ON CONFLICT(account) DO UPDATE SET amount = max(amount + ?1, 0)")
        .With(amount, account)
        .Run();
}

// Worn items count towards the total; rows of kind Money do not.
int ItemCount(GameState& state, const std::string& account)
{
    Statement s = state.Prepare("SELECT count(*) FROM items WHERE owner = ? AND kind != 'Money'");
    return s.With(account).Step() ? static_cast<int>(s.Int(0)) : 0;
}

// A template without a price row is not bound, so it can be given away, although SellItem refuses
// it.
bool IsBound(GameState& state, DWORD templateId)
{
    const std::optional<PriceSeed> p = PriceOf(state, templateId);
    return p && p->bound;
}

} // namespace

void ChangeMoney(GameState& state, const std::string& account, std::int64_t amount)
{
    AddMoney(state, account, amount);
}

const StatePart& InventoryStatePart()
{
    static const StatePart part{"Inventory", kInventorySteps, FillInventory};
    return part;
}

std::optional<PriceSeed> PriceOf(GameState& state, DWORD templateId)
{
    return state.Read([&]() -> std::optional<PriceSeed> {
        Statement s = state.Prepare(
            "SELECT price, life_days, unsellable, bound, food_result FROM item_prices WHERE template = ?");
        if (!s.With(std::int64_t{templateId}).Step()) return std::nullopt;
        // The values follow the order of the SELECT list, so the two must be changed together.
        return PriceSeed{templateId, s.Int(0), s.Int(1), s.Int(2) != 0, s.Int(3) != 0, static_cast<DWORD>(s.Int(4))};
    });
}

double DurabilityOf(GameState& state, std::int64_t item)
{
    return state.Read([&] {
        Statement own = state.Prepare("SELECT durability FROM item_life WHERE item = ?");
        // The item's own row wins. Without one the item is as new, so a life of 30 days gives 30 *
        // kDurabilityPerDay.
        if (own.With(item).Step()) return own.Real(0);
        Statement life = state.Prepare(
            "SELECT item_prices.life_days FROM items JOIN item_prices ON item_prices.template = items.template"
            " WHERE items.id = ?");
        if (life.With(item).Step() && life.Int(0) > 0) return static_cast<double>(life.Int(0)) * kDurabilityPerDay;
        // A negative result means the item does not wear; ResaleValue and RepairCost both test for
        // it.
        return -1.0;
    });
}

// Inserts or overwrites the item's row. The item must exist, or the foreign key makes this throw.
void SetDurability(GameState& state, std::int64_t item, double durability)
{
    state.Transaction([&] {
        state
            .Prepare(
                "INSERT INTO item_life(item, durability) VALUES(?1, ?2) ON CONFLICT(item) DO UPDATE SET durability = ?2")
            .With(item, durability)
            .Run();
    });
}

LONG LevelOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT level FROM accounts WHERE id = ?");
        return s.With(account).Step() ? static_cast<LONG>(s.Int(0)) : LONG{0};
    });
}

std::int64_t ResaleValue(const PriceSeed& price, double durability)
{
    // Single precision, as the client's inventory counts: the two agree to the coin.
    const auto full = static_cast<float>(price.price);
    // The whole price stands for items that do not wear and for durability above the full life.
    float value = full;
    if (durability >= 0) {
        const auto units = static_cast<float>(durability);
        const float lifeUnits = static_cast<float>(price.lifeDays) * static_cast<float>(kDurabilityPerDay);
        // A life of 0 days would divide by zero: such an item keeps its whole price.
        if (price.lifeDays > 0 && units <= lifeUnits) value = full * units / lifeUnits;
    }
    // A third of the value, rounded to the nearest coin. A price of 1000 at half its life is worth
    // 500, and 166.67 + 0.5 truncates to 167; at full life it pays 333.
    return static_cast<std::int64_t>(value * 0.33333334f + 0.5f);
}

int SellItem(GameState& state, const std::string& account, std::int64_t item)
{
    return state.Transaction([&] {
        const std::optional<Held> held = HeldItem(state, account, item);
        // The braces give each return the type int, since a lambda with a deduced return type
        // needs them all to agree.
        if (!held) return int{kRefused};
        if (held->slot >= 0) return int{kWornItem};
        const std::optional<PriceSeed> price = PriceOf(state, held->templateId);
        if (!price || price->unsellable || price->bound) return int{kUnsellable};
        // A caught fish is worth what its length makes of the list price.
        const std::optional<CaughtFish> fish = CaughtFishOf(state, item);
        // The value has to be worked out before DeleteItem, which takes the durability row away
        // with the item.
        const std::int64_t paid = fish ? CaughtFishValue(static_cast<LONG>(price->price), fish->length, fish->ratio)
                                       : ResaleValue(*price, DurabilityOf(state, item));
        DeleteItem(state, item);
        AddMoney(state, account, paid);
        return int{kSold};
    });
}

int GiveItem(GameState& state, const std::string& from, const std::string& to, std::int64_t item)
{
    return state.Transaction([&] {
        const std::optional<Held> held = HeldItem(state, from, item);
        if (!held || from == to || IsBound(state, held->templateId)) return int{kRefused};
        // Counting and moving share a transaction, so the target cannot fill up in between. A
        // target exactly at kInventoryCapacity is already full.
        if (ItemCount(state, to) >= kInventoryCapacity) return int{kTargetFull};
        // The row keeps its id, so its durability goes along to the new owner. A worn item may be
        // given and arrives taken off.
        state.Prepare("UPDATE items SET owner = ?, slot = -1, worn = 0, exist_in = 0 WHERE id = ?")
            .With(to, item)
            .Run();
        return int{kGiven};
    });
}

int GiveMoney(GameState& state, const std::string& from, const std::string& to, std::int64_t amount)
{
    // A negative amount would move money the other way.
    if (amount <= 0 || from == to) return kRefused;
    try {
        // Any StateError thrown here, a database error included, reaches the caller as kRefused.
        MoveMoney(state, from, to, amount);
    } catch (const StateError&) {
        return kRefused;
    }
    return kGiven;
}

int UseTonic(GameState& state, const std::string& account, std::int64_t item)
{
    return state.Transaction([&] {
        // The template holds the type in its high 16 bits: 29 * 65536 + 14 is 1900558. Anything
        // else is refused before it is used up.
        const std::optional<Held> held = HeldItem(state, account, item);
        // A tonic is a food item of sub-type 14.
        if (!held || held->templateId != ((DWORD{29} << 16) | 14)) return int{kRefused};
        DeleteItem(state, item);
        state.Prepare("UPDATE accounts SET level = level + 1 WHERE id = ?").With(account).Run();
        return int{kTonicUsed};
    });
}

DWORD UseFood(GameState& state, const std::string& account, std::int64_t item)
{
    return state.Transaction([&] {
        const std::optional<Held> held = HeldItem(state, account, item);
        if (!held) return DWORD{11};
        const std::optional<PriceSeed> price = PriceOf(state, held->templateId);
        // Only an answer of 0 uses the food up; any other value is returned with the item left in
        // place. A template without a price row counts as 0.
        const DWORD answer = price ? price->foodResult : 0;
        if (answer == 0) DeleteItem(state, item);
        return answer;
    });
}

UnionAnswer UnionItems(GameState& state, const std::string& account, const std::vector<std::int64_t>& items)
{
    return state.Transaction([&] {
        std::vector<Held> held;
        for (std::int64_t id : items) {
            std::optional<Held> h = HeldItem(state, account, id);
            // This loop runs before the count is checked, so an item not held or bound decides the
            // answer even in a list of the wrong length.
            if (!h) return UnionAnswer{};
            if (IsBound(state, h->templateId)) return UnionAnswer{kUnionBound, 0};
            held.push_back(*h);
        }
        if (held.size() != 2) return UnionAnswer{kNoRecipe, 0};
        const DWORD a = std::min(held[0].templateId, held[1].templateId),
                    b = std::max(held[0].templateId, held[1].templateId);
        Statement r = state.Prepare("SELECT result, result_kind FROM union_recipes WHERE first = ? AND second = ?");
        // The ingredients are still untouched here, so an unknown pair costs nothing.
        if (!r.With(std::int64_t{a}, std::int64_t{b}).Step()) return UnionAnswer{kNoRecipe, 0};
        const DWORD result = static_cast<DWORD>(r.Int(0));
        const std::string kind = r.Text(1);
        for (const Held& h : held) DeleteItem(state, h.id);
        state.Prepare("INSERT INTO items(owner, kind, template, count, exist_in, worn) VALUES(?, ?, ?, 1, 0, 0)")
            .With(account, kind, std::int64_t{result})
            .Run();
        return UnionAnswer{kUnionDone, result};
    });
}

std::int64_t RepairCost(GameState& state, const std::string& account, const std::vector<std::int64_t>& items)
{
    return state.Read([&] {
        // The sum covers the whole list, and one item that cannot be repaired makes the result -1.
        // An empty list costs 0.
        std::int64_t cost = 0;
        for (std::int64_t id : items) {
            const std::optional<Held> held = HeldItem(state, account, id);
            if (!held) return std::int64_t{-1};
            const std::optional<PriceSeed> p = PriceOf(state, held->templateId);
            // Days of life left. The -1 of an item that does not wear stays negative after the
            // division and is refused below, as is an item at full life.
            const double d = DurabilityOf(state, id) / kDurabilityPerDay;
            // A life of 0 days would divide by zero: such an item cannot be repaired.
            if (!p || p->price <= 0 || p->lifeDays <= 0 || d < 0 || d >= static_cast<double>(p->lifeDays))
                return std::int64_t{-1};
            // The remaining worth is truncated, which rounds the cost up: price 10, life 3 days
            // and 1 day left is worth 3, so the repair costs 7.
            cost += p->price -
                    static_cast<std::int64_t>(static_cast<double>(p->price) * (d / static_cast<double>(p->lifeDays)));
        }
        return cost;
    });
}

int RepairItems(GameState& state, const std::string& account, const std::vector<std::int64_t>& items)
{
    return state.Transaction([&] {
        const std::int64_t cost = RepairCost(state, account, items);
        // An empty list would otherwise cost 0 and be reported as repaired.
        if (cost < 0 || items.empty()) return int{kRepairOther};
        // AddMoney stops at 0 and does not fail, so a short balance has to be caught here.
        if (MoneyOf(state, account) < cost) return int{kTooLittleGold};
        AddMoney(state, account, -cost);
        for (std::int64_t id : items) {
            // Neither optional is tested: a cost of 0 or more means RepairCost found this item
            // held and priced, in this same transaction.
            const std::optional<Held> held = HeldItem(state, account, id);
            const std::optional<PriceSeed> p = PriceOf(state, held->templateId);
            SetDurability(state, id, static_cast<double>(p->lifeDays) * kDurabilityPerDay);
        }
        return int{kRepaired};
    });
}

} // namespace gameserver
