#include "gameserver/HobbyCalls.h"

#include "PlayerState.h"
#include "VaseState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {

constexpr DWORD kFlowerGiven = 0, kNoFlower = 1, kTargetAbsent = 2;
constexpr DWORD kTaroCardReceived = 20099, kTaroReceipt = 20101;
constexpr int kFlowerSlots = 4;

// The flower kinds 0..3 are the four counts the player holds.
bool HeldKind(LONG kind) { return kind >= 0 && kind < kFlowerSlots; }

std::string ShownName(GameState& state, const std::string& account)
{
    try {
        const std::optional<AvatarRecord> a = AvatarOf(state, account);
        return a && !a->name.empty() ? a->name : account;
    } catch (const StateError&) {
        return account;
    }
}

ServerCall Packed(DWORD id, CSSPacket& args)
{
    return ServerCall{id, std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())};
}

bool TakeFlower(const InventoryCaller& c, LONG kind)
{
    try {
        return ChangeFlowers(c.server.State(), c.user, static_cast<int>(kind), -1);
    } catch (const StateError&) {
        return false;
    }
}

} // namespace

DWORD AnswerMoveFlowerToVase(const InventoryCaller& c, LONG kind, const EOOBJECTID& vase)
{
    const DWORD id = ObjectIdValue(vase);
    if (c.user.empty() || !HeldKind(kind) || id <= kFurnitureObjectIdBase || id >= kItemObjectIdBase) return kNoFlower;
    const std::int64_t row = id - kFurnitureObjectIdBase;
    GameState& state = c.server.State();
    try {
        const bool moved = state.Transaction([&] {
            if (!ChangeFlowers(state, c.user, static_cast<int>(kind), -1)) return false;
            if (!AddFlowerToVase(state, row, kind)) throw StateError("no vase", 0); // the count comes back
            return true;
        });
        if (!moved) return kNoFlower;
    } catch (const StateError&) {
        return kNoFlower;
    }
    c.server.Places().SyncInventory(c.user);
    return kFlowerGiven;
}

DWORD AnswerSendFlowerToTarget(const InventoryCaller& c, const std::string& target, LONG kind)
{
    if (c.user.empty() || !HeldKind(kind)) return kNoFlower;
    if (c.server.MachineOf(target) == SSMACHINEID::None) return kTargetAbsent;
    if (!TakeFlower(c, kind)) return kNoFlower;
    c.server.Places().SyncInventory(c.user);
    return kFlowerGiven;
}

void RelayTaroCard(const InventoryCaller& c, SSMACHINEID target, int card, bool reversed, int kind,
                   const std::string& text)
{
    if (c.user.empty() || target == c.id || c.server.UserOf(target).empty()) return;
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::TaroCardReceived(
        args, CString(c.user), CString(ShownName(c.server.State(), c.user)), card, reversed, kind, CString(text));
    c.server.SendTo(target, Packed(kTaroCardReceived, args));
}

void RelayTaroReceipt(const InventoryCaller& c, SSMACHINEID origin)
{
    if (c.user.empty() || origin == c.id || c.server.UserOf(origin).empty()) return;
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::OKSignalReceived(args, CString(ShownName(c.server.State(), c.user)));
    c.server.SendTo(origin, Packed(kTaroReceipt, args));
}

} // namespace gameserver
