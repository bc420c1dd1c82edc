// The value types of the replicated classes' members that are the replicated
// object model's own (the engine's ids, vectors, dates and GUIDs come from the
// engine library).
#pragma once

#include <cstring>
#include <vector>

#include "replica/EngineTypes.h"

namespace InStage_Client {

// Where a replicated item is. 0 and 1 are the values this client tests; the server
// may send others, which are kept as they come.
enum EXISTIN : UINT { EXISTIN_OWNER = 0, EXISTIN_WORLD = 1 };

// Where a flower grows and how its growth ended; the enumerators are the server's,
// the client only keeps the numbers.
enum tagEXISTFLOWERIN : LONG { EXISTFLOWERIN_DEFAULT = 1 };
enum tagGROWINGRESULT : LONG { GROWINGRESULT_DEFAULT = 7 };
using EXISTFLOWERIN = tagEXISTFLOWERIN;
using GROWINGRESULT = tagGROWINGRESULT;

using LONG_VECTOR = std::vector<LONG>;
using UUID_VECTOR2 = std::vector<GUID>;
// One texture-set index per mesh element of a furniture model.
using CAppearance = std::vector<WORD>;

// One entry of a merchant's fresh-sales list.
struct CFreshSaleItem {
    WORD code = 0;
    LONG number = 0;
    bool operator==(const CFreshSaleItem&) const = default;
};
using CFreshSales = std::vector<CFreshSaleItem>;

// Local data members: a word that never travels and that nothing reads.
struct CBuildingLocalData {
    DWORD word = 0;
};
struct CMerchantLocalData {
    DWORD word = 0;
};

// A text of at most N bytes in a fixed array with a terminating zero.
template <int N>
class CWizCharString {
public:
    static constexpr int kCapacity = N;

    CWizCharString() = default;
    CWizCharString(const char* text) { Set(text); }

    // Keeps at most N bytes of the text.
    void Set(const char* text, size_t n)
    {
        if (!text) n = 0;
        if (n > static_cast<size_t>(N)) n = N;
        if (n) std::memcpy(m_text, text, n);
        std::memset(m_text + n, 0, sizeof m_text - n);
    }
    void Set(const char* text) { Set(text, text ? std::strlen(text) : 0); }
    void Empty() { std::memset(m_text, 0, sizeof m_text); }

    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }
    int GetLength() const { return static_cast<int>(std::strlen(m_text)); }
    bool IsEmpty() const { return m_text[0] == 0; }

    friend bool operator==(const CWizCharString& a, const CWizCharString& b) { return std::strcmp(a.m_text, b.m_text) == 0; }

private:
    char m_text[N + 1] = {};
};

// A room code of at most 10 characters.
using CBuildingRoomCode = CWizCharString<10>;

} // namespace InStage_Client
