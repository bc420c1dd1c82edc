// The store under the stand-in server's game state: schema steps, transactions and
// the statement wrapper.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "StateTestSupport.h"

namespace {

using gameserver::GameState;
using gameserver::SchemaStep;
using gameserver::StateError;
using gameserver::StatePart;
using gameserver::Statement;
using statetest::TempFolder;

// Exercises GameState on real SQLite files in temporary folders: how schema steps are applied and
// remembered, how transactions nest and roll back, and how statements bind and read values. The
// schema tests hand the state their own StatePart lists and reopen the same file, so what one
// start recorded decides what the next one runs or refuses. The Transactions fixture opens a new
// file for each test, and its helpers work on the same GameState as the test. Queries run inside
// Read and changes are grouped by Transaction, which the state refuses inside a Read.
int CountRows(GameState& state, const std::string& table)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT count(*) FROM " + table);
        s.Step();
        return static_cast<int>(s.Int(0));
    });
}

// Step's result is the answer: a row comes back only when sqlite_master lists a table of that
// name, so the selected 1 is never read.
bool HasTable(GameState& state, const std::string& table)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
        return s.With(table).Step();
    });
}

// The function half of step "column b". It leaves one row in t, so the row count tells how often
// the step ran.
void AddMark(GameState& state) { state.Execute("INSERT INTO t(a) VALUES('by a function')"); }

const SchemaStep kFirst[] = {{"table t", "CREATE TABLE t(a)", nullptr}};
// Starts with the same step as kFirst, so a file made by kFirst lacks only "column b".
const SchemaStep kSecond[] = {{"table t", "CREATE TABLE t(a)", nullptr},
                              {"column b", "ALTER TABLE t ADD COLUMN b", AddMark}};
const SchemaStep kOther[] = {{"table u", "CREATE TABLE u(x REFERENCES t(a))", nullptr}};
// The first step is valid and the second a syntax error, so the failure comes when there is
// already something to undo.
const SchemaStep kBroken[] = {{"table t", "CREATE TABLE t(a)", nullptr}, {"broken", "CREATE TABLE (", nullptr}};
// Both statements would succeed, since they create different tables; only the repeated name can
// cause the refusal.
const SchemaStep kTwice[] = {{"table t", "CREATE TABLE t(a)", nullptr}, {"table t", "CREATE TABLE v(a)", nullptr}};

// The versions share the part name "Test" because a step is recorded as part/step, here
// "Test/table t". Under another name the step would count as new.
const StatePart kPartV1{"Test", kFirst, nullptr};
const StatePart kPartV2{"Test", kSecond, nullptr};
const StatePart kPartOther{"Other", kOther, nullptr};
const StatePart kPartBroken{"Test", kBroken, nullptr};
const StatePart kPartTwice{"Test", kTwice, nullptr};

TEST(GameStateSchema, StepsRunOnceInOrderAndLaterStepsJoinAnOlderFile)
{
    TempFolder folder;
    const auto file = folder / "state.db";
    const StatePart* v1[] = {&kPartV1};
    const StatePart* v2[] = {&kPartV2, &kPartOther};
    {
        // The scope closes this state before the file is opened again with more steps.
        GameState state(file, {}, v1);
        EXPECT_EQ(state.AppliedSteps(), (std::vector<std::string>{"Test/table t"}));
    }
    {
        GameState state(file, {}, v2);
        EXPECT_EQ(state.AppliedSteps(), (std::vector<std::string>{"Test/table t", "Test/column b", "Other/table u"}));
        // The function step ran after its SQL, on the table the first start made.
        EXPECT_EQ(CountRows(state, "t"), 1);
    }
    // A third start with nothing new to apply. Had AddMark run again, t would hold two rows.
    GameState again(file, {}, v2);
    EXPECT_EQ(again.AppliedSteps().size(), 3u);
    EXPECT_EQ(CountRows(again, "t"), 1) << "a step ran twice";
    const int version = again.Read([&] {
        Statement s = again.Prepare("PRAGMA user_version");
        s.Step();
        return static_cast<int>(s.Int(0));
    });
    // The version equals the steps applied over all starts: one from v1, then "column b" and
    // "table u".
    EXPECT_EQ(version, 3);
}

TEST(GameStateSchema, RefusesWhatItCannotOpenSafely)
{
    struct Case {
        const char* what;
        std::vector<const StatePart*> first; // opened (and closed) before, if any
        std::vector<const StatePart*> then;
    };
    const Case cases[] = {
        {"a step this program does not know", {&kPartV2}, {&kPartV1}},
        {"a step that fails", {}, {&kPartBroken}},
        {"a step name given twice", {}, {&kPartTwice}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto file = folder / "state.db";
        // The temporary closes the file at the end of this statement, before the refused start
        // opens it.
        if (!c.first.empty()) GameState(file, {}, c.first);
        EXPECT_THROW(GameState(file, {}, c.then), StateError) << c.what;
        // Nothing of a refused start stays behind: the earlier steps are as they were.
        const StatePart* none[] = {&kPartV2};
        // Only cases without an earlier start are reopened. A table t left behind without its
        // record would make CREATE TABLE t fail here.
        if (c.first.empty()) {
            GameState after(file, {}, none);
            EXPECT_EQ(after.AppliedSteps().size(), 2u) << c.what;
        }
    }
}

TEST(GameStateSchema, TheServersStateUsesAWriteAheadLogAndHasTheCoreTables)
{
    TempFolder folder;
    // Without a list of parts the state uses the server's own, which begin with Core.
    GameState state(folder / "state.db", {});
    const std::string mode = state.Read([&] {
        Statement s = state.Prepare("PRAGMA journal_mode");
        s.Step();
        return s.Text(0);
    });
    EXPECT_EQ(mode, "wal");
    for (const char* table : {"accounts", "places", "objects", "items", "money"})
        EXPECT_TRUE(HasTable(state, table)) << table;
    EXPECT_EQ(state.AppliedSteps().front(), "Core/accounts, places, objects, items, money");
    // Without a file the state is a private temporary database.
    GameState temporary({}, {});
    EXPECT_TRUE(HasTable(temporary, "items"));
}

class Transactions : public ::testing::Test {
protected:
    // The CHECK gives the tests an insert that is sure to fail: any negative value.
    Transactions() { state.Execute("CREATE TABLE t(a INTEGER CHECK(a >= 0))"); }
    std::vector<std::int64_t> Values()
    {
        return state.Read([&] {
            std::vector<std::int64_t> v;
            Statement s = state.Prepare("SELECT a FROM t ORDER BY rowid");
            while (s.Step()) v.push_back(s.Int(0));
            return v;
        });
    }
    // Opens no transaction of its own, so the row stays or goes with the Transaction around the
    // call.
    void Insert(std::int64_t a) { state.Prepare("INSERT INTO t(a) VALUES(?)").With(a).Run(); }

    // Declared before state, so the folder exists when the file is opened and is destroyed only
    // after the state is closed.
    TempFolder folder;
    GameState state{folder / "state.db", {}};
};

TEST_F(Transactions, CommitOrRollBackAsAWhole)
{
    // The callable's return value comes back through Transaction once the work is committed.
    EXPECT_EQ(state.Transaction([&] {
        Insert(1);
        Insert(2);
        return 7;
    }),
              7);
    EXPECT_THROW(state.Transaction([&] {
        Insert(3);
        throw std::runtime_error("halfway");
    }),
                 std::runtime_error);
    // A broken constraint is an exception like any other.
    EXPECT_THROW(state.Transaction([&] {
        // 4 is valid by itself, but must vanish together with the refused -1.
        Insert(4);
        Insert(-1);
    }),
                 StateError);
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(Transactions, AnInnerTransactionIsASavepointOfTheOuter)
{
    state.Transaction([&] {
        Insert(1);
        // Caught inside the outer callable, so the outer transaction sees no failure and goes on;
        // only 2 is undone.
        try {
            state.Transaction([&] {
                Insert(2);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        state.Transaction([&] { Insert(3); });
    });
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{1, 3}));
    // The outer one failing takes the inner one's committed savepoint with it.
    EXPECT_THROW(state.Transaction([&] {
        state.Transaction([&] { Insert(4); });
        throw std::runtime_error("outer");
    }),
                 std::runtime_error);
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{1, 3}));
}

TEST_F(Transactions, AChangeInsideAReadIsRefused)
{
    // If the Read stayed open after this exception, the insert of 5 below would be refused too.
    EXPECT_THROW(state.Read([&] { state.Transaction([&] { Insert(1); }); }), StateError);
    EXPECT_TRUE(Values().empty());
    // And the store is usable afterwards.
    state.Transaction([&] { Insert(5); });
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{5}));
}

TEST_F(Transactions, StatementsBindAndReadEveryKindOfValue)
{
    // Columns without a declared type make SQLite store a value as it was bound, which typeof(b)
    // relies on below.
    state.Execute("CREATE TABLE v(i, r, s, b)");
    // The length is needed: without it the string would end at the leading NUL.
    const std::string bytes("\x00\x81\xFF z", 5); // code-page bytes and a NUL stay as they are
    const std::vector<BYTE> blob{0x00, 0xFE, 0x10};
    struct Row {
        std::int64_t i;
        double r;
        std::string s;
        std::vector<BYTE> b;
    };
    const Row rows[] = {
        {std::numeric_limits<std::int64_t>::min(), -0.5, bytes, blob},
        {std::numeric_limits<std::int64_t>::max(), 1e300, "", {}},
    };
    state.Transaction([&] {
        Statement insert = state.Prepare("INSERT INTO v VALUES(?, ?, ?, ?)");
        for (const Row& row : rows) {
            // SQLite takes new bindings only on a statement that has been reset, so Reset comes
            // before With; on the first pass it has nothing to undo.
            insert.Reset();
            insert.With(row.i, row.r, row.s, row.b).Run();
        }
        // true is stored as the integer 1 and nullptr as NULL; the last row read below shows both.
        state.Prepare("INSERT INTO v VALUES(?, ?, ?, ?)").With(true, nullptr, nullptr, nullptr).Run();
    });
    state.Read([&] {
        Statement s = state.Prepare("SELECT i, r, s, b, typeof(b) FROM v ORDER BY rowid");
        for (const Row& row : rows) {
            // ASSERT returns from this callable only, not from the test.
            ASSERT_TRUE(s.Step());
            EXPECT_EQ(s.Int(0), row.i);
            EXPECT_EQ(s.Real(1), row.r);
            EXPECT_EQ(s.Text(2), row.s);
            EXPECT_EQ(s.Blob(3), row.b);
            EXPECT_EQ(s.Text(4), "blob") << "an empty blob is not null";
        }
        ASSERT_TRUE(s.Step());
        EXPECT_EQ(s.Int(0), 1);
        EXPECT_TRUE(s.IsNull(1));
        EXPECT_TRUE(s.IsNull(3));
        EXPECT_FALSE(s.Step());
    });
}

TEST_F(Transactions, AFailingStatementSaysWhyAndCanRunAgain)
{
    // The syntax error already shows when the statement is prepared, before any Step or Run.
    EXPECT_THROW(state.Prepare("SELECT FROM nowhere"), StateError);
    state.Transaction([&] {
        Statement insert = state.Prepare("INSERT INTO t(a) VALUES(?)");
        try {
            insert.With(-1).Run();
            FAIL() << "a broken constraint ran";
        } catch (const StateError& e) {
            // The message has to carry SQLite's own text, which names the kind of constraint that
            // failed.
            EXPECT_NE(std::string(e.what()).find("CHECK"), std::string::npos) << e.what();
        }
        // The exception was caught inside the callable, so the transaction is still open and the
        // same prepared statement can run with 8. The refused -1 left no row.
        insert.Reset();
        insert.With(8).Run();
    });
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{8}));
}

} // namespace
