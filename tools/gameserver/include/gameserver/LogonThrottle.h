// Wrong passwords slow the next log-ons, without letting anyone hold an account
// hostage. After the n-th wrong password in a row, the pause is firstDelay * 2^(n-1),
// at most maxDelay, and log-ons take turns a pause apart in three ways:
// - per address, whatever the account: one address cannot guess faster by opening
//   more connections;
// - per account, for every address that has not logged on to it before (strangers):
//   however many addresses guess, together they guess no faster than one address.
//   The account's turn goes first to the waiting address that has had one least
//   recently; among addresses that never had one, to the one that came last (the
//   guessers of an attack have been waiting since it began, an owner from a new
//   address has just come), so a new address waits about one pause, however many
//   guess;
// - per account and address for the addresses that have logged on to it (homes):
//   the owner keeps a budget of its own, which the strangers' guesses do not touch,
//   and the owner's right password does not clear the strangers' count. Homes are
//   kept per account: an account's log-ons from ever more addresses forget only its
//   own oldest homes, never another account's.
// Counts fade away after kForgetAfter without a wrong password; homes are kept
// longest. Only the session that logs on waits (see GameServer), and everything kept
// is bounded.
#pragma once

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "platform/Types.h"

namespace gameserver {

class LogonThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kMaxKept = 4096;
    // Homes: per account, and in all (when all are taken, the account holding the most
    // gives up its oldest, so an account holding few keeps them).
    static constexpr size_t kHomesPerAccount = 16;
    static constexpr size_t kMaxHomes = 65536;
    static constexpr std::chrono::minutes kForgetAfter{10};
    // How long a log-on that yields the account's turn to another address waits
    // before it asks again (the other takes the turn as soon as it asks).
    static constexpr std::chrono::milliseconds kYield{100};

    LogonThrottle(DWORD firstDelayMs, DWORD maxDelayMs) : m_firstMs(firstDelayMs), m_maxMs(maxDelayMs) {}

    // A log-on of the account (empty: an id nobody has) from the address waits for its
    // turn while one of these lives.
    class Waiting {
    public:
        Waiting(LogonThrottle& throttle, std::string account, std::string address, Clock::time_point now);
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        LogonThrottle& m_throttle;
        std::string m_account, m_address;
        Clock::time_point m_since;
    };

    // The turn of a waiting log-on. At or before now: the turn is taken now (the next
    // log-on of the same address, account or home comes a pause later). Later: the
    // moment to ask again (another log-on may take the turn first; one whose client
    // has gone just stops asking).
    Clock::time_point Turn(const std::string& account, const std::string& address, Clock::time_point now);
    void Failed(const std::string& account, const std::string& address, Clock::time_point now);
    // The address becomes a home of the account, with its own count cleared.
    void Succeeded(const std::string& account, const std::string& address, Clock::time_point now);
    // The pause after this many wrong passwords in a row.
    Clock::duration Delay(int failures) const;
    size_t AddressesKept() const;
    size_t AccountsKept() const;
    size_t HomesKept() const;

private:
    struct Entry {
        int failures = 0;
        Clock::time_point lastFailure{};
        Clock::time_point lastTurn{};
        // Accounts: when each stranger address last took the account's turn, and when
        // each that never took one first asked for it (kept while its client comes back).
        std::map<std::string, Clock::time_point> served;
        std::map<std::string, Clock::time_point> firstAsked;
    };
    struct Waiter {
        int count = 0;
        Clock::time_point since{};
    };
    // The end of an entry's pause: after its last wrong password or its last turn.
    Clock::time_point ReadyAt(const Entry& e) const;
    // The entry of a key, forgetting it when it has faded; null when none.
    Entry* Find(std::map<std::string, Entry>& table, const std::string& key, Clock::time_point now);
    Entry& Make(std::map<std::string, Entry>& table, const std::string& key, Clock::time_point now);
    // The home of the account at the address; null when it is not one.
    Entry* FindHome(const std::string& account, const std::string& address, Clock::time_point now);
    Entry& MakeHome(const std::string& account, const std::string& address, Clock::time_point now);
    // The moment an entry was last used (a wrong password or a turn).
    static Clock::time_point LastUsed(const Entry& e) { return std::max(e.lastFailure, e.lastTurn); }
    // Forgets the oldest of a bounded record of moments per address.
    static void MakeRoom(std::map<std::string, Clock::time_point>& moments, const std::string& coming);
    bool Faded(const Entry& e, Clock::time_point now) const;
    // Whether another waiting stranger of the account may take its turn now and has
    // waited for it longer than this address (under m_lock).
    bool OtherComesFirst(const Entry& account, const std::string& name, const std::string& address,
                         Clock::time_point now);

    DWORD m_firstMs, m_maxMs;
    mutable std::mutex m_lock;
    std::map<std::string, Entry> m_accounts, m_addresses;
    // The homes of each account by address, with the last log-on there as its last turn.
    std::map<std::string, std::map<std::string, Entry>> m_homes;
    size_t m_homeCount = 0;
    // The log-ons waiting, per account, per address.
    std::map<std::string, std::map<std::string, Waiter>> m_waiting;
};

} // namespace gameserver
