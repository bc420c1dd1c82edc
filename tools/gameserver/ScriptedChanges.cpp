/*
 * Reads scripted changes from configuration words and carries them out after a chosen client call
 * has been served. ReadChangeLine checks the words and appends a seed to the options;
 * RunChangesAfter hands the seeds that match the user and call id to RunChange, which alters the
 * game state or broadcasts a server call. Seeds are not used up, so a change runs again each time
 * its call comes round.
 */
#include "gameserver/ScriptedChanges.h"

#include <cmath>
#include <cstdlib>

#include "InventoryState.h"
#include "PlayerState.h"
#include "gameserver/Stage.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {

constexpr DWORD kPresentArrived = 20061;

bool ToNumber(const std::string& text, double& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", hence the finite check; "5x" fails because the end
    // pointer stops at the x.
    return *end == '\0' && std::isfinite(out);
}

bool ToWhole(const std::string& text, std::int64_t& out)
{
    double v = 0;
    // "1e3" passes as 1000 and "2.5" fails. The magnitude is checked before the cast, which is
    // undefined for a double too large for the integer.
    if (!ToNumber(text, v) || v != std::floor(v) || std::fabs(v) > 2147483647.0) return false;
    out = static_cast<std::int64_t>(v);
    return true;
}

// The n-th furniture of the place the account is in; None when it is in none or the
// place has fewer.
EOOBJECTID FurnitureOfPlace(GameServer& server, const std::string& account, std::int64_t n)
{
    const std::string place = server.PlaceOfUser(account);
    if (place.empty() || n < 0) return EOOBJECTID::None;
    const std::vector<EOOBJECTID> ids = server.Places().FurnitureIn(place);
    // Counting starts at zero: with three pieces of furniture, 0 to 2 find one and 3 gives None.
    return n < static_cast<std::int64_t>(ids.size()) ? ids[static_cast<size_t>(n)] : EOOBJECTID::None;
}

} // namespace

// change <account> after=<call id> <what> ...
bool ReadChangeLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    ChangeSeed c;
    std::int64_t after = 0;
    const auto fail = [&](const char* why) {
        error = why;
        return false;
    };
    // The size test must come first, since the later tests and lines index words up to 3.
    if (words.size() < 4 || words[2].rfind("after=", 0) != 0 || !ToWhole(words[2].substr(6), after) || after < 0)
        return fail("change <account> after=<call id> <what> ...");
    c.account = words[1];
    c.afterCall = static_cast<DWORD>(after);
    c.what = words[3];
    const size_t n = words.size();
    if (c.what == "present") {
        if ((n != 5 && n != 6) || !ToWhole(words[4], c.subject)) return fail("change ... present <n> [kind=N]");
        if (n == 6 && (words[5].rfind("kind=", 0) != 0 || !ToNumber(words[5].substr(5), c.value)))
            return fail("bad present kind");
    } else if (c.what == "durability" || c.what == "furniture-durability") {
        // The subject is an item template for durability, but a furniture position for
        // furniture-durability.
        if (n != 6 || !ToWhole(words[4], c.subject) || !ToNumber(words[5], c.value))
            return fail("change ... durability <template|n> <value>");
    } else if (c.what == "money") {
        std::int64_t amount = 0;
        if (n != 5 || !ToWhole(words[4], amount)) return fail("change ... money <amount>");
        c.value = static_cast<double>(amount);
    } else if (c.what == "owner") {
        if (n != 6 || !ToWhole(words[4], c.subject) || words[5].empty()) return fail("change ... owner <n> <name>");
        c.text = words[5];
    } else {
        return fail("unknown change");
    }
    options.changes.push_back(c);
    return true;
}

bool RunChange(GameServer& server, const ChangeSeed& change)
{
    GameState& state = server.State();
    if (change.what == "present") {
        // The place is looked up when the change runs, so the position refers to wherever the
        // account is then.
        const EOOBJECTID id = FurnitureOfPlace(server, change.account, change.subject);
        if (id == EOOBJECTID::None) return false;
        CSSPacket args(CSSPacket::modeStore);
        CRHMRpcServerMirror::EncodeArgs::PresentArrived(args, id, static_cast<LONG>(change.value));
        server.Broadcast(
            ServerCall{kPresentArrived, std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())});
        return true;
    }
    if (change.what == "durability") {
        for (const CarriedItem& item : CarriedItemsOf(state, change.account))
            if (item.templateId == change.subject) {
                // Only the first carried item of the template changes; the return leaves any
                // further ones as they were.
                SetDurability(state, item.id, change.value);
                server.Places().SyncInventory(change.account);
                return true;
            }
        return false;
    }
    if (change.what == "money") {
        ChangeMoney(state, change.account, static_cast<std::int64_t>(change.value));
        server.Places().SyncInventory(change.account);
        return true;
    }
    if (change.what == "owner" || change.what == "furniture-durability") {
        const EOOBJECTID id = FurnitureOfPlace(server, change.account, change.subject);
        if (id == EOOBJECTID::None) return false;
        // Just one field is set per change; the other keeps its initial value.
        FurnitureChange f;
        if (change.what == "owner") f.owner = change.text;
        else f.durability = static_cast<float>(change.value);
        return server.Places().ChangeFurniture(server.PlaceOfUser(change.account), id, f);
    }
    return false;
}

void RunChangesAfter(GameServer& server, const std::vector<ChangeSeed>& changes, const std::string& user,
                     DWORD answeredCall)
{
    // Matching seeds run in configuration order, and one that finds no target does not stop those
    // after it, as the result is ignored.
    for (const ChangeSeed& change : changes)
        if (change.afterCall == answeredCall && change.account == user) RunChange(server, change);
}

} // namespace gameserver
