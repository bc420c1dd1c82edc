// The server's hand-phone events, passed on unchanged to the phone the main window
// holds (nothing happens while there is none). Every other call goes on to the next
// handler of the client's chain.
#pragma once

#include <functional>

#include "core/ServerCallForwarder.h"

// Named only so that a pointer to it can appear below; code that calls through that pointer needs
// the full class definition.
class FXHandPhone;

namespace chat {

// Each override must match the base's signature exactly: the override keyword makes a drifted
// parameter list a compile error instead of a new function the server's event would never reach.
class CHandPhoneServerCalls : public CServerCallForwarder {
public:
    // Takes a function that fetches the phone, not the phone itself, so this handler can be built
    // before a phone exists and need not be told when it is replaced. The function may return
    // null, but must not be empty: calling an empty std::function throws.
    explicit CHandPhoneServerCalls(std::function<FXHandPhone*()> phone) : m_phone(std::move(phone)) {}

    RPCRESULT HP_InsertingFriendListRequested(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& requester,
                                              const CString& name) override;
    RPCRESULT HP_InsertingFriendListResponded(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& player,
                                              const CString& name, const bool& accepted) override;
    RPCRESULT HP_HandPhoneCallArrived(SSMACHINEID from, SSMACHINEID to, const CString& caller,
                                      const CString& displayName) override;
    RPCRESULT HP_HandPhoneCallAnswered(SSMACHINEID from, SSMACHINEID to, const CString& name,
                                       const CString& displayName, const bool& accepted) override;
    RPCRESULT HP_HandPhoneHungUp(SSMACHINEID from, SSMACHINEID to, const CString& name) override;
    RPCRESULT HP_MessageOnPhoneArrived(SSMACHINEID from, SSMACHINEID to, const CString& sender,
                                       const CString& displayName, const CString& text) override;
    RPCRESULT HP_LeftMessageArrived(SSMACHINEID from, SSMACHINEID to, const CPhoneMessage& message) override;
    RPCRESULT HP_CallStatusChanged(SSMACHINEID from, SSMACHINEID to, const CString& name, const DWORD& status) override;
    RPCRESULT HP_FriendLoggedOn(SSMACHINEID from, SSMACHINEID to, const CString& name, const bool& notice) override;
    RPCRESULT HP_FriendLoggedOff(SSMACHINEID from, SSMACHINEID to, const CString& name) override;

private:
    // Whatever this function captures must live at least as long as this object.
    std::function<FXHandPhone*()> m_phone;
};

} // namespace chat
