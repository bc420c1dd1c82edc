/*
 * Keeps a list of undoable steps and, unless the context was committed, undoes them newest first
 * when it is destroyed.
 */
#include "radedoziraze/TransactionLog.h"

CTransactionContext::~CTransactionContext()
{
    if (!m_committed) Rollback();
}

void CTransactionContext::Log(CTransactionLog* entry)
{
    if (entry != nullptr) // nothing to undo
        m_entries.push_back(entry);
}

bool CTransactionContext::Commit()
{
    m_committed = true;
    m_finished = true;
    return true;
}

bool CTransactionContext::Rollback()
{
    // The test comes before the decrement, so the unsigned index ends at 0 and an empty list is
    // skipped.
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        CTransactionLog* entry = m_entries[i];
        if (!entry->Undo()) {
            m_entries.resize(i);
            return false;
        }
        delete entry;
        m_entries[i] = nullptr;
    }
    m_entries.clear();
    m_committed = false;
    m_finished = true;
    return true;
}
