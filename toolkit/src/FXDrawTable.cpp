#include "tarvofox/FXDrawTable.h"

#include "WholeTable.h"
#include "platform/Seam.h"

namespace {

constexpr const char* kDrawSeam = "the toolkit's drawing table (GiveFnptrsToInterface)";
constexpr const char* kExtraSeam = "the toolkit's extra functions (GiveETCfuncToInterface)";

constexpr const char* kDrawSlots[] = {
    "set2DOrigin",     "get2DOrigin",      "add2DOrigin",   "draw2DSprite",       "draw2DSpriteShaded", "setForeground",
    "drawLine",        "fillRectangle",    "drawRectangle", "drawRoundRectangle", "setTextFont",        "drawText",
    "drawTextEffect",  "setClipRectangle", "fillPolygon",   "setStipple",         "setLineStyle",       "playSound",
    "beginBufferDraw", "endBufferDraw",    "setBackground", "texWidth",           "texHeight",
};

// The copies in force: the tables are handed over by address and copied, so that a
// caller's table may go once it was given.
drawingfuncs_s g_drawCopy{};
ETCfuncs_s g_extraCopy{};
const drawingfuncs_s* g_table = nullptr;
const ETCfuncs_s* g_etc = nullptr;

// A table with a slot left empty would draw without that slot in silence: the slot is
// named, and the program stops where it hands the table over.
const drawingfuncs_s* WholeTable(const drawingfuncs_s& table)
{
    tarvofox_detail::StopOnEmptySlot(table, kDrawSlots, kDrawSeam);
    g_drawCopy = table;
    return &g_drawCopy;
}

constexpr const char* kExtraSlots[] = {"setViewKeyboard"};

const ETCfuncs_s* WholeExtras(const ETCfuncs_s& table)
{
    tarvofox_detail::StopOnEmptySlot(table, kExtraSlots, kExtraSeam);
    g_extraCopy = table;
    return &g_extraCopy;
}

} // namespace

void GiveFnptrsToInterface(const drawingfuncs_s* table) { g_table = table ? WholeTable(*table) : nullptr; }

void GiveETCfuncToInterface(const ETCfuncs_s* table) { g_etc = table ? WholeExtras(*table) : nullptr; }

const drawingfuncs_s& fxDrawTable() { return platform::InstalledSeam(g_table, kDrawSeam); }

void fxSetViewKeyboard(FXbool mayRead) { platform::InstalledSeam(g_etc, kExtraSeam).setViewKeyboard(mayRead); }
