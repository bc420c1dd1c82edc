/*
 * Expands one macro list of member names three times: into text pointers, into a table of their
 * addresses in list order, and into a count.
 */
#include "replica/MemberNames.h"

namespace in_stage_client {

namespace nm {
// Each list entry becomes a pointer to its own spelling, so a name and its text can't drift apart.
#define RHM_DEFINE_NAME(n) const char* n = #n;
RHM_REPLICA_MEMBER_NAMES(RHM_DEFINE_NAME)
#undef RHM_DEFINE_NAME
} // namespace nm

// The table holds the address of each pointer, not the text, so a reader sees what the pointer
// holds at that moment.
#define RHM_NAME_ADDRESS(n) &nm::n,
const char** const g_memberNameTable[kMemberNameCount] = {RHM_REPLICA_MEMBER_NAMES(RHM_NAME_ADDRESS)};
#undef RHM_NAME_ADDRESS

// Each name adds +1 after the leading 0, so three names give 0 +1 +1 +1 = 3. A kMemberNameCount
// that is too large would otherwise leave null entries at the end of the table.
#define RHM_COUNT_NAME(n) +1
static_assert((0 RHM_REPLICA_MEMBER_NAMES(RHM_COUNT_NAME)) == kMemberNameCount);
#undef RHM_COUNT_NAME

} // namespace in_stage_client
