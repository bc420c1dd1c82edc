/*
 * Keeps one global byte table of tree values, filed by tree kind, season, row and age, and answers
 * look-ups in it. Loading fills in the defaults and then lays the file's bytes over them, so a
 * missing or short file still leaves a complete table. Look-ups clamp their arguments instead of
 * failing.
 */
#include "objects/TreeTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/YStream.h"

BYTE g_treeTable[kTreeTableBytes] = {};
LONG g_treeSeason = 20;

namespace {

int Clamp(LONG v, int high) { return static_cast<int>(std::clamp<LONG>(v, 0, high)); }

} // namespace

void FillDefaultTreeTable()
{
    for (int record = 0; record < kTreeKinds * kTreeSeasons; ++record)
        for (int row = 0; row < kTreeRows; ++row)
            std::memset(g_treeTable + record * kTreeRecordBytes + row * kTreeRowBytes, kTreeRowDefaults[row],
                        kTreeRowBytes);
}

size_t ParseTreeTable(const BYTE* data, size_t size)
{
    // Defaults go in first because only n bytes are overwritten: whatever data does not cover
    // keeps its default.
    FillDefaultTreeTable();
    const size_t n = data ? std::min<size_t>(size, kTreeTableBytes) : 0;
    if (n) std::memcpy(g_treeTable, data, n);
    return n;
}

void LoadTreeTable()
{
    CYStream s;
    if (!s.Open(kTreeTablePath, false)) {
        FillDefaultTreeTable();
        return;
    }
    std::vector<BYTE> bytes(static_cast<size_t>(std::clamp<LONG>(s.Length(), 0, kTreeTableBytes)));
    s.ReadBytes(bytes.data(), static_cast<int>(bytes.size()));
    s.Close();
    ParseTreeTable(bytes.data(), bytes.size());
}

bool SaveTreeTable()
{
    CYStream s;
    if (!s.OpenWrite(kTreeTablePath, false)) return false;
    // The raw table: no length before it.
    for (BYTE b : g_treeTable) s.WriteChar(static_cast<char>(b));
    s.Close();
    return true;
}

void SetTreeSeason(LONG value) { g_treeSeason = value; }

BYTE TreeTableByte(int row, int tree, int season, int age)
{
    const int record = Clamp(tree, kTreeKinds - 1) * kTreeSeasons + Clamp(season, kTreeSeasons - 1);
    return g_treeTable[record * kTreeRecordBytes + Clamp(row, kTreeRows - 1) * kTreeRowBytes +
                       Clamp(age, kTreeAges - 1)];
}

LONG TreeTableValue(int row, LONG tree, LONG age, LONG seasonValue)
{
    const int s = Clamp(seasonValue, kTreeSeasons * 10 - 1);
    // The tens pick the season, the units the share of the following one, and the last season
    // wraps to season 0. For seasonValue 13, with byte 10 in season 1 and 20 in the following
    // season, f is 3 and the result is (10 * 7 + 20 * 3) / 10 = 13.
    const int s0 = s / 10, s1 = (s0 + 1) % kTreeSeasons, f = s % 10;
    const int t = Clamp(tree, kTreeKinds - 1), a = Clamp(age, kTreeAges - 1);
    return (TreeTableByte(row, t, s0, a) * (10 - f) + TreeTableByte(row, t, s1, a) * f) / 10;
}
