// The value types of the replicated classes' members that are the replicated
// object model's own (the engine's ids, vectors, dates and GUIDs come from the
// engine library).
#pragma once

#include <vector>

#include "replica/EngineTypes.h"
#include "rpc/FLString.h"

namespace in_stage_client {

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

// The fixed string class of room codes: the game records' fixed-capacity text.
template <int N>
using CWizCharString = CFLString<N>;

// A room code of at most 10 characters.
using CBuildingRoomCode = CWizCharString<10>;

} // namespace in_stage_client
