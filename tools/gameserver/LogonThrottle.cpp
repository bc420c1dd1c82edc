#include "gameserver/LogonThrottle.h"

#include <algorithm>
#include <tuple>

namespace gameserver {

LogonThrottle::Waiting::Waiting(LogonThrottle& throttle, std::string account, std::string address,
                                Clock::time_point now)
    : m_throttle(throttle), m_account(std::move(account)), m_address(std::move(address)), m_since(now)
{
    std::lock_guard<std::mutex> guard(m_throttle.m_lock);
    Waiter& w = m_throttle.m_waiting[m_account][m_address];
    if (w.count++ == 0) w.since = m_since;
}

LogonThrottle::Waiting::~Waiting()
{
    std::lock_guard<std::mutex> guard(m_throttle.m_lock);
    const auto account = m_throttle.m_waiting.find(m_account);
    if (account == m_throttle.m_waiting.end()) return;
    const auto address = account->second.find(m_address);
    if (address != account->second.end() && --address->second.count == 0) account->second.erase(address);
    if (account->second.empty()) m_throttle.m_waiting.erase(account);
}

LogonThrottle::Clock::duration LogonThrottle::Delay(int failures) const
{
    if (failures <= 0 || m_firstMs == 0) return Clock::duration::zero();
    const unsigned long long first = m_firstMs;
    const unsigned long long ms = std::min<unsigned long long>(first << std::min(failures - 1, 20), m_maxMs);
    return std::chrono::milliseconds(ms);
}

LogonThrottle::Clock::time_point LogonThrottle::ReadyAt(const Entry& e) const
{
    return std::max(e.lastFailure, e.lastTurn) + Delay(e.failures);
}

bool LogonThrottle::Faded(const Entry& e, Clock::time_point now) const
{
    return now - e.lastFailure > kForgetAfter && now > ReadyAt(e);
}

LogonThrottle::Entry* LogonThrottle::Find(std::map<std::string, Entry>& table, const std::string& key,
                                          Clock::time_point now)
{
    const auto it = table.find(key);
    if (it == table.end()) return nullptr;
    if (Faded(it->second, now)) {
        // A home stays one; only its count is forgotten.
        if (&table == &m_homes) {
            it->second.failures = 0;
            return &it->second;
        }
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
        // Full: what has faded goes first (homes: none), else the entry longest unused.
        if (&table != &m_homes) std::erase_if(table, [&](const auto& kv) { return Faded(kv.second, now); });
        if (table.size() >= kMaxKept)
            table.erase(std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
                return std::max(a.second.lastFailure, a.second.lastTurn) <
                       std::max(b.second.lastFailure, b.second.lastTurn);
            }));
    }
    return table[key];
}

bool LogonThrottle::OtherComesFirst(const Entry& account, const std::string& name, const std::string& address,
                                    Clock::time_point now)
{
    const auto waiting = m_waiting.find(name);
    if (waiting == m_waiting.end()) return false;
    auto servedAt = [&](const std::string& a) {
        const auto it = account.served.find(a);
        return it == account.served.end() ? Clock::time_point{} : it->second;
    };
    const auto own = waiting->second.find(address);
    const Clock::time_point ownSince = own == waiting->second.end() ? now : own->second.since;
    const auto ownServed = servedAt(address);
    for (const auto& [other, w] : waiting->second) {
        if (other == address || m_homes.count(HomeKey(name, other))) continue;
        const Entry* e = Find(m_addresses, other, now);
        if (e && ReadyAt(*e) > now) continue; // its address must wait anyway
        const auto otherServed = servedAt(other);
        // Served longest ago first, then waiting longest, then (for a strict order, so
        // that two never yield to each other) by address.
        if (std::tie(otherServed, w.since, other) < std::tie(ownServed, ownSince, address)) return true;
    }
    return false;
}

LogonThrottle::Clock::time_point LogonThrottle::Turn(const std::string& account, const std::string& address,
                                                     Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry* from = Find(m_addresses, address, now);
    Clock::time_point ready = from ? ReadyAt(*from) : now;
    Entry* home = account.empty() ? nullptr : Find(m_homes, HomeKey(account, address), now);
    Entry* stranger = account.empty() || home ? nullptr : Find(m_accounts, account, now);
    if (home) ready = std::max(ready, ReadyAt(*home));
    if (stranger) ready = std::max(ready, ReadyAt(*stranger));
    if (ready > now) return ready;
    if (stranger && OtherComesFirst(*stranger, account, address, now)) return now + kYield;
    if (from) from->lastTurn = now;
    if (home) home->lastTurn = now;
    if (stranger) {
        stranger->lastTurn = now;
        // Bounded: the addresses served longest ago are forgotten first.
        if (stranger->served.size() >= kMaxKept && !stranger->served.count(address))
            stranger->served.erase(std::min_element(stranger->served.begin(), stranger->served.end(),
                                                    [](const auto& a, const auto& b) { return a.second < b.second; }));
        stranger->served[address] = now;
    }
    return now;
}

void LogonThrottle::Failed(const std::string& account, const std::string& address, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry* home = account.empty() ? nullptr : Find(m_homes, HomeKey(account, address), now);
    Entry* entries[2] = {&Make(m_addresses, address, now), nullptr};
    if (home) entries[1] = home;
    else if (!account.empty()) entries[1] = &Make(m_accounts, account, now);
    for (Entry* e : entries) {
        if (!e) continue;
        ++e->failures;
        e->lastFailure = std::max(e->lastFailure, now);
    }
}

void LogonThrottle::Succeeded(const std::string& account, const std::string& address, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry& home = Make(m_homes, HomeKey(account, address), now);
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
    return m_homes.size();
}

} // namespace gameserver
