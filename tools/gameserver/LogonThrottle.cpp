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

LogonThrottle::Entry* LogonThrottle::Find(std::map<std::string, Entry>& table, const std::string& key,
                                          Clock::time_point now)
{
    const auto it = table.find(key);
    if (it == table.end()) return nullptr;
    if (now - it->second.last > kForgetAfter && now > it->second.next) {
        table.erase(it);
        return nullptr;
    }
    return &it->second;
}

LogonThrottle::Entry& LogonThrottle::Make(std::map<std::string, Entry>& table, const std::string& key,
                                          Clock::time_point now, size_t most)
{
    if (Entry* e = Find(table, key, now)) return *e;
    if (table.size() >= most) {
        // Full: what has faded goes first, else the entry longest without a wrong password.
        std::erase_if(table, [&](const auto& kv) { return now - kv.second.last > kForgetAfter && now > kv.second.next; });
        if (table.size() >= most)
            table.erase(std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
                return a.second.last < b.second.last;
            }));
    }
    return table[key];
}

LogonThrottle::Clock::time_point LogonThrottle::Turn(const std::string& account, const std::string& address,
                                                     Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry* entries[2] = {account.empty() ? nullptr : Find(m_accounts, account, now), Find(m_addresses, address, now)};
    Clock::time_point turn = now;
    for (Entry* e : entries)
        if (e) turn = std::max(turn, e->next);
    for (Entry* e : entries)
        if (e && e->failures > 0) e->next = std::max(e->next, turn + Delay(e->failures));
    return turn;
}

void LogonThrottle::Failed(const std::string& account, const std::string& address, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry* entries[2] = {account.empty() ? nullptr : &Make(m_accounts, account, now, kMaxAddresses),
                         &Make(m_addresses, address, now, kMaxAddresses)};
    for (Entry* e : entries) {
        if (!e) continue;
        ++e->failures;
        e->last = now;
        e->next = std::max(e->next, now + Delay(e->failures));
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

} // namespace gameserver
