// The framework-style collections the code and its stored forms use: growable arrays
// of fixed-width elements and a list of strings.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

// Wraps a std::vector behind int sizes and indexes. Indexed access goes through at(), so a bad
// index throws std::out_of_range; -1 becomes a huge size_t and throws too.
template <typename T>
class CArrayOf {
public:
    using Element = T;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    // New elements are zero.
    void SetSize(int n) { m_items.resize(n > 0 ? static_cast<size_t>(n) : 0, T{}); }
    T GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
    void SetAt(int i, T v) { m_items.at(static_cast<size_t>(i)) = v; }
    // The reference points into the vector's storage, so an Add or SetSize that reallocates leaves
    // it dangling.
    T& operator[](int i) { return m_items.at(static_cast<size_t>(i)); }
    T operator[](int i) const { return m_items.at(static_cast<size_t>(i)); }
    int Add(T v)
    {
        m_items.push_back(v);
        // The new element's index: the third Add to an empty array returns 2.
        return GetSize() - 1;
    }
    void RemoveAll() { m_items.clear(); }
    // May be null when the array is empty.
    T* GetData() { return m_items.data(); }
    const T* GetData() const { return m_items.data(); }

private:
    std::vector<T> m_items;
};

using CByteArray = CArrayOf<BYTE>;
using CWordArray = CArrayOf<WORD>;
using CDWordArray = CArrayOf<DWORD>;
using CUIntArray = CArrayOf<UINT>;

class CStringList {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void AddTail(const CString& s) { m_items.push_back(s); }
    // Shifts the strings already held up one place, so their indexes grow by one and the cost
    // rises with the list's length.
    void AddHead(const CString& s) { m_items.insert(m_items.begin(), s); }
    const CString& GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
    void RemoveAll() { m_items.clear(); }
    // Adding to the list inside a range-for over it invalidates these iterators.
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<CString> m_items;
};
