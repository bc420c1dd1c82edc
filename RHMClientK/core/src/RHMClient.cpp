#include "core/RHMClient.h"

#include <cstdarg>
#include <cstdio>

#include "app/Strings.h"
#include "radedoziraze/KWException.h"

namespace {

// The version this program announces when a connection starts.
const SSVERSIONINFO kProgramVersion{1, 5, 50};

} // namespace

CRHMClient::CRHMClient() : m_ticker(std::make_unique<rhmnet::CClientTicker>())
{
    Attach(static_cast<CRPCStub*>(static_cast<CRHMRpcServerToClient_Stub*>(this)));
    Attach(static_cast<CRPCProxy*>(static_cast<CRHMRpcClientToServer_Proxy*>(this)));
    m_stage.SetClient(this);
    m_version = kProgramVersion;
    for (bool& f : m_itemSlotFlags) f = false;
}

CRHMClient::~CRHMClient()
{
    Stop();
    // Replication ends while the shutdown message can still go out, and the receive
    // thread must be gone before the parts it reaches are destroyed.
    m_stage.Uninit();
    Disconnect();
    Detach(static_cast<CRPCProxy*>(static_cast<CRHMRpcClientToServer_Proxy*>(this)));
    Detach(static_cast<CRPCStub*>(static_cast<CRHMRpcServerToClient_Stub*>(this)));
}

void CRHMClient::SetNeighbours(rhmnet::CClientNeighbours* neighbours) { m_neighbours = neighbours; }

bool CServerCallForwarder::ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD flags)
{
    try {
        return CRHMRpcServerToClient_Stub::ProcessRequest(from, to, message, flags);
    } catch (const std::exception& e) {
        KWWarning("server call dropped: %s", e.what());
        return true;
    }
}

// ---- running ------------------------------------------------------------------------

void CRHMClient::Start()
{
    m_mainThreadId = GetCurrentThreadId();
    m_ticksThisPass = 0;
    if (m_running) return;
    if (!m_ticker->Start(kTickPeriodMs, -1)) KWThrowException("%s", "FATAL ERROR. Cannot create Multimedia Timer");
    m_lastUpdateTime = ClientClock().NowMs();
    m_lastNoResponseCheck = m_lastUpdateTime;
    m_rates.lastTime = m_lastUpdateTime;
    m_running = true;
}

void CRHMClient::Stop()
{
    if (!m_running) return;
    m_ticker->Stop();
    m_stage.Uninit();
    Disconnect();
    m_running = false;
}

void CRHMClient::UpdateFrame()
{
    const DWORD now = ClientClock().NowMs();
    const DWORD elapsed = now - m_lastUpdateTime;
    m_stage.SetLatency(GetLatency());
    m_stage.UpdateFrame(elapsed);
    UpdateRates(now);
    if (now - m_lastNoResponseCheck >= kNoResponseCheckMs) {
        m_lastNoResponseCheck = now;
        if (Neighbours().IsGameActive() && NoResponseFromServer()) Neighbours().OnServerNotResponding();
    }
    CSSClient::UpdateFrame(elapsed);
    m_lastUpdateTime = now;
}

void CRHMClient::UpdateRates(DWORD now)
{
    const DWORD span = now - m_rates.lastTime;
    if (span < m_rates.intervalMs) return;
    CClSocket& s = Socket();
    auto rate = [span](DWORD current, DWORD& last) {
        const DWORD value = static_cast<DWORD>(static_cast<uint64_t>(current - last) * 1000u / span);
        last = current;
        return value;
    };
    m_rates.recvBytesPerSec = rate(s.GetBytesReceived(), m_rates.lastBytesReceived);
    m_rates.recvsPerSec = rate(s.GetMessagesReceived(), m_rates.lastMessagesReceived);
    m_rates.sendBytesPerSec = rate(s.GetBytesSent(), m_rates.lastBytesSent);
    m_rates.sendsPerSec = rate(s.GetMessagesSent(), m_rates.lastMessagesSent);
    m_rates.lastTime = now;
}

void CRHMClient::ShowShutdownWait()
{
    Neighbours().ShowStatus(LoadResString(IDS_SHUTTING_DOWN));
    // The connection's receive thread is the only engine thread the client starts;
    // disconnecting joins it.
    Disconnect();
    Neighbours().HideStatus();
}

// ---- the connection's hooks ------------------------------------------------------------

bool CRHMClient::ProcessOtherPacket(SSMACHINEID, CSSPacket&, DWORD) { return true; }

void CRHMClient::NoticeIfDestroyed(DWORD error)
{
    if (CKWSocket::IsDestroyedError(error)) Neighbours().ShowChatNotice(LoadResString(IDS_DISCONNECTED));
}

bool CRHMClient::OnSocketError(DWORD error, SOCKTYPE)
{
    NoticeIfDestroyed(error);
    return false;
}

bool CRHMClient::OnSendError(DWORD error)
{
    NoticeIfDestroyed(error);
    return false;
}

// ---- server calls of the client core --------------------------------------------------

CRHMClient::RPCRESULT CRHMClient::ReceiveReplication(SSMACHINEID from, const BYTEARRAY& message, DWORD sendType)
{
    // Between a warp's preparation and the next start of replication the server's
    // messages belong to the place being left: they are dropped unread.
    if (!m_stage.IsInitialised()) return RPC_OK;
    if (message.length < 0 || message.length > BYTEARRAY::kMaxBytes) return RPC_OK;
    CSSPacket packet(CSSPacket::modeLoad);
    if (!packet.SetSize(message.length)) return RPC_OK;
    if (message.length > 0) std::memcpy(packet.GetBuffer(), message.data, static_cast<size_t>(message.length));
    packet.Rewind();
    try {
        if (!m_stage.RecvMessage(&from, packet, sendType)) packet.Rewind();
    } catch (const std::exception& e) {
        // A message that does not parse is the server's fault; the mirrors keep what
        // they had and the client carries on.
        KWWarning("replication message dropped: %s", e.what());
    }
    return RPC_OK;
}

CRHMClient::RPCRESULT CRHMClient::EORecvMessageReliable(SSMACHINEID from, SSMACHINEID, const BYTEARRAY& message)
{
    return ReceiveReplication(from, message, CEOClientBase::sendReliable);
}

CRHMClient::RPCRESULT CRHMClient::EORecvMessageDatagram(SSMACHINEID from, SSMACHINEID, const BYTEARRAY& message)
{
    return ReceiveReplication(from, message, CEOClientBase::sendDatagram);
}

CRHMClient::RPCRESULT CRHMClient::SetPositionAnnounceThreshold(SSMACHINEID, SSMACHINEID, const float& distance)
{
    m_positionAnnounceThreshold = distance;
    return RPC_OK;
}

CRHMClient::RPCRESULT CRHMClient::SetSendDelay(SSMACHINEID, SSMACHINEID, const DWORD& milliseconds)
{
    // Every later send of every socket sleeps this long on the sending thread; a
    // server must not be able to freeze the client with a huge value.
    CKWSocket::forceLatency.store(milliseconds < kMaxSendDelayMs ? milliseconds : kMaxSendDelayMs);
    return RPC_OK;
}

CRHMClient::RPCRESULT CRHMClient::OpenWebPage(SSMACHINEID, SSMACHINEID, const CString& url)
{
    // Every page starts a browser: a server must not be able to start them by the
    // hundred. One page at a time and one per interval; the rest are dropped.
    const DWORD now = ClientClock().NowMs();
    if (Neighbours().WebPagePending() || (m_serverPageOpened && now - m_lastServerPageTime < kServerPageIntervalMs)) {
        KWWarning("web page from the server not opened (one at a time, one per %u ms): %s", kServerPageIntervalMs,
                  url.c_str());
        return RPC_OK;
    }
    m_serverPageOpened = true;
    m_lastServerPageTime = now;
    Neighbours().OpenWebPage(url);
    return RPC_OK;
}

CRHMClient::RPCRESULT CRHMClient::Disconnected(SSMACHINEID from, SSMACHINEID to, const DWORD& reason)
{
    TraceLine("CRHMClient::Disconnected reason %u", reason);
    Stop();
    // The main window shows the reason's text and closes the game.
    return CServerCallForwarder::Disconnected(from, to, reason);
}

// ---- traces ----------------------------------------------------------------------------

void CRHMClient::TraceLine(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Neighbours().Trace(text);
}

void CRHMClient::NoteUnreadableReply(const char* what) { KWWarning("reply not readable: %s", what); }

CString GetConnectResultText(DWORD code)
{
    switch (code) {
    case SS_OK: return CString();
    case SS_REFUSED: return LoadResString(IDS_WRONG_VERSION);
    case SS_CONNECT_FAILED: return LoadResString(IDS_CONNECT_FAILED);
    case SS_INIT_FAILED: return LoadResString(IDS_NO_RESPONSE_AFTER_CONNECT);
    default: return LoadResString(IDS_UNKNOWN_ERROR);
    }
}
