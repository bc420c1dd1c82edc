#include "gameserver/HobbyCalls.h"

#include "HandPhoneState.h"
#include "PlayerState.h"
#include "SocialState.h"
#include "VaseState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {

constexpr DWORD kFlowerGiven = 0, kNoFlower = 1, kTargetAbsent = 2;
constexpr DWORD kTaroCardReceived = 20099, kTaroReceipt = 20101, kItemBalloon = 20091;
// What one flower adds to the receiver's point of its kind.
constexpr LONG kFlowerPoints = 1;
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
    // A flower for oneself would only turn a flower into a point.
    if (c.user.empty() || !HeldKind(kind) || target == c.user) return kNoFlower;
    const SSMACHINEID receiver = c.server.MachineOf(target);
    if (receiver == SSMACHINEID::None) return kTargetAbsent;
    GameState& state = c.server.State();
    try {
        // The giver's flower and the receiver's point of that kind change together.
        const bool given = state.Transaction([&] {
            if (!ChangeFlowers(state, c.user, static_cast<int>(kind), -1)) return false;
            if (!AddFlowerPoint(state, target, static_cast<int>(kind), kFlowerPoints))
                throw StateError("no profile", 0); // the flower comes back
            return true;
        });
        if (!given) return kNoFlower;
    } catch (const StateError&) {
        return kNoFlower;
    }
    c.server.Places().SyncInventory(c.user);
    c.server.Places().SyncInventory(target);
    // The receiver sees the flower over its own avatar with who gave it, by the name
    // over the giver's avatar.
    CSSPacket args(CSSPacket::modeStore);
    const std::string text = NicknameOf(state, c.user) + " gave you a flower.";
    CRHMRpcServerMirror::EncodeArgs::InformItemBalloon(args, CString(text), kind, CString(""));
    c.server.SendTo(receiver, Packed(kItemBalloon, args));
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
