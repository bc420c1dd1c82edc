// Wrong passwords slow the next log-ons of their account and of their address: after
// the n-th wrong one in a row, the next log-on is checked only once the pause of
// firstDelay * 2^(n-1) (at most maxDelay) has passed, and log-ons arriving together take
// turns, each a pause after the other. A right password clears its account's count;
// an address's count fades away after kForgetAfter without a wrong one. Only the
// session that logs on waits (see GameServer), and the addresses kept are bounded.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "platform/Types.h"

namespace gameserver {

class LogonThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kMaxAddresses = 4096;
    static constexpr std::chrono::minutes kForgetAfter{10};

    LogonThrottle(DWORD firstDelayMs, DWORD maxDelayMs) : m_firstMs(firstDelayMs), m_maxMs(maxDelayMs) {}

    // When this log-on may be checked (now, or later when earlier wrong passwords of
    // the account or the address ask for a pause); the turn is taken, so that the
    // next log-on of either comes a pause later. An empty account is not counted
    // (an id nobody has: only its address is).
    Clock::time_point Turn(const std::string& account, const std::string& address, Clock::time_point now);
    void Failed(const std::string& account, const std::string& address, Clock::time_point now);
    void Succeeded(const std::string& account);
    // The pause after this many wrong passwords in a row.
    Clock::duration Delay(int failures) const;
    size_t AddressesKept() const;

private:
    struct Entry {
        int failures = 0;
        Clock::time_point next{};
        Clock::time_point last{};
    };
    // The entry of a key, forgetting it when it has faded; null when none.
    Entry* Find(std::map<std::string, Entry>& table, const std::string& key, Clock::time_point now);
    Entry& Make(std::map<std::string, Entry>& table, const std::string& key, Clock::time_point now, size_t most);

    DWORD m_firstMs, m_maxMs;
    mutable std::mutex m_lock;
    std::map<std::string, Entry> m_accounts, m_addresses;
};

} // namespace gameserver
