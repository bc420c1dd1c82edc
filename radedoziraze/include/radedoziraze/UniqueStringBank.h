// A bank that gives each distinct key text one shared data pointer (its sign) with
// a reference count, so users naming a thing by the same text share one object and
// can find the text again from the pointer. The bank has no lock: one thread uses
// it at a time.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/Object.h"
#include "platform/Types.h"

class CUniqueBank : public CObject {
public:
    static constexpr UINT kBuckets = 1009;

    CUniqueBank();
    CUniqueBank(const CUniqueBank&) = delete;
    CUniqueBank& operator=(const CUniqueBank&) = delete;
    ~CUniqueBank() override;

    void SetOriginalData(const char* key, void* data);
    void* GetOriginalData(const char* key);
    void* GetSign(const char* key) { return GetOriginalData(key); }
    void* GetOriginalData_fromSign(void* sign) { return sign; }
    bool GetIndexKey(void* sign, CString& key) const;
    int AddRef(void* sign);
    int DelRef(void* sign);
    void RemoveOriginalData(void* sign);

    int GetCount() const { return m_count; }
    // The most recently constructed bank; null once it is destroyed.
    static CUniqueBank* GetInstance() { return pThis; }

    // The string hash of the bank's map (the bucket is this modulo kBuckets).
    static UINT HashKey(const char* key);

private:
    struct Entry {
        CString key;
        void* data = nullptr;
        LONG refs = 0;
        std::unique_ptr<Entry> next;
    };

    Entry* Find(const char* key) const;
    Entry& FindOrAdd(const char* key);
    const Entry* FindBySign(void* sign) const;
    int ChangeRef(void* sign, int delta);

    // Buckets hold their entries newest first; a walk goes bucket by bucket.
    std::vector<std::unique_ptr<Entry>> m_buckets;
    int m_count = 0;

    static CUniqueBank* pThis;
};
