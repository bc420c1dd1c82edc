// The tree table from arbitrary bytes, then every row read at every tree, age and
// season value, in and out of the table.
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "objects/TreeTable.h"

int FuzzOneInput(const uint8_t* data, size_t size)
{
    ParseTreeTable(data, size);
    LONG sum = 0;
    const LONG trees[] = {-1, 0, 7, 29, 30, 0x7FFF};
    const LONG ages[] = {-1, 0, 19, 29, 30, 39, 1000};
    const LONG seasons[] = {-5, 0, 9, 25, 45, 49, 50, 1000};
    for (int row = 0; row < kTreeRows; ++row)
        for (LONG t : trees)
            for (LONG a : ages)
                for (LONG s : seasons) sum += TreeTableValue(row, t, a, s);
    static volatile LONG sink = 0;
    sink = sink + (sum & 1);
    return 0;
}
