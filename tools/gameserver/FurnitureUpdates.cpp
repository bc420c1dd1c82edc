/*
 * Reads a client's change message for a piece of furniture and applies the members a client may
 * set. Everything is decoded into a scratch object first, and the real one is touched only after
 * the end mark, so a malformed message changes nothing.
 */
#include "gameserver/FurnitureUpdates.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "replica/MemberNames.h"

namespace gameserver {

using namespace in_stage_client;

namespace {

bool IsAppearance(const MemberSpec& spec) { return spec.name == &nm::appearance; }

bool ClientMaySet(const MemberSpec& spec, bool mayRedress)
{
    return spec.name == &nm::type2 || (mayRedress && IsAppearance(spec));
}

} // namespace

std::optional<ClientFurnitureUpdate> ApplyClientFurnitureUpdate(Furniture& furniture, CSSPacket& in, bool mayRedress)
{
    const ClassTable& table = furniture.Table();
    const int n = table.WireCount();
    Furniture scratch;
    std::vector<int> applied;
    bool refused = false;
    try {
        for (int pass = 0;; ++pass) {
            BYTE index = 0;
            wire::Codec<BYTE>::Read(in, index);
            // The member count doubles as the end mark: with 5 members, 0 to 4 name a member, 5
            // ends the message and 6 is rejected.
            if (index == n) break;
            // Past the end mark, or more members than the class has: not a message of
            // this class.
            if (index > n || pass >= n) return std::nullopt;
            const MemberSpec& spec = table.Wire(index);
            if (spec.kind != MemberKind::plain || !spec.ops || !spec.ops->read) return std::nullopt;
            // Members the client may not set are read too, since the next index follows their
            // bytes.
            spec.ops->read(in, spec.ref(scratch).value);
            if (IsAppearance(spec) && !mayRedress) refused = true;
            // A repeated member is listed once; its last value wins, as each read overwrites
            // scratch.
            if (ClientMaySet(spec, mayRedress) && std::find(applied.begin(), applied.end(), index) == applied.end())
                applied.push_back(index);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    for (int index : applied) {
        const MemberSpec& spec = table.Wire(index);
        spec.ops->assign(spec.ref(furniture).value, spec.ref(scratch).value);
    }
    std::sort(applied.begin(), applied.end());
    return ClientFurnitureUpdate{std::move(applied), refused};
}

} // namespace gameserver
