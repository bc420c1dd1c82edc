// The 38 built-in schedules: each a list of tasks (number, argument), the
// conditions that interrupt it and the sound kinds it listens to.
#include <iterator>

#include "creatures/Brain.h"

namespace {

// Task 84 drops the route, 57 sets activity 1 and 1 waits five seconds. The next list is
// identical; the two schedules differ in their masks in kSchedules.
constexpr ScheduleTask k0[] = {{84, 0}, {57, 1.0f}, {1, 5.0f}}; // IdleStand
constexpr ScheduleTask k1[] = {{84, 0}, {57, 1.0f}, {1, 5.0f}}; // Idle Trigger
// Task 19 picks the walking activity and ignores its argument, so 9999 has no effect. Task 89 then
// waits for the route to end.
constexpr ScheduleTask k2[] = {{19, 9999.0f}, {89, 0}};         // Idle Walk
// Task 83 doesn't complete by itself, so this schedule lasts until one of its interrupt conditions
// ends it.
constexpr ScheduleTask k3[] = {{84, 0}, {57, 1.0f}, {83, 0}};   // Ambush
// A round trip to a hint node: 25 picks the node, 14 plans the way and 22 saves the starting place
// before the creature moves. On arrival 31 and 24 take yaw and activity from the node, then 15
// plans the way back to the saved place. Tasks 23 and 26 must stay last, because they erase the
// position and the node that the earlier steps read.
constexpr ScheduleTask k4[] = {{25, 0}, {14, 0}, {22, 0}, {19, 0}, {89, 0}, {31, 0},
                               {24, 0}, {15, 0}, {19, 0}, {89, 0}, {23, 0}, {26, 0}}; // Active Idle
constexpr ScheduleTask k5[] = {{84, 0}, {57, 1.0f}, {65, 0}, {28, 0}};                // Wake Angry
constexpr ScheduleTask k6[] = {{84, 0}, {57, 1.0f}, {28, 0}};                         // Alert Face
// Task 87 sets memory bit 0x40 before the flinch plays. Task 58 then switches to schedule type 5,
// which kTypes maps to Alert Face, so the flinch is followed by a turn.
constexpr ScheduleTask k7[] = {{84, 0}, {87, 64.0f}, {27, 0}, {58, 5.0f}};            // Alert Small Flinch
constexpr ScheduleTask k8[] = {{84, 0}, {57, 1.0f}, {1, 20.0f}, {4, 1.0f}};           // Alert Stand
// Same shape as Active Idle, with a heard sound as the goal: 22 saves the place, 16 plans the way
// to the sound, and after activity 1 and a ten second wait 15 leads back.
constexpr ScheduleTask k9[] = {{84, 0},    {22, 0},    {16, 0}, {28, 0}, {19, 0}, {89, 0},
                               {61, 1.0f}, {1, 10.0f}, {15, 0}, {19, 0}, {89, 0}, {23, 0}}; // InvestigateSound
constexpr ScheduleTask k10[] = {{84, 0}, {57, 1.0f}, {83, 0}};                              // Combat Stand
constexpr ScheduleTask k11[] = {{84, 0}, {57, 1.0f}, {30, 0}};                              // Combat Face
constexpr ScheduleTask k12[] = {{84, 0}, {57, 1.0f}, {2, 2.0f}};                            // Standoff
constexpr ScheduleTask k13[] = {{84, 0}, {61, 33.0f}};                                      // Arm Weapon
constexpr ScheduleTask k14[] = {{84, 0}, {61, 32.0f}};                                      // Reload
constexpr ScheduleTask k15[] = {{84, 0}, {30, 0}, {34, 0}};                                 // Range Attack1
constexpr ScheduleTask k16[] = {{84, 0}, {30, 0}, {35, 0}};                                 // Range Attack2
constexpr ScheduleTask k17[] = {{84, 0}, {30, 0}, {36, 0}};                                 // Primary Melee Attack
constexpr ScheduleTask k18[] = {{84, 0}, {30, 0}, {37, 0}};                                 // Secondary Melee Attack
constexpr ScheduleTask k19[] = {{84, 0}, {30, 0}, {44, 0}};                                 // Special Attack1
constexpr ScheduleTask k20[] = {{84, 0}, {30, 0}, {45, 0}};                                 // Special Attack2
// Task 59 comes first so that failure type 13, the Fail schedule, is already stored if task 8
// finds no route.
constexpr ScheduleTask k21[] = {{59, 13.0f}, {8, 0}, {18, 0}, {89, 0}};                     // Chase Enemy
// After a 0.2 s pause, 69 looks for cover from the enemy and 18 and 89 run there. Bit 2 is
// remembered on arrival, and 30 then turns to where the enemy was last seen. k36 holds the same
// list with a different interrupt mask.
constexpr ScheduleTask k22[] = {{84, 0}, {1, 0.2f},  {69, 0}, {18, 0},
                                {89, 0}, {87, 2.0f}, {30, 0}, {1, 1.0f}};    // tlChaseEnemyFailed
constexpr ScheduleTask k23[] = {{87, 64.0f}, {84, 0}, {27, 0}};              // Small Flinch
// Task 76 has to be last: its run step calls RunDying and doesn't complete the task itself.
constexpr ScheduleTask k24[] = {{84, 0}, {67, 0}, {76, 0}};                  // Die
// Task 61 lasts until the animation ends; the zero wait after it completes the first time it runs.
constexpr ScheduleTask k25[] = {{84, 0}, {61, 65.0f}, {1, 0}};               // Victory Dance
// Plays activity 40 to its end, then sets 41 and holds it through task 83. k27 does the same with
// 42 and 43.
constexpr ScheduleTask k26[] = {{84, 0}, {61, 40.0f}, {57, 41.0f}, {83, 0}}; // Barnacle Victim
constexpr ScheduleTask k27[] = {{84, 0}, {61, 42.0f}, {57, 43.0f}, {83, 0}}; // Barnacle Chomp
constexpr ScheduleTask k28[] = {{84, 0}, {83, 0}};                           // Error
// Task 5 plans the walk and 89 waits for it. Only then may 80 put the creature exactly on the
// target's origin, since doing it sooner would skip the walk. Task 81 copies the target's yaw, 28
// turns to it, and 77 and 78 wait for the script and play it.
constexpr ScheduleTask k29[] = {{5, 1.0f}, {89, 0}, {80, 0}, {81, 0},
                                {28, 0},   {79, 0}, {77, 0}, {78, 0}}; // WalkToScript
constexpr ScheduleTask k30[] = {{6, 1.0f}, {89, 0}, {80, 0}, {81, 0},
                                {28, 0},   {79, 0}, {77, 0}, {78, 0}};                         // RunToScript
constexpr ScheduleTask k31[] = {{84, 0}, {77, 0}, {78, 0}};                                    // WaitForScript
constexpr ScheduleTask k32[] = {{84, 0}, {81, 0}, {28, 0}, {77, 0}, {78, 0}};                  // FaceScript
constexpr ScheduleTask k33[] = {{84, 0}, {61, 25.0f}};                                         // Cower
// The final 85 turns the creature 179 degrees from the way it faces on arrival, close to a full
// about-turn.
constexpr ScheduleTask k34[] = {{84, 0}, {74, 0}, {18, 0}, {89, 0}, {87, 2.0f}, {85, 179.0f}}; // TakeCoverFromOrigin
constexpr ScheduleTask k35[] = {{84, 0}, {68, 0}, {18, 0}, {89, 0}, {87, 2.0f}, {85, 179.0f}}; // TakeCoverFromBestSound
constexpr ScheduleTask k36[] = {{84, 0}, {1, 0.2f},  {69, 0}, {18, 0},
                                {89, 0}, {87, 2.0f}, {30, 0}, {1, 1.0f}}; // tlTakeCoverFromEnemy
// After two seconds, task 3 holds the creature until the local player is near, unless a condition
// interrupts first.
constexpr ScheduleTask k37[] = {{84, 0}, {57, 1.0f}, {1, 2.0f}, {3, 0}};  // Fail

// Position is the schedule's identity: the enum in Schedules.cpp counts in the same order, so an
// entry inserted or moved here must be moved there too. A zero in the third column means that no
// condition interrupts the schedule; 0x300, for instance, listens to the two bits 0x100 and 0x200.
// Too many rows fail to compile, but a missing one would leave an entry with null tasks and a null
// name.
constexpr Schedule kSchedules[kScheduleCount] = {
    {k0, static_cast<LONG>(std::size(k0)), 0x78344, 0x7f, "IdleStand"},
    {k1, static_cast<LONG>(std::size(k1)), 0x300, 0, "Idle Trigger"},
    {k2, static_cast<LONG>(std::size(k2)), 0x78340, 0x59, "Idle Walk"},
    {k3, static_cast<LONG>(std::size(k3)), 0x18300, 0, "Ambush"},
    {k4, static_cast<LONG>(std::size(k4)), 0x38300, 0x27, "Active Idle"},
    {k5, static_cast<LONG>(std::size(k5)), 0, 0, "Wake Angry"},
    {k6, static_cast<LONG>(std::size(k6)), 0x18304, 0, "Alert Face"},
    {k7, static_cast<LONG>(std::size(k7)), 0, 0, "Alert Small Flinch"},
    {k8, static_cast<LONG>(std::size(k8)), 0x78354, 0x7f, "Alert Stand"},
    {k9, static_cast<LONG>(std::size(k9)), 0x30304, 0x20, "InvestigateSound"},
    {k10, static_cast<LONG>(std::size(k10)), 0x113f00, 0, "Combat Stand"},
    {k11, static_cast<LONG>(std::size(k11)), 0x113c00, 0, "Combat Face"},
    {k12, static_cast<LONG>(std::size(k12)), 0x131400, 0x20, "Standoff"},
    {k13, static_cast<LONG>(std::size(k13)), 0, 0, "Arm Weapon"},
    {k14, static_cast<LONG>(std::size(k14)), 0x200, 0, "Reload"},
    {k15, static_cast<LONG>(std::size(k15)), 0x130321, 0x20, "Range Attack1"},
    {k16, static_cast<LONG>(std::size(k16)), 0x130320, 0x20, "Range Attack2"},
    {k17, static_cast<LONG>(std::size(k17)), 0x110320, 0, "Primary Melee Attack"},
    {k18, static_cast<LONG>(std::size(k18)), 0x110320, 0, "Secondary Melee Attack"},
    {k19, static_cast<LONG>(std::size(k19)), 0x130321, 0x20, "Special Attack1"},
    {k20, static_cast<LONG>(std::size(k20)), 0x130321, 0x20, "Special Attack2"},
    {k21, static_cast<LONG>(std::size(k21)), 0x40033c00, 0x20, "Chase Enemy"},
    {k22, static_cast<LONG>(std::size(k22)), 0x33c00, 0x20, "tlChaseEnemyFailed"},
    {k23, static_cast<LONG>(std::size(k23)), 0, 0, "Small Flinch"},
    {k24, static_cast<LONG>(std::size(k24)), 0, 0, "Die"},
    {k25, static_cast<LONG>(std::size(k25)), 0, 0, "Victory Dance"},
    {k26, static_cast<LONG>(std::size(k26)), 0, 0, "Barnacle Victim"},
    {k27, static_cast<LONG>(std::size(k27)), 0, 0, "Barnacle Chomp"},
    {k28, static_cast<LONG>(std::size(k28)), 0, 0, "Error"},
    {k29, static_cast<LONG>(std::size(k29)), 0x300, 0, "WalkToScript"},
    {k30, static_cast<LONG>(std::size(k30)), 0x300, 0, "RunToScript"},
    {k31, static_cast<LONG>(std::size(k31)), 0x300, 0, "WaitForScript"},
    {k32, static_cast<LONG>(std::size(k32)), 0x300, 0, "FaceScript"},
    {k33, static_cast<LONG>(std::size(k33)), 0, 0, "Cower"},
    {k34, static_cast<LONG>(std::size(k34)), 0x10000, 0, "TakeCoverFromOrigin"},
    {k35, static_cast<LONG>(std::size(k35)), 0x10000, 0, "TakeCoverFromBestSound"},
    {k36, static_cast<LONG>(std::size(k36)), 0x10000, 0, "tlTakeCoverFromEnemy"},
    {k37, static_cast<LONG>(std::size(k37)), 0x3c00, 0, "Fail"},
};

} // namespace

// Valid indexes run from 0 to 37; anything else gives null, which callers must expect.
const Schedule* ScheduleAt(int index) { return index >= 0 && index < kScheduleCount ? &kSchedules[index] : nullptr; }

// Compares addresses, not contents. IdleStand and Idle Trigger have equal task lists yet give 0
// and 1, while a null pointer or a copy of a schedule gives -1.
int ScheduleIndexOf(const Schedule* schedule)
{
    for (int i = 0; i < kScheduleCount; ++i)
        if (schedule == &kSchedules[i]) return i;
    return -1;
}
