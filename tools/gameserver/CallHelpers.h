// The small helpers the stand-in server's call and configuration files share
// (with the state guard of StateGuard.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "StateGuard.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"

namespace gameserver {

// A call to a client, its arguments written by `encode`.
template <typename F>
ServerCall Call(DWORD id, F&& encode)
{
    CSSPacket args(CSSPacket::modeStore);
    encode(args);
    return ServerCall{id, std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())};
}

// The items row an item's object id stands for; -1 for an id that is no item.
inline std::int64_t RowOf(const EOOBJECTID& item)
{
    const DWORD v = ObjectIdValue(item);
    return v > kItemObjectIdBase ? static_cast<std::int64_t>(v - kItemObjectIdBase) : -1;
}

// The furniture row a furniture's object id stands for; -1 for an id that is no
// furniture.
inline std::int64_t FurnitureRowOf(const EOOBJECTID& id)
{
    const DWORD v = ObjectIdValue(id);
    return v > kFurnitureObjectIdBase && v < kItemObjectIdBase ? static_cast<std::int64_t>(v - kFurnitureObjectIdBase)
                                                               : -1;
}

// A configuration word with its underscores read as blanks.
inline std::string Blanks(std::string text)
{
    for (char& c : text)
        if (c == '_') c = ' ';
    return text;
}

} // namespace gameserver
