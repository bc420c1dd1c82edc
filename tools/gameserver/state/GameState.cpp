#include "GameState.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "platform/PrivateFiles.h"

namespace gameserver {

namespace {

// SQLite keeps only the latest error text per connection, so this must run before another call on
// db replaces it. Without a connection the general text for rc is used.
[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& what)
{
    std::string message = what;
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw StateError(message, rc);
}

} // namespace

// ---- Statement ----------------------------------------------------------------------

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db)
{
    if (sql.size() > 1000000) throw StateError("statement too long", SQLITE_TOOBIG);
    // The length is passed because a string_view need not end in a zero. With no tail pointer,
    // only the first statement in the text is compiled.
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        Fail(db, rc, "cannot prepare \"" + std::string(sql) + "\"");
    }
    // Blank or comment-only text prepares without an error but yields no statement.
    if (!m_stmt) throw StateError("empty statement", SQLITE_MISUSE);
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

Statement::Statement(Statement&& other) noexcept : m_stmt(other.m_stmt), m_db(other.m_db)
{
    other.m_stmt = nullptr;
    other.m_db = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this test a self-assignment would finalize the handle and then keep it.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        other.m_stmt = nullptr;
        other.m_db = nullptr;
    }
    return *this;
}

void Statement::Check(int rc, const char* what) const
{
    if (rc != SQLITE_OK) Fail(m_db, rc, what);
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    Check(sqlite3_bind_int64(m_stmt, index, value), "cannot bind a number");
    return *this;
}

Statement& Statement::Bind(int index, double value)
{
    Check(sqlite3_bind_double(m_stmt, index, value), "cannot bind a number");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text)
{
    if (text.size() > 0x7FFFFFFF) throw StateError("text too long", SQLITE_TOOBIG);
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go away
    // before Step.
    Check(sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
          "cannot bind a text");
    return *this;
}

Statement& Statement::Bind(int index, std::span<const BYTE> blob)
{
    if (blob.size() > 0x7FFFFFFF) throw StateError("blob too long", SQLITE_TOOBIG);
    // A zero-length blob is still a blob, not NULL.
    static const BYTE kNone = 0;
    Check(sqlite3_bind_blob(m_stmt, index, blob.empty() ? &kNone : blob.data(), static_cast<int>(blob.size()),
                            SQLITE_TRANSIENT),
          "cannot bind a blob");
    return *this;
}

Statement& Statement::Bind(int index, std::nullptr_t)
{
    Check(sqlite3_bind_null(m_stmt, index), "cannot bind null");
    return *this;
}

bool Statement::Step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement is reset so that it can run again after the error.
    sqlite3_reset(m_stmt);
    // Resetting repeats the failed step's error on the connection, so Fail still finds the right
    // message. The SQL is quoted with its placeholders, not the bound values.
    Fail(m_db, rc, std::string("\"") + sqlite3_sql(m_stmt) + "\" failed");
}

void Statement::Run()
{
    while (Step()) {}
}

// The result of the reset is ignored because it only repeats an error Step has already thrown.
// Clearing the bindings makes a forgotten parameter NULL instead of last time's value.
void Statement::Reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Columns count from 0, while Bind's parameters count from 1. A column may be read only while
// Step's last answer was true, and NULL reads as 0 here, so IsNull has to tell them apart.
std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
double Statement::Real(int column) const { return sqlite3_column_double(m_stmt, column); }
bool Statement::IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

std::string Statement::Text(int column) const
{
    const auto* text = sqlite3_column_text(m_stmt, column);
    // The size is asked after the text, so that it counts the bytes of the converted UTF-8 form.
    const int size = sqlite3_column_bytes(m_stmt, column);
    if (!text || size <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::vector<BYTE> Statement::Blob(int column) const
{
    const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    if (!data || size <= 0) return {};
    return std::vector<BYTE>(data, data + size);
}

// ---- transactions -------------------------------------------------------------------

GameState::Scope::Scope(GameState& state, bool write) : m_state(state)
{
    // The level names the savepoint: three nested scopes issue BEGIN, SAVEPOINT level2 and
    // SAVEPOINT level3.
    m_level = ++m_state.m_depth;
    try {
        if (m_level == 1) {
            m_state.m_readOnly = !write;
            // IMMEDIATE takes the write lock now, so waiting for another writer happens here and
            // not halfway through the changes.
            m_state.Execute(write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
        } else {
            // A change inside a read would have to upgrade a snapshot another server
            // may have moved past; it is refused rather than failing at random.
            if (write && m_state.m_readOnly) throw StateError("a change inside a read", 0);
            m_state.Execute("SAVEPOINT level" + std::to_string(m_level));
        }
    } catch (...) {
        // A destructor does not run when its constructor throws, so the depth is put back by hand.
        --m_state.m_depth;
        throw;
    }
}

void GameState::Scope::Commit()
{
    // Releasing a savepoint only hands its changes to the enclosing level; they last once level 1
    // commits. If this throws, m_done stays false and the destructor rolls back.
    m_state.Execute(m_level == 1 ? std::string("COMMIT") : "RELEASE level" + std::to_string(m_level));
    m_done = true;
}

GameState::Scope::~Scope()
{
    if (!m_done) {
        // Rolling back cannot be allowed to throw from here; a failed rollback leaves
        // SQLite to roll the transaction back itself.
        if (m_level == 1) {
            sqlite3_exec(m_state.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            const std::string name = "level" + std::to_string(m_level);
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so it is released as
            // well.
            sqlite3_exec(m_state.m_db, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr,
                         nullptr);
        }
    }
    if (m_level == 1) m_state.m_readOnly = false;
    --m_state.m_depth;
}

// ---- the database -------------------------------------------------------------------

GameState::GameState(const std::filesystem::path& file, const Options& config) : GameState(file, config, StateParts())
{
}

GameState::GameState(const std::filesystem::path& file, const Options& config, std::span<const StatePart* const> parts)
    : m_file(file)
{
    Open();
    try {
        Migrate(config, parts);
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

// Closing with the v2 call lets a Statement that is still alive be finalized later.
GameState::~GameState() { sqlite3_close_v2(m_db); }

void GameState::Open()
{
    // The state holds the players' messages: the file is its owner's alone whatever
    // the umask. SQLite gives its log and shared-memory files the mode of the
    // database file; ones left by an older run are made private too.
    if (!m_file.empty()) {
        const std::string base = m_file.string();
        if (!platform::MakeFilePrivate(m_file, true) || !platform::MakeFilePrivate(base + "-wal", false) ||
            !platform::MakeFilePrivate(base + "-shm", false))
            throw StateError(
                "the game state " + base + " (or its -wal or -shm file) is not a private file of this user's", 0);
    }
    const int rc = sqlite3_open_v2(m_file.string().c_str(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The text belongs to the connection, so it is copied before the close. SQLite usually
        // hands out a connection even when opening fails.
        const std::string message =
            "cannot open the game state " + m_file.string() + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw StateError(message, rc);
    }
    try {
        // Set first, so that the switch to the write-ahead log below already waits for other
        // instances.
        sqlite3_busy_timeout(m_db, kBusyTimeOutMs);
        // Codes in StateError can now be extended ones: a broken UNIQUE gives 2067, whose low byte
        // is the plain SQLITE_CONSTRAINT, 19.
        sqlite3_extended_result_codes(m_db, 1);
        // The write-ahead log lets instances read while another writes; NORMAL syncing
        // keeps every committed transaction through a killed process.
        if (!m_file.empty()) {
            Statement mode(m_db, "PRAGMA journal_mode=WAL");
            if (!mode.Step() || mode.Text(0) != "wal")
                throw StateError("the game state cannot use a write-ahead log", 0);
        }
        // Foreign keys are set per connection and cannot be switched inside a transaction, so this
        // must precede Migrate. The parts' ON DELETE CASCADE clauses depend on it.
        Execute("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON");
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

void GameState::Execute(const std::string& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = "\"" + sql + "\" failed: " + (error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw StateError(message, rc);
    }
}

// An ignored insert leaves the earlier id here, so look at Changes first.
std::int64_t GameState::LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
int GameState::Changes() const { return sqlite3_changes(m_db); }

std::vector<std::string> GameState::AppliedSteps()
{
    return Read([&] {
        std::vector<std::string> names;
        Statement s = Prepare("SELECT name FROM schema_steps ORDER BY seq");
        while (s.Step()) names.push_back(s.Text(0));
        return names;
    });
}

// One transaction covers all steps and fills, so a failure in any of them leaves the file as it
// was.
void GameState::Migrate(const Options& config, std::span<const StatePart* const> parts)
{
    Transaction([&] {
        Execute("CREATE TABLE IF NOT EXISTS schema_steps(seq INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
                "applied TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
        std::set<std::string> known;
        for (const StatePart* part : parts)
            for (const SchemaStep& step : part->steps) {
                // This name is a step's identity in the file. Renaming a part or step makes
                // existing files look as if a newer server wrote them.
                const std::string name = std::string(part->name) + "/" + step.name;
                if (!known.insert(name).second) throw StateError("the step " + name + " is given twice", 0);
            }
        std::set<std::string> applied;
        {
            Statement s = Prepare("SELECT name FROM schema_steps");
            while (s.Step()) applied.insert(s.Text(0));
        }
        for (const std::string& name : applied)
            if (!known.count(name))
                throw StateError(
                    "the game state " + m_file.string() + " was written by a newer server (step " + name + ")", 0);
        Statement record = Prepare("INSERT INTO schema_steps(name) VALUES(?)");
        for (const StatePart* part : parts) {
            for (const SchemaStep& step : part->steps) {
                const std::string name = std::string(part->name) + "/" + step.name;
                if (applied.count(name)) continue;
                if (step.sql) Execute(step.sql);
                if (step.apply) step.apply(*this);
                // SQLite refuses new bindings on a statement that has run and not been reset.
                record.Reset();
                record.With(name).Run();
            }
        }
        Execute("PRAGMA user_version=" + std::to_string(known.size()));
        // Fills run at every start, after the steps of all parts, so they must tolerate their own
        // earlier rows and may use other parts' tables.
        for (const StatePart* part : parts)
            if (part->fill) part->fill(*this, config);
    });
}

} // namespace gameserver
