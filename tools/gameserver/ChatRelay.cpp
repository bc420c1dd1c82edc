#include "gameserver/ChatRelay.h"

#include <algorithm>

#include "radedoziraze/DRVector.h"
#include "rpc/FLString.h"
#include "rpc/ServerMirror.h"

namespace gameserver {
namespace {

std::vector<BYTE> Bytes(const CSSPacket& p)
{
    return std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize());
}

std::vector<BYTE> ColouredLine(SSMACHINEID speaker, const std::string& text, DWORD colour)
{
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::RecvColoredChatLine(args, speaker, CFLString<300>(text.c_str()), colour);
    return Bytes(args);
}

std::vector<BYTE> LineAt(SSMACHINEID speaker, const std::string& text)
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
        const size_t next = pos + (static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1);
        if (next > kMaxChatText) break;
        pos = next;
    }
    return std::string(text.substr(0, pos));
}

bool SameParty(const std::vector<Party>& parties, const std::string& a, const std::string& b)
{
    for (const Party& p : parties) {
        const bool hasA = std::find(p.members.begin(), p.members.end(), a) != p.members.end();
        const bool hasB = std::find(p.members.begin(), p.members.end(), b) != p.members.end();
        if (hasA && hasB) return true;
    }
    return false;
}

std::vector<ChatDelivery> PlanChat(const ChatPeer& sender, const std::vector<ChatPeer>& others,
                                   const ChatRequest& request, const std::vector<Party>& parties)
{
    // A text with a zero byte would end early on the wire: only what comes before it goes.
    const std::string text = CutChatText(std::string_view(request.text.c_str()));
    std::vector<ChatDelivery> out;
    for (const ChatPeer& peer : others) {
        ChatDelivery d;
        d.to = peer.id;
        switch (request.kind) {
        case ChatRequest::Kind::yell:
            d.id = kRecvChatLineAt;
            d.args = LineAt(sender.id, text);
            break;
        case ChatRequest::Kind::chat:
            d.id = kRecvColoredChatLine;
            d.args = ColouredLine(sender.id, text, request.colour);
            break;
        case ChatRequest::Kind::whisper:
            d.id = kRecvColoredChatLine;
            d.args = ColouredLine(sender.id, text, peer.id == request.target ? request.colour : request.otherColour);
            break;
        case ChatRequest::Kind::party:
            d.id = kRecvColoredChatLine;
            d.args = ColouredLine(sender.id, text,
                                  SameParty(parties, sender.user, peer.user) ? request.colour : request.otherColour);
            break;
        }
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace gameserver
