/*
 * Builds the replicated objects and their member records from a class id, and passes the objects'
 * hook methods on to the installed hooks. One macro list of ids and classes expands into the
 * run-time class table and both factories, so a class added there reaches all three.
 */
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Hooks.h"
#include "replica/Items.h"
#include "replica/Players.h"

namespace in_stage_client {

// Every replicated class in class-id order: (class id, object class).
// clang-format off
#define RHM_REPLICA_CLASSES(X)                                                                   \
    X(1000, PlayerCast) X(1001, PlayerPrivData) X(1002, Clothing) X(1003, Furniture)              \
    X(1004, Building) X(1005, Merchant) X(1006, Money) X(1007, Flower) X(1008, WarpGate)          \
    X(1009, FishingRod) X(1010, Fish) X(1011, DealSession) X(1012, SkinCream) X(1013, TaroCard)   \
    X(1014, AvatarLife) X(1015, FoodItem)
// clang-format on

#define RHM_RUNTIME_CLASS(id, C) {id, &typeid(C)},
// Entries are found by position: a class with id 1003 sits at index 3, and the class tables take
// that address directly. The list must therefore stay in id order without gaps.
const CEORuntimeClass g_runtimeClasses[CEOClient::kClassCount] = {RHM_REPLICA_CLASSES(RHM_RUNTIME_CLASS)};
#undef RHM_RUNTIME_CLASS

// An id outside the list gives null, so the result needs a test before use.
CEOClientObject* CreateObject(WORD classId)
{
    switch (classId) {
#define RHM_MAKE_OBJECT(id, C)                                                                                         \
    case id: return new C;
        RHM_REPLICA_CLASSES(RHM_MAKE_OBJECT)
#undef RHM_MAKE_OBJECT
    default: return nullptr;
    }
}

// The record type is found by pasting _Data to the class name, so a listed class must have one
// named that way.
CEOClientObjectData* CreateObjectData(WORD classId)
{
    switch (classId) {
#define RHM_MAKE_DATA(id, C)                                                                                           \
    case id: return new C##_Data;
        RHM_REPLICA_CLASSES(RHM_MAKE_DATA)
#undef RHM_MAKE_DATA
    default: return nullptr;
    }
}

// Each named hook forwards to the installed hooks.
#define RHM_HOOK_BODY(C, H)                                                                                            \
    void C::H() { GetReplicaHooks().C##_##H(*this); }
// The class and hook names are pasted together: Furniture's OnPartsChanged calls
// Furniture_OnPartsChanged on the hooks, with the object as argument.
RHM_REPLICA_HOOKS(RHM_HOOK_BODY)
#undef RHM_HOOK_BODY
#undef RHM_REPLICA_CLASSES

} // namespace in_stage_client
