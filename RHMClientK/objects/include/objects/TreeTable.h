// The tree shape table ".\Data\tree_info.yb" and the program-wide season value the
// trees blend their leaves and shapes with.
//
// The file is 150 records of 150 bytes, record = tree index x 5 + season (tree index
// 0..29, season 0..4); each record holds five rows of 30 bytes, one byte per tree age.
#pragma once

#include <cstddef>

#include "platform/Types.h"

inline constexpr int kTreeKinds = 30;
inline constexpr int kTreeSeasons = 5;
inline constexpr int kTreeAges = 30;
inline constexpr int kTreeRows = 5;
inline constexpr int kTreeRowBytes = kTreeAges;
inline constexpr int kTreeRecordBytes = kTreeRows * kTreeRowBytes;
inline constexpr int kTreeTableBytes = kTreeKinds * kTreeSeasons * kTreeRecordBytes;
static_assert(kTreeRecordBytes == 150 && kTreeTableBytes == 22500);

// The rows a tree reads (row 0 is kept but never read).
enum TreeRow : int {
    kTreeRowUnused = 0,
    kTreeRowScale = 1,  // mesh scale x 128
    kTreeRowLeaves = 2, // leaves per marker point
    kTreeRowSpread = 3, // leaf spread distance
    kTreeRowSize = 4,   // leaf sprite size x 30
};
inline constexpr BYTE kTreeRowDefaults[kTreeRows] = {0, 128, 3, 20, 30};
inline constexpr const char* kTreeTablePath = ".\\Data\\tree_info.yb";

extern BYTE g_treeTable[kTreeTableBytes];
// Season x 10 plus a blend fraction 0..9 towards the next season.
extern LONG g_treeSeason;

void FillDefaultTreeTable();
// The defaults, then the file's bytes over them (at most the table's size): a short
// file changes only the records it holds. Returns the number of bytes taken.
size_t ParseTreeTable(const BYTE* data, size_t size);
// Reads the installation's table; a missing file leaves the defaults.
void LoadTreeTable();
// Writes the table back to the installation's file; false when it cannot be written.
bool SaveTreeTable();
void SetTreeSeason(LONG value);

// One stored byte; tree index, season and age are kept inside the table.
BYTE TreeTableByte(int row, int tree, int season, int age);
// The row's value for the tree and age, blended between the season value's season
// and the next (season 4 blends into 0) in integers. Out-of-table tree indexes and
// ages are clamped to 0..29, season values to 0..49.
LONG TreeTableValue(int row, LONG tree, LONG age, LONG seasonValue);
