// The stand-in server's game state: one SQLite database file that every instance
// sharing it opens (write-ahead log, a busy time-out), with a schema built from an
// ordered table of steps and changed only inside transactions that start with
// BEGIN IMMEDIATE, so two servers never interleave half a change.
//
// The schema is split into parts. Each part lives in a file of its own under
// state/ (the accounts, places, objects, items and money are the part "Core"),
// gives its steps in order and, optionally, a function that adds what the
// configuration names and the database lacks. A part is registered by one line in
// state/StateParts.inc; parts run in that order, steps in theirs. A step is applied
// once per database and recorded by its name, so steps added later (by any part)
// are applied when an older file is opened; a file that records a step this program
// does not know is refused as written by a newer server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gameserver {

struct Options;

// Any failure of the store: cannot open, a statement that does not prepare or run,
// a constraint broken, a database written by a newer server.
class StateError : public std::runtime_error {
public:
    StateError(const std::string& what, int code) : std::runtime_error(what), m_code(code) {}
    // SQLite's result code, or 0 when the store itself refused.
    int Code() const { return m_code; }

private:
    int m_code = 0;
};

// One prepared statement. Parameters are numbered from 1, columns from 0. Use it only
// inside GameState::Transaction or GameState::Read, on the thread that called them.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Statement& Bind(int index, T value)
    {
        return Bind(index, static_cast<std::int64_t>(value));
    }
    Statement& Bind(int index, bool value) { return Bind(index, std::int64_t{value ? 1 : 0}); }
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, std::span<const BYTE> blob);
    Statement& Bind(int index, const std::vector<BYTE>& blob) { return Bind(index, std::span<const BYTE>(blob)); }
    Statement& Bind(int index, std::nullptr_t);
    // Binds the values to parameters 1, 2, ...
    template <typename... T>
    Statement& With(const T&... values)
    {
        int index = 0;
        (Bind(++index, values), ...);
        return *this;
    }

    // Steps once: true when a row is ready to read, false when the statement is done.
    bool Step();
    // Steps until done (for statements that return no rows).
    void Run();
    // Ready to run again with new values.
    void Reset();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::vector<BYTE> Blob(int column) const;
    bool IsNull(int column) const;

private:
    void Check(int rc, const char* what) const;
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

class GameState;

// One step of a part's schema: SQL run as a script, or a function for what SQL alone
// cannot say. Never change a step once it has been on main; add another.
struct SchemaStep {
    const char* name = "";
    const char* sql = nullptr;
    void (*apply)(GameState&) = nullptr;
};

struct StatePart {
    const char* name = "";
    std::span<const SchemaStep> steps;
    // Adds what the configuration names and the database lacks; never overwrites what
    // play has changed. Runs at every start, in the same transaction as the steps.
    void (*fill)(GameState&, const Options&) = nullptr;
};

// Every registered part, in order (state/StateParts.inc).
std::span<const StatePart* const> StateParts();

class GameState {
public:
    static constexpr int kBusyTimeOutMs = 10000;

    // Opens (creating when missing) the database file, brings its schema up to date
    // and fills it from the configuration, all in one transaction. An empty path opens
    // a private temporary database that goes with this object. Throws StateError.
    GameState(const std::filesystem::path& file, const Options& config);
    // The same with an explicit list of parts (tests of the step machinery).
    GameState(const std::filesystem::path& file, const Options& config, std::span<const StatePart* const> parts);
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Runs f inside BEGIN IMMEDIATE ... COMMIT and returns what it returns; any
    // exception rolls everything f did back and is thrown on. A Transaction inside a
    // Transaction (on the same thread) is a savepoint of the outer one.
    template <typename F>
    auto Transaction(F&& f) -> decltype(f())
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        Scope scope(*this, true);
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            scope.Commit();
        } else {
            auto result = f();
            scope.Commit();
            return result;
        }
    }
    // Runs f over one consistent snapshot (a deferred read transaction).
    template <typename F>
    auto Read(F&& f) -> decltype(f())
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        Scope scope(*this, false);
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            scope.Commit();
        } else {
            auto result = f();
            scope.Commit();
            return result;
        }
    }

    Statement Prepare(std::string_view sql) { return Statement(m_db, sql); }
    // Runs SQL without results (several statements allowed).
    void Execute(const std::string& sql);
    std::int64_t LastInsertId() const;
    // Rows the last statement changed.
    int Changes() const;

    // The names ("Part/step") of the steps this database has, in the order applied.
    std::vector<std::string> AppliedSteps();
    const std::filesystem::path& File() const { return m_file; }

    // Called between the halves of every change that moves items or money, inside its
    // transaction: a test stops the process there to show nothing half-done survives.
    void SetMidwayHook(std::function<void()> hook) { m_midway = std::move(hook); }
    void Midway()
    {
        if (m_midway) m_midway();
    }

private:
    // One level of Transaction/Read: begins on construction, rolls back unless committed.
    class Scope {
    public:
        Scope(GameState& state, bool write);
        ~Scope();
        void Commit();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GameState& m_state;
        int m_level = 0;
        bool m_done = false;
    };

    void Open();
    void Migrate(const Options& config, std::span<const StatePart* const> parts);

    std::recursive_mutex m_lock;
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    int m_depth = 0;
    bool m_readOnly = false;
    std::function<void()> m_midway;
};

} // namespace gameserver
