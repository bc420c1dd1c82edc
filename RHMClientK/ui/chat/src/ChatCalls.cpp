/*
 * Sends the player's chat lines and public sign to the server through the RPC proxy, wrapping each
 * text in a CString. A true result means only that the proxy returned RPC_OK, not that anyone has
 * read the line.
 */
#include "chat/ChatCalls.h"

#include "platform/CString.h"
#include "rpc/Proxy.h"

namespace chat {

bool ProxyChatCalls::SendChatMessage(const std::string& text, DWORD colour)
{
    return m_proxy->SendChatMessage(m_self, m_server, CString(text), colour) == RPC_OK;
}

bool ProxyChatCalls::SendYellMessage(const std::string& text, DWORD colour)
{
    return m_proxy->SendYellMessage(m_self, m_server, CString(text), colour) == RPC_OK;
}

// Both colours travel with the line. RecvColoredChatLine tells by colour whether to show the words
// or a mask, so swapping the two would show the whisper to the wrong people.
bool ProxyChatCalls::SendWhisperMessage(const std::string& text, SSMACHINEID target, DWORD targetColour,
                                        DWORD otherColour)
{
    return m_proxy->SendWhisperMessage(m_self, m_server, CString(text), target, targetColour, otherColour) == RPC_OK;
}

bool ProxyChatCalls::SendPartyMessage(const std::string& text, DWORD memberColour, DWORD otherColour)
{
    return m_proxy->SendPartyMessage(m_self, m_server, CString(text), memberColour, otherColour) == RPC_OK;
}

bool ProxyChatCalls::SetupPublicInformation(const std::string& text)
{
    return m_proxy->SetupPublicInformation(m_self, m_server, CString(text)) == RPC_OK;
}

bool ProxyChatCalls::ShutdownPublicInformation()
{
    return m_proxy->ShutdownPublicInformation(m_self, m_server) == RPC_OK;
}

} // namespace chat
