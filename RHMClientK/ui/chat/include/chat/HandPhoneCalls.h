// The hand phone's calls to the game server, each true when the transport took it
// (and, for the calls with a reply, the reply came). The program sends them through
// the remote-call proxy; tests record them.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"
#include "rpc/Records.h"

class CRHMRpcClientToServer_Proxy;

namespace chat {

class IHandPhoneCalls {
public:
    virtual ~IHandPhoneCalls() = default;
    virtual bool GetMessages(std::vector<CPhoneMessage>& fresh, std::vector<CPhoneMessage>& old) = 0;
    virtual bool UpdateMessage(int id) = 0;
    virtual bool DeleteMessage(int id) = 0;
};

// The error boxes of the hand phone ("Error: <call>").
class IHandPhoneNotices {
public:
    virtual ~IHandPhoneNotices() = default;
    virtual void ErrorBox(const std::string& text) = 0;
};

class ProxyHandPhoneCalls : public IHandPhoneCalls {
public:
    explicit ProxyHandPhoneCalls(CRHMRpcClientToServer_Proxy& proxy, SSMACHINEID self = SSMACHINEID::None,
                                 SSMACHINEID server = SSMACHINEID::None)
        : m_proxy(&proxy), m_self(self), m_server(server)
    {
    }
    bool GetMessages(std::vector<CPhoneMessage>& fresh, std::vector<CPhoneMessage>& old) override;
    bool UpdateMessage(int id) override;
    bool DeleteMessage(int id) override;

private:
    CRHMRpcClientToServer_Proxy* m_proxy;
    SSMACHINEID m_self;
    SSMACHINEID m_server;
};

struct OfficialArticle;

// GetOfficialBBArticle through the proxy: true when the call went through and the
// article was found.
bool ProxyGetOfficialArticle(CRHMRpcClientToServer_Proxy& proxy, int number, OfficialArticle& out);

} // namespace chat
