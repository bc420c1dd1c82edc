/*
 * Keeps one entry per distinct key text, with a data pointer and a count, in a fixed number of
 * hash chains. Lookups by key search one chain, while lookups by pointer scan the chains in turn.
 * Counting and removal first turn the pointer back into its key.
 */
#include "radedoziraze/UniqueStringBank.h"

#include <cstring>

CUniqueBank* CUniqueBank::pThis = nullptr;

CUniqueBank::CUniqueBank() : m_buckets(kBuckets) { pThis = this; }

CUniqueBank::~CUniqueBank()
{
    // Another bank built since may have taken over pThis, which must then stay.
    if (pThis == this) pThis = nullptr;
    // Long chains are unlinked one by one, not by recursive destruction.
    for (auto& head : m_buckets)
        while (head) head = std::move(head->next);
}

UINT CUniqueBank::HashKey(const char* key)
{
    // Characters are signed bytes here, as the key text's code page bytes are
    // added with their sign; unsigned arithmetic wraps as intended.
    UINT hash = 0;
    // Shift and add multiply by 33: "ab" gives 97 * 33 + 98 = 3299. Byte 0xE9 adds -23, not 233.
    for (; *key; ++key) hash = (hash << 5) + hash + static_cast<UINT>(static_cast<INT>(static_cast<signed char>(*key)));
    return hash;
}

CUniqueBank::Entry* CUniqueBank::Find(const char* key) const
{
    for (Entry* e = m_buckets[HashKey(key) % kBuckets].get(); e; e = e->next.get())
        if (std::strcmp(e->key.c_str(), key) == 0) return e;
    return nullptr;
}

CUniqueBank::Entry& CUniqueBank::FindOrAdd(const char* key)
{
    if (Entry* e = Find(key)) return *e;
    auto& head = m_buckets[HashKey(key) % kBuckets];
    auto entry = std::make_unique<Entry>();
    entry->key = key;
    // The old chain must move into the new entry before head is replaced, or it would be
    // destroyed.
    entry->next = std::move(head);
    head = std::move(entry);
    ++m_count;
    return *head;
}

// If several entries hold the same pointer, the first in bucket order is returned.
const CUniqueBank::Entry* CUniqueBank::FindBySign(void* sign) const
{
    for (const auto& head : m_buckets)
        for (const Entry* e = head.get(); e; e = e->next.get())
            if (e->data == sign) return e;
    return nullptr;
}

void CUniqueBank::SetOriginalData(const char* key, void* data)
{
    Entry& e = FindOrAdd(key ? key : "");
    e.data = data;
    // Setting data again restarts the count, even for an existing key.
    e.refs = 0;
}

// Asking for an unknown key adds an entry for it.
void* CUniqueBank::GetOriginalData(const char* key) { return FindOrAdd(key ? key : "").data; }

bool CUniqueBank::GetIndexKey(void* sign, CString& key) const
{
    const Entry* e = FindBySign(sign);
    if (!e) return false;
    key = e->key;
    return true;
}

int CUniqueBank::ChangeRef(void* sign, int delta)
{
    const Entry* bySign = FindBySign(sign);
    const CString key = bySign ? bySign->key : CString();
    Entry& e = FindOrAdd(key.c_str());
    // Saturating: a count cannot wrap however unbalanced the calls are.
    const LONGLONG next = static_cast<LONGLONG>(e.refs) + delta;
    if (next >= INT32_MIN && next <= INT32_MAX) e.refs = static_cast<LONG>(next);
    return e.refs;
}

int CUniqueBank::AddRef(void* sign) { return ChangeRef(sign, 1); }

int CUniqueBank::DelRef(void* sign) { return ChangeRef(sign, -1); }

void CUniqueBank::RemoveOriginalData(void* sign)
{
    const Entry* bySign = FindBySign(sign);
    const CString key = bySign ? bySign->key : CString();
    // Points at the owning pointer, bucket head or a predecessor's next, so first and later
    // entries are unlinked alike.
    auto* link = &m_buckets[HashKey(key.c_str()) % kBuckets];
    while (*link) {
        if ((*link)->key == key) {
            *link = std::move((*link)->next);
            --m_count;
            return;
        }
        link = &(*link)->next;
    }
}
