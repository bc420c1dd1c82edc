/*
 * Holds at most one pending bridge command as a word list, its name first and its arguments after
 * it. A command is chosen by table index or by name; the name form finds the row and hands its
 * index on. Queuing replaces what was pending, while an unknown name or index leaves it untouched.
 */
#include "app/BridgeCommands.h"

#include <iterator>

#include "platform/PathResolver.h"

namespace {

// A row's position is the index SetBridgeCommand takes: WarpIntoShop is 4, though its first number
// is 5.
constexpr BridgeCommandInfo kTable[] = {
    {"FirstConnect", 1, -1},          {"SetPlayerAppearance", 2, -1},
    {"WarpIntoPrivRoom", 3, 13},      {"WarpIntoOutside", 4, 14},
    {"WarpIntoShop", 5, 15},          {"WarpIntoVesto", 6, 16},
    {"WarpIntoChattel", 7, 17},       {"KnockAndWarpIntoPrivRoom", 8, 18},
    {"WarpIntoBuildingFront", 9, 14},
};

std::vector<std::string> g_pending;

} // namespace

std::span<const BridgeCommandInfo> BridgeCommandTable() { return kTable; }

const BridgeCommandInfo* FindBridgeCommand(std::string_view name)
{
    for (const BridgeCommandInfo& row : kTable)
        if (platform::EqualsNoCase(row.name, name)) return &row;
    return nullptr;
}

bool SetBridgeCommand(int index, const std::vector<std::string>& args)
{
    if (index < 0 || static_cast<size_t>(index) >= std::size(kTable)) return false;
    g_pending.clear();
    g_pending.reserve(args.size() + 1);
    g_pending.emplace_back(kTable[index].name);
    g_pending.insert(g_pending.end(), args.begin(), args.end());
    return true;
}

bool SetBridgeCommand(std::string_view name, const std::vector<std::string>& args)
{
    const BridgeCommandInfo* row = FindBridgeCommand(name);
    // The row points into kTable, so subtracting gives its index.
    return row && SetBridgeCommand(static_cast<int>(row - kTable), args);
}

int ClearBridgeCommand()
{
    g_pending.clear();
    return 0;
}

bool HasBridgeCommand() { return !g_pending.empty(); }

const std::vector<std::string>& PendingBridgeCommands() { return g_pending; }
