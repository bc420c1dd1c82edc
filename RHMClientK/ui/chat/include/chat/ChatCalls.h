// The chat line's calls to the game server, one-way, each true when the transport
// took it. The program sends them through the remote-call proxy; tests record them.
#pragma once

#include <string>

#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

class CRHMRpcClientToServer_Proxy;

namespace chat {

// The colours that travel with each kind of line.
inline constexpr DWORD kChatColour = 0xFFFFFFFF;
inline constexpr DWORD kWhisperTargetColour = 0xFF000000;
inline constexpr DWORD kWhisperOtherColour = 0xFF323232;
inline constexpr DWORD kPartyMemberColour = 0xFF1E1E1E;
inline constexpr DWORD kPartyOtherColour = 0xFF464646;

class IChatCalls {
public:
    virtual ~IChatCalls() = default;
    virtual bool SendChatMessage(const std::string& text, DWORD colour) = 0;
    virtual bool SendYellMessage(const std::string& text, DWORD colour) = 0;
    virtual bool SendWhisperMessage(const std::string& text, SSMACHINEID target, DWORD targetColour,
                                    DWORD otherColour) = 0;
    virtual bool SendPartyMessage(const std::string& text, DWORD memberColour, DWORD otherColour) = 0;
    virtual bool SetupPublicInformation(const std::string& text) = 0;
    virtual bool ShutdownPublicInformation() = 0;
};

// The calls through the client's proxy, from this machine to the server.
class ProxyChatCalls : public IChatCalls {
public:
    // The client's connection fills in both machines when they are left as none.
    explicit ProxyChatCalls(CRHMRpcClientToServer_Proxy& proxy, SSMACHINEID self = SSMACHINEID::None,
                            SSMACHINEID server = SSMACHINEID::None)
        : m_proxy(&proxy), m_self(self), m_server(server)
    {
    }
    bool SendChatMessage(const std::string& text, DWORD colour) override;
    bool SendYellMessage(const std::string& text, DWORD colour) override;
    bool SendWhisperMessage(const std::string& text, SSMACHINEID target, DWORD targetColour,
                            DWORD otherColour) override;
    bool SendPartyMessage(const std::string& text, DWORD memberColour, DWORD otherColour) override;
    bool SetupPublicInformation(const std::string& text) override;
    bool ShutdownPublicInformation() override;

private:
    CRHMRpcClientToServer_Proxy* m_proxy;
    SSMACHINEID m_self;
    SSMACHINEID m_server;
};

} // namespace chat
