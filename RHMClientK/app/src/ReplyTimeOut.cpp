/*
 * Sets the RPC reply time-out from a registry value, using the default when that value is absent
 * or zero.
 */
#include "app/ReplyTimeOut.h"

#include "platform/RegistryKey.h"
#include "radedoziraze/RPCRuntime.h"

DWORD ReplyTimeOutFrom(bool present, DWORD value) { return present && value != 0 ? value : kDefaultReplyTimeOutMs; }

void ApplyReplyTimeOut(CRegistry& key)
{
    DWORD value = 0;
    const bool present = key.ReadDword(kReplyTimeOutSetting, value) != 0;
    RpcReplyTimeOut = ReplyTimeOutFrom(present, value);
}
