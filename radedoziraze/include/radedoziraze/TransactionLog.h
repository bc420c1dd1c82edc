// An undo log for a change made of several steps: each finished step registers an
// entry that can undo it; the change then commits (entries are forgotten) or rolls
// back (entries are undone, newest first). A context destroyed uncommitted rolls back.
#pragma once

#include <cstddef>
#include <vector>

class CTransactionLog {
public:
    CTransactionLog() = default;
    CTransactionLog(const CTransactionLog&) = default;
    CTransactionLog& operator=(const CTransactionLog&) = default;
    virtual ~CTransactionLog() = default;

    // Undoes the step; true on success.
    virtual bool Undo() = 0;
};

// Entries are deleted by the context only once they have been undone successfully.
// The entries of a committed context, the entries that stayed after a failed
// rollback and the entry whose Undo failed remain the caller's to free.
class CTransactionContext {
public:
    CTransactionContext() = default;
    CTransactionContext(const CTransactionContext&) = delete;
    CTransactionContext& operator=(const CTransactionContext&) = delete;
    ~CTransactionContext();

    void Log(CTransactionLog* entry);
    bool Commit();
    // Undoes newest first; on the first failure keeps the entries before it (not
    // undone) and returns false. True when every entry was undone.
    bool Rollback();

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    CTransactionLog* GetAt(int i) const { return m_entries.at(static_cast<std::size_t>(i)); }
    bool IsCommitted() const { return m_committed; }
    bool IsFinished() const { return m_finished; }

private:
    std::vector<CTransactionLog*> m_entries;
    bool m_committed = false;
    bool m_finished = false;
};
