/*
 * Plans who receives what when a client chats, without sending anything itself. PlanChat cuts the
 * text, encodes it as the arguments of a client call and returns one delivery for each other peer.
 * Deliveries share the encoded bytes through a shared pointer, so a line is encoded at most twice,
 * once per colour, however many peers there are.
 */
#include "gameserver/ChatRelay.h"

#include <algorithm>

#include "radedoziraze/DRVector.h"
#include "rpc/FLString.h"
#include "rpc/ServerMirror.h"

namespace gameserver {
namespace {

using Encoded = std::shared_ptr<const std::vector<BYTE>>;

Encoded Bytes(const CSSPacket& p)
{
    return std::make_shared<const std::vector<BYTE>>(p.GetBuffer(), p.GetBuffer() + p.GetSize());
}

Encoded ColouredLine(SSMACHINEID speaker, const std::string& text, DWORD colour)
{
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::RecvColoredChatLine(args, speaker, CFLString<300>(text.c_str()), colour);
    return Bytes(args);
}

Encoded LineAt(SSMACHINEID speaker, const std::string& text)
{
    // The stand-in does not follow the avatars about: the place is the origin.
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::RecvChatLineAt(args, speaker, C3DVector{}, CFLString<300>(text.c_str()), 0);
    return Bytes(args);
}

} // namespace

std::string CutChatText(std::string_view text)
{
    if (text.size() <= kMaxChatText) return std::string(text);
    size_t pos = 0;
    while (pos < text.size()) {
        // A byte of 0x80 or more opens a two-byte character, which is kept or dropped whole. Were
        // the limit 10, nine plain letters followed by such a character would be cut to 9 bytes,
        // since the next step would reach 11.
        const size_t next = pos + (static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1);
        if (next > kMaxChatText) break;
        pos = next;
    }
    return std::string(text.substr(0, pos));
}

std::vector<ChatDelivery> PlanChat(const ChatPeer& sender, const std::vector<ChatPeer>& others,
                                   const ChatRequest& request, const std::vector<std::string>& senderParty)
{
    // A text with a zero byte would end early on the wire: only what comes before it goes.
    const std::string text = CutChatText(std::string_view(request.text.c_str()));
    std::vector<ChatDelivery> out;
    if (others.empty()) return out;
    const DWORD id = request.kind == ChatRequest::Kind::yell ? kRecvChatLineAt : kRecvColoredChatLine;
    const Encoded first =
        id == kRecvChatLineAt ? LineAt(sender.id, text) : ColouredLine(sender.id, text, request.colour);
    Encoded other; // the other colour's, made when someone needs it
    out.reserve(others.size());
    for (const ChatPeer& peer : others) {
        // Stays true for a yell or plain chat, so those never need the second encoding. Peers
        // outside a whisper or party are not left out: they get the same text in otherColour. A
        // whisper's target is matched by machine id, party members by user.
        bool inColour = true;
        if (request.kind == ChatRequest::Kind::whisper) inColour = peer.id == request.target;
        else if (request.kind == ChatRequest::Kind::party)
            inColour = std::find(senderParty.begin(), senderParty.end(), peer.user) != senderParty.end();
        if (!inColour && !other) other = ColouredLine(sender.id, text, request.otherColour);
        out.push_back(ChatDelivery{peer.id, id, inColour ? first : other});
    }
    return out;
}

} // namespace gameserver
