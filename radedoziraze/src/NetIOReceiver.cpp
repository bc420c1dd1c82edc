/*
 * Turns socket bytes into packets, both for a stream of frames with a four-byte header and for
 * datagrams of the same layout. ReceiveStream makes one socket read, then FeedStream is called
 * until it reports needMore, since one read can hold several messages. ResetStream must run after
 * each complete message, or FeedStream reports the same one again.
 */
#include "radedoziraze/NetIOReceiver.h"

#include <algorithm>
#include <cstring>

void CNetIOReceiver::ResetStream()
{
    m_headerPhase = true;
    m_read = m_header;
    m_end = m_header + 4;
}

int CNetIOReceiver::ReceiveStream()
{
    if (m_aheadAt < m_aheadEnd) return m_aheadEnd - m_aheadAt;
    m_aheadAt = m_aheadEnd = 0;
    const int wanted = StreamWanted();
    // m_ahead is empty at this point, so reading past it straight into the packet keeps the bytes
    // in order.
    if (!m_headerPhase && wanted >= kAheadBytes) {
        // A large body: into its packet without a copy. Counting bytes of a body
        // cannot be refused.
        const int n = platform::SockRecv(m_tcp, m_read, wanted);
        if (n > 0) m_read += n;
        return n;
    }
    const int n = platform::SockRecv(m_tcp, m_ahead, kAheadBytes);
    if (n > 0) m_aheadEnd = n;
    return n;
}

CNetIOReceiver::Intake CNetIOReceiver::FeedStream()
{
    for (;;) {
        if (IsStreamMessageComplete()) return Intake::complete;
        const int held = m_aheadEnd - m_aheadAt;
        if (held == 0) return Intake::needMore;
        // With 10 bytes held and a fresh header wanted, 4 fill the header and 6 stay for the body.
        const int take = std::min(held, StreamWanted());
        std::memcpy(m_read, m_ahead + m_aheadAt, static_cast<size_t>(take));
        m_aheadAt += take;
        if (!AdvanceStream(take)) return Intake::refused;
    }
}

bool CNetIOReceiver::AdvanceStream(int n)
{
    if (n < 0 || n > StreamWanted()) return false;
    m_read += n;
    if (m_read != m_end || !m_headerPhase) return true;
    const WORD length = kwframe::HeaderLength(m_header);
    m_streamPacket.Rewind();
    if (m_header[0] != kwframe::kData || !m_streamPacket.SetSize(length)) return false;
    m_streamPacket.SetMode(CSSPacket::modeLoad);
    m_headerPhase = false;
    // A length of 0 makes m_read equal m_end at once, so an empty body needs no further bytes.
    m_read = m_streamPacket.GetBuffer();
    m_end = m_read + length;
    return true;
}

int CNetIOReceiver::ReceiveDatagram() { return platform::SockRecv(m_udp, m_datagram, kDatagramBytes); }

bool CNetIOReceiver::TakeDatagram(int n)
{
    if (n < 4 || n > kDatagramBytes || m_datagram[0] != kwframe::kData) return false;
    const WORD length = kwframe::HeaderLength(m_datagram);
    // Never copy past what arrived.
    if (length > n - 4) return false;
    m_datagramPacket.Rewind();
    if (!m_datagramPacket.SetSize(length)) return false;
    m_datagramPacket.SetMode(CSSPacket::modeLoad);
    if (length > 0) std::memcpy(m_datagramPacket.GetBuffer(), m_datagram + 4, length);
    return true;
}
