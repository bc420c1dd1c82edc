// The stand-in server's chat: a chat call from one connection becomes server calls
// to the other logged-on connections in the sender's place. Plain lines and yells
// go to everyone; a whisper reaches its target in the target's colour and everyone
// else in the other colour; a party line reaches the members of the sender's party
// (as the game state holds it now) in the member colour and everyone else in the other.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

namespace gameserver {

struct ServerCall;

// A party of the configuration, "party <name> <member id> ...": its first member leads
// it, and the game state holds it from the start like a party formed in play.
struct Party {
    std::string name;
    std::vector<std::string> members;
};

// Texts travel in 300 bytes at most.
inline constexpr size_t kMaxChatText = 300;
inline constexpr DWORD kRecvChatLineAt = 20009;
inline constexpr DWORD kRecvColoredChatLine = 20011;

struct ChatPeer {
    SSMACHINEID id = SSMACHINEID::None;
    std::string user;
};

struct ChatRequest {
    enum class Kind { chat, yell, whisper, party };
    Kind kind = Kind::chat;
    std::string text;
    DWORD colour = 0;      // chat, yell; the target's or the members' colour
    DWORD otherColour = 0; // whisper, party: everyone else's
    SSMACHINEID target = SSMACHINEID::None;
};

// The recipients of a line share its encoding: a crowd's line is encoded once (a
// whisper or party line twice, once per colour), not once per recipient.
struct ChatDelivery {
    SSMACHINEID to = SSMACHINEID::None;
    DWORD id = 0;
    std::shared_ptr<const std::vector<BYTE>> args;
};

// The text cut to 300 bytes without splitting a two-byte character.
std::string CutChatText(std::string_view text);

// The calls the request makes, one per other connection of the place (`others`
// never holds the sender), in the order of `others`. `senderParty` is the sender's
// party (empty when it is in none); only a party line looks at it.
std::vector<ChatDelivery> PlanChat(const ChatPeer& sender, const std::vector<ChatPeer>& others,
                                   const ChatRequest& request, const std::vector<std::string>& senderParty);

} // namespace gameserver
