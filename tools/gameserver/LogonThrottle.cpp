#include "gameserver/LogonThrottle.h"

#include <algorithm>

namespace gameserver {

LogonThrottle::Clock::duration LogonThrottle::Delay(int failures) const
{
    if (failures <= 0 || m_firstMs == 0) return Clock::duration::zero();
    const unsigned long long first = m_firstMs;
    const unsigned long long ms = std::min<unsigned long long>(first << std::min(failures - 1, 20), m_maxMs);
    return std::chrono::milliseconds(ms);
}

LogonThrottle::Clock::time_point LogonThrottle::ReadyAt(const Entry& e, bool turns) const
{
    const Clock::time_point from = turns ? std::max(e.lastFailure, e.lastTurn) : e.lastFailure;
    return from + Delay(e.failures);
}

bool LogonThrottle::Faded(const Entry& e, Clock::time_point now) const
{
    return now - e.lastFailure > kForgetAfter && now > ReadyAt(e, true);
}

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
        // Full: what has faded goes first, else the entry longest without a wrong password.
        std::erase_if(table, [&](const auto& kv) { return Faded(kv.second, now); });
        if (table.size() >= kMaxKept)
            table.erase(std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
                return a.second.lastFailure < b.second.lastFailure;
            }));
    }
    return table[key];
}

LogonThrottle::Clock::time_point LogonThrottle::AccountReady(const std::string& account, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Entry* e = account.empty() ? nullptr : Find(m_accounts, account, now);
    return e ? std::max(now, ReadyAt(*e, false)) : now;
}

LogonThrottle::Clock::time_point LogonThrottle::Turn(const std::string& address, Clock::time_point notBefore,
                                                     Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry* e = Find(m_addresses, address, now);
    const Clock::time_point ready = e ? std::max(notBefore, ReadyAt(*e, true)) : notBefore;
    if (ready > now) return ready;
    if (e) e->lastTurn = now;
    return now;
}

void LogonThrottle::Failed(const std::string& account, const std::string& address, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry* entries[2] = {account.empty() ? nullptr : &Make(m_accounts, account, now), &Make(m_addresses, address, now)};
    for (Entry* e : entries) {
        if (!e) continue;
        ++e->failures;
        e->lastFailure = std::max(e->lastFailure, now);
    }
}

void LogonThrottle::Succeeded(const std::string& account)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_accounts.erase(account);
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

} // namespace gameserver
