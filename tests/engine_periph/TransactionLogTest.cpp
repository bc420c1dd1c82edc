/*
 * Drives a CTransactionContext with Step entries and checks which of them it undoes, deletes or
 * leaves alone, and in what order. The steps of a test write both their Undo calls and their
 * deletion into one shared Journal, so a single vector comparison covers order and ownership
 * together. The journal is declared ahead of the context and the steps, because destructors still
 * write to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "radedoziraze/TransactionLog.h"

namespace {

// Records every Undo and every deletion in one shared journal.
struct Journal {
    std::vector<std::string> events;
};

class Step : public CTransactionLog {
public:
    Step(Journal& j, std::string name, bool ok = true) : m_j(j), m_name(std::move(name)), m_ok(ok) {}
    ~Step() override { m_j.events.push_back("delete " + m_name); }
    bool Undo() override
    {
        // Recorded before the result goes back, so a failing Undo leaves its event in the journal
        // too.
        m_j.events.push_back("undo " + m_name);
        return m_ok;
    }
    void SetOk(bool ok) { m_ok = ok; }

private:
    Journal& m_j;
    std::string m_name;
    bool m_ok;
};

using Events = std::vector<std::string>;

} // namespace

TEST(TransactionLog, RollbackUndoesNewestFirstAndDeletesEachUndoneEntry)
{
    Journal j;
    CTransactionContext ctx;
    ctx.Log(new Step(j, "a"));
    ctx.Log(new Step(j, "b"));
    ctx.Log(new Step(j, "c"));
    EXPECT_TRUE(ctx.Rollback());
    EXPECT_EQ(j.events, (Events{"undo c", "delete c", "undo b", "delete b", "undo a", "delete a"}));
    EXPECT_EQ(ctx.GetSize(), 0);
    EXPECT_TRUE(ctx.IsFinished());
    EXPECT_FALSE(ctx.IsCommitted());
}

TEST(TransactionLog, FailingMiddleEntryStopsTheRollbackAndKeepsTheOlderEntries)
{
    Journal j;
    auto failing = std::make_unique<Step>(j, "b", false); // the context never deletes it
    Step* first = new Step(j, "a");
    {
        CTransactionContext ctx;
        ctx.Log(first);
        ctx.Log(failing.get());
        ctx.Log(new Step(j, "c"));
        // c is undone and deleted. b fails, leaves the log without being deleted, and ends the
        // rollback, so only a is left and the size is 1.
        EXPECT_FALSE(ctx.Rollback());
        EXPECT_EQ(j.events, (Events{"undo c", "delete c", "undo b"}));
        ASSERT_EQ(ctx.GetSize(), 1);
        EXPECT_EQ(ctx.GetAt(0), first);
        EXPECT_FALSE(ctx.IsFinished());

        // Destroyed uncommitted: the remaining entry is undone at last.
        j.events.clear();
    }
    EXPECT_EQ(j.events, (Events{"undo a", "delete a"}));
}

TEST(TransactionLog, EmptyRollbackCommitAndDestruction)
{
    Journal j;
    {
        CTransactionContext ctx;
        EXPECT_TRUE(ctx.Rollback());
        EXPECT_TRUE(ctx.IsFinished());
    }
    // Committed: nothing is undone, and the entries stay the caller's.
    auto kept = std::make_unique<Step>(j, "kept");
    {
        CTransactionContext ctx;
        ctx.Log(kept.get());
        ctx.Log(nullptr); // ignored: there is nothing to undo
        EXPECT_TRUE(ctx.Commit());
        EXPECT_TRUE(ctx.IsCommitted());
        EXPECT_TRUE(ctx.IsFinished());
        EXPECT_EQ(ctx.GetSize(), 1);
    }
    // Checked while the unique_ptr still holds the step, whose own deletion would otherwise add an
    // event.
    EXPECT_TRUE(j.events.empty());
    // Destroyed without commit: newest first.
    {
        CTransactionContext ctx;
        ctx.Log(new Step(j, "x"));
        ctx.Log(new Step(j, "y"));
    }
    EXPECT_EQ(j.events, (Events{"undo y", "delete y", "undo x", "delete x"}));
}
