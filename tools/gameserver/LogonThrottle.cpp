/*
 * Decides when a logon attempt may go ahead, making it wait longer after each failure. A caller
 * holds a Waiting while it waits, asks Turn until the moment returned is no later than its own
 * now, and reports the outcome with Failed or Succeeded. Failures count per address and per
 * account, except that an address which has logged on to an account before is a home of it and has
 * a count of its own there, so failures of others on that account do not delay it. All tables
 * share m_lock, which the public methods and Waiting take and the private helpers expect to be
 * held.
 */
#include "gameserver/LogonThrottle.h"

#include <algorithm>
#include <tuple>

namespace gameserver {

LogonThrottle::Waiting::Waiting(LogonThrottle& throttle, std::string account, std::string address,
                                Clock::time_point now)
    : m_throttle(throttle), m_account(std::move(account)), m_address(std::move(address)), m_since(now)
{
    std::lock_guard<std::mutex> guard(m_throttle.m_lock);
    // Uses the members, since the parameters have already been moved from.
    Waiter& w = m_throttle.m_waiting[m_account][m_address];
    // Several waits from one address share an entry that keeps the earliest moment: waits begun at
    // 5 and 7 seconds leave since at 5.
    if (w.count++ == 0) w.since = m_since;
}

// Undoes one count and removes the entry with the last one, so that OtherComesFirst does not yield
// to an address that has stopped waiting. The throttle must outlive its Waiting objects.
LogonThrottle::Waiting::~Waiting()
{
    std::lock_guard<std::mutex> guard(m_throttle.m_lock);
    const auto account = m_throttle.m_waiting.find(m_account);
    if (account == m_throttle.m_waiting.end()) return;
    const auto address = account->second.find(m_address);
    if (address != account->second.end() && --address->second.count == 0) account->second.erase(address);
    if (account->second.empty()) m_throttle.m_waiting.erase(account);
}

// Doubles with each failure up to m_maxMs: with a first delay of 1000 ms, failures 1, 2, 3 and 4
// give 1000, 2000, 4000 and 8000 ms. The shift stops at 20, as a shift by the width of the type or
// more would be undefined. A first delay of 0 turns waiting off.
LogonThrottle::Clock::duration LogonThrottle::Delay(int failures) const
{
    if (failures <= 0 || m_firstMs == 0) return Clock::duration::zero();
    const unsigned long long first = m_firstMs;
    const unsigned long long ms = std::min<unsigned long long>(first << std::min(failures - 1, 20), m_maxMs);
    return std::chrono::milliseconds(ms);
}

// Counts from the last turn as well as the last failure, so attempts started together cannot all
// pass before the first has failed.
LogonThrottle::Clock::time_point LogonThrottle::ReadyAt(const Entry& e) const
{
    return std::max(e.lastFailure, e.lastTurn) + Delay(e.failures);
}

bool LogonThrottle::Faded(const Entry& e, Clock::time_point now) const
{
    // The second test keeps an entry whose delay is longer than kForgetAfter until that delay is
    // over.
    return now - e.lastFailure > kForgetAfter && now > ReadyAt(e);
}

// Removes a faded entry on the way, so a null result means there is nothing to wait for under this
// key.
LogonThrottle::Entry* LogonThrottle::Find(std::map<std::string, Entry>& table, const std::string& key,
                                          Clock::time_point now)
{
    const auto it = table.find(key);
    if (it == table.end()) return nullptr;
    if (Faded(it->second, now)) {
        table.erase(it);
        return nullptr;
    }
    return &it->second;
}

LogonThrottle::Entry& LogonThrottle::Make(std::map<std::string, Entry>& table, const std::string& key,
                                          Clock::time_point now)
{
    if (Entry* e = Find(table, key, now)) return *e;
    if (table.size() >= kMaxKept) {
        // Full: what has faded goes first, else the entry longest unused.
        std::erase_if(table, [&](const auto& kv) { return Faded(kv.second, now); });
        if (table.size() >= kMaxKept)
            table.erase(std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
                return LastUsed(a.second) < LastUsed(b.second);
            }));
    }
    return table[key];
}

LogonThrottle::Entry* LogonThrottle::FindHome(const std::string& account, const std::string& address,
                                              Clock::time_point now)
{
    const auto homes = m_homes.find(account);
    if (homes == m_homes.end()) return nullptr;
    const auto it = homes->second.find(address);
    if (it == homes->second.end()) return nullptr;
    // A home stays one; only its count is forgotten.
    if (Faded(it->second, now)) it->second.failures = 0;
    return &it->second;
}

LogonThrottle::Entry& LogonThrottle::MakeHome(const std::string& account, const std::string& address,
                                              Clock::time_point now)
{
    if (Entry* e = FindHome(account, address, now)) return *e;
    auto oldestOf = [](std::map<std::string, Entry>& homes) {
        return std::min_element(homes.begin(), homes.end(),
                                [](const auto& a, const auto& b) { return LastUsed(a.second) < LastUsed(b.second); });
    };
    std::map<std::string, Entry>& own = m_homes[account];
    // An account at its own limit replaces its oldest home, which leaves the other accounts alone.
    if (own.size() >= kHomesPerAccount) {
        own.erase(oldestOf(own));
        --m_homeCount;
    } else if (m_homeCount >= kMaxHomes) {
        // The account holding the most gives one up (this one on a tie): never one of an
        // account holding fewer than the newcomer's.
        auto most = m_homes.find(account);
        // The strict comparison keeps this account on a tie. If it holds 2 homes and others hold 2
        // and 5, the one with 5 gives one up.
        for (auto it = m_homes.begin(); it != m_homes.end(); ++it)
            if (it->second.size() > most->second.size()) most = it;
        if (!most->second.empty()) {
            most->second.erase(oldestOf(most->second));
            --m_homeCount;
            // This account's map is kept even when empty, because own still refers to it and the
            // new home goes there.
            if (most->second.empty() && most->first != account) m_homes.erase(most);
        }
    }
    ++m_homeCount;
    return m_homes[account][address];
}

// Makes space for one more moment by dropping the oldest. Nothing is dropped if coming is already
// present, since storing it again does not make the map grow.
void LogonThrottle::MakeRoom(std::map<std::string, Clock::time_point>& moments, const std::string& coming)
{
    if (moments.size() < kMaxKept || moments.count(coming)) return;
    moments.erase(std::min_element(moments.begin(), moments.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; }));
}

// Tells whether another waiting address should have this account's turn before the asking one.
// Homes are passed over, as they do not compete for the account's shared turn.
bool LogonThrottle::OtherComesFirst(const Entry& account, const std::string& name, const std::string& address,
                                    Clock::time_point now)
{
    const auto waiting = m_waiting.find(name);
    if (waiting == m_waiting.end()) return false;
    auto momentOf = [](const std::map<std::string, Clock::time_point>& moments, const std::string& a,
                       Clock::time_point otherwise) {
        const auto it = moments.find(a);
        return it == moments.end() ? otherwise : it->second;
    };
    const auto own = waiting->second.find(address);
    const Clock::time_point ownSince = own == waiting->second.end() ? now : own->second.since;
    // An address never served counts as the clock's zero point, so it ranks ahead of one served at
    // any later moment.
    const auto ownServed = momentOf(account.served, address, Clock::time_point{});
    const auto ownAsked = momentOf(account.firstAsked, address, ownSince);
    for (const auto& [other, w] : waiting->second) {
        if (other == address || FindHome(name, other, now)) continue;
        const Entry* e = Find(m_addresses, other, now);
        if (e && ReadyAt(*e) > now) continue; // its address must wait anyway
        const auto otherServed = momentOf(account.served, other, Clock::time_point{});
        // Served longest ago first; of two never served, the one that first asked last;
        // of two served as long ago, the one waiting longest; then (for a strict order,
        // so that two never yield to each other) by address.
        if (otherServed != ownServed) {
            if (otherServed < ownServed) return true;
            continue;
        }
        if (otherServed == Clock::time_point{}) {
            const auto otherAsked = momentOf(account.firstAsked, other, w.since);
            if (otherAsked != ownAsked) {
                if (otherAsked > ownAsked) return true;
                continue;
            }
        } else if (w.since != ownSince) {
            if (w.since < ownSince) return true;
            continue;
        }
        if (other < address) return true;
    }
    return false;
}

// Returns now when the attempt may go ahead, and otherwise a later moment at which to ask again.
// Only a granted turn updates the lastTurn marks, so asking too early does not lengthen the wait.
LogonThrottle::Clock::time_point LogonThrottle::Turn(const std::string& account, const std::string& address,
                                                     Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry* from = Find(m_addresses, address, now);
    Clock::time_point ready = from ? ReadyAt(*from) : now;
    Entry* home = account.empty() ? nullptr : FindHome(account, address, now);
    // Looked up only when the address is not a home of the account. It stays null while the
    // account has no remembered failures, and then only the address can cause a wait.
    Entry* stranger = account.empty() || home ? nullptr : Find(m_accounts, account, now);
    if (stranger && !stranger->served.count(address)) {
        MakeRoom(stranger->firstAsked, address);
        // try_emplace keeps the first moment when the same address asks again.
        stranger->firstAsked.try_emplace(address, now);
    }
    if (home) ready = std::max(ready, ReadyAt(*home));
    if (stranger) ready = std::max(ready, ReadyAt(*stranger));
    if (ready > now) return ready;
    // The pointer from stays valid through this call, which can erase faded entries of other
    // addresses but skips this one.
    if (stranger && OtherComesFirst(*stranger, account, address, now)) return now + kYield;
    if (from) from->lastTurn = now;
    if (home) home->lastTurn = now;
    if (stranger) {
        stranger->lastTurn = now;
        // Bounded: the addresses served longest ago are forgotten first.
        MakeRoom(stranger->served, address);
        stranger->served[address] = now;
        stranger->firstAsked.erase(address);
    }
    return now;
}

void LogonThrottle::Failed(const std::string& account, const std::string& address, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry* home = account.empty() ? nullptr : FindHome(account, address, now);
    // The two entries come from different tables, so making room for the second cannot remove the
    // first.
    Entry* entries[2] = {&Make(m_addresses, address, now), nullptr};
    if (home) entries[1] = home;
    else if (!account.empty()) entries[1] = &Make(m_accounts, account, now);
    for (Entry* e : entries) {
        if (!e) continue;
        ++e->failures;
        // A now taken before another thread's failure may arrive after it; the maximum keeps the
        // moment from going back.
        e->lastFailure = std::max(e->lastFailure, now);
    }
}

// Makes the address a home of the account and clears that home's count. The shared counts of the
// address and of the account stay as they are.
void LogonThrottle::Succeeded(const std::string& account, const std::string& address, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry& home = MakeHome(account, address, now);
    home.failures = 0;
    home.lastTurn = std::max(home.lastTurn, now);
}

size_t LogonThrottle::AddressesKept() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_addresses.size();
}

size_t LogonThrottle::AccountsKept() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_accounts.size();
}

size_t LogonThrottle::HomesKept() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A running total, kept by MakeHome so that the homes of all accounts need not be added up.
    return m_homeCount;
}

} // namespace gameserver
