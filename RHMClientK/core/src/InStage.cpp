/*
 * Sends replication messages and object requests out as remote calls on the client, and hands news
 * of mirrored objects to the installed notices. A request gives false both when no client is set
 * and when the call does not end in RPC_OK. Its output arguments therefore count only after true.
 */
#include "core/InStage.h"

#include "core/RHMClient.h"

// Uninit must run in this destructor: once the base class's destructor starts, virtual calls no
// longer reach SendReplicationMessage above it.
CInStage::~CInStage() { Uninit(); }

bool CInStage::SendReplicationMessage(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendType)
{
    if (!m_client) return false;
    // A message cut to the array's size would be read wrongly by the server: one
    // that does not fit is not sent at all.
    if (message.GetSize() > kMaxMessageBytes) {
        // A message of exactly kMaxMessageBytes still goes out; one byte more is counted and
        // refused.
        ++m_oversized;
        return false;
    }
    const BYTEARRAY bytes(message);
    const RPCRESULT r = sendType == sendReliable ? m_client->EOSendMessageReliable(from, to, bytes)
                                                 : m_client->EOSendMessageDatagram(from, to, bytes);
    return r == RPC_OK;
}

bool CInStage::OnInit(SSMACHINEID local, SSMACHINEID server, bool& ok)
{
    // The return value tells whether the call came back, while ok carries the answer itself;
    // without a client ok is left untouched.
    return m_client && m_client->EOInitialize(local, server, ok) == RPC_OK;
}

bool CInStage::RequestDestroyObjects(SSMACHINEID local, SSMACHINEID server, const EOOBJECTIDS& ids,
                                     EODESTROYRESULT& result)
{
    const EOOBJECTIDS copy(ids);
    return m_client && m_client->EODestroyObjects(local, server, copy, result) == RPC_OK;
}

bool CInStage::RequestCreateObjects(SSMACHINEID local, SSMACHINEID server, SSMACHINEID subject, WORD classId,
                                    BYTE collection, int count, EOOBJECTIDS& newIds)
{
    return m_client && m_client->EOCreateObjects(local, server, subject, classId, collection, count, newIds) == RPC_OK;
}

bool CInStage::RequestCreateObjectWithID(SSMACHINEID local, SSMACHINEID server, SSMACHINEID subject, WORD classId,
                                         BYTE collection, EOOBJECTID id, bool& ok)
{
    return m_client &&
           m_client->EOCreateObjectSpecifiedID(local, server, subject, classId, collection, id, ok) == RPC_OK;
}

bool CInStage::OnObjectCreated(SSMACHINEID sender, CEOClientObject* object)
{
    // SetNotices must have been called before the first object arrives. The notices' outcome is
    // not passed back: these handlers return true regardless.
    Notices().OnObjectCreated(sender, object);
    return true;
}

bool CInStage::OnObjectDestroyed(SSMACHINEID sender, CEOClientObject* object)
{
    Notices().OnObjectDestroyed(sender, object);
    return true;
}

bool CInStage::OnObjectMovedIn(CEOClientObject* object)
{
    Notices().OnObjectMovedIn(object);
    return true;
}

bool CInStage::OnObjectMovedOut(CEOClientObject* object)
{
    Notices().OnObjectMovedOut(object);
    return true;
}
