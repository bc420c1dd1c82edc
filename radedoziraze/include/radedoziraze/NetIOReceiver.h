// Reassembly of framed messages as they arrive: the stream state reads a 4-byte
// header, then the body into the message packet; the datagram state takes one
// whole datagram at a time. The drivers (a connection's receive thread, a pool of
// workers) issue the reads and hand complete messages on.
//
// A receive takes whatever the socket holds, up to a small buffer: a short message
// arrives with its header in one call instead of two, and a burst of them in one
// call for all. Only a body larger than that buffer is received straight into its
// packet.
#pragma once

#include "platform/Socket.h"
#include "radedoziraze/KWSocket.h"
#include "radedoziraze/SSPacket.h"

class CNetIOReceiver {
public:
    static constexpr int kDatagramBytes = 20000;
    static constexpr int kAheadBytes = 4096;

    // What FeedStream reached: the held bytes are used up and the socket is to be
    // read again, a message is complete in StreamPacket, or a header was refused
    // (the connection must be dropped).
    enum class Intake { needMore, complete, refused };

    CNetIOReceiver() { ResetStream(); }
    CNetIOReceiver(const CNetIOReceiver&) = delete;
    CNetIOReceiver& operator=(const CNetIOReceiver&) = delete;

    void Init(SOCKET tcp, SOCKET udp)
    {
        m_tcp = tcp;
        m_udp = udp;
        m_aheadAt = m_aheadEnd = 0;
        ResetStream();
    }
    SOCKET GetTCPSocket() const { return m_tcp; }
    SOCKET GetUDPSocket() const { return m_udp; }

    // The bytes the stream wants next (the rest of the current phase).
    BYTE* StreamReadPointer() const { return m_read; }
    int StreamWanted() const { return static_cast<int>(m_end - m_read); }
    // One blocking receive of what the socket holds: the byte count, 0 when the peer
    // closed, -1 on error. The bytes are then taken with FeedStream. Bytes still
    // held from the last receive are not read again: their count comes back at once.
    int ReceiveStream();
    // Takes held bytes into the current message until it is complete or they are
    // used up. After a complete message (and ResetStream) the driver feeds again:
    // the next messages may already be held, and no readiness will announce them.
    Intake FeedStream();
    // Counts n bytes written at StreamReadPointer. False when a completed header is
    // refused (type not 6, or a length the packet does not take).
    bool AdvanceStream(int n);
    bool IsStreamMessageComplete() const { return !m_headerPhase && m_read == m_end; }
    // Part of a message has arrived and the rest has not.
    bool InsideStreamMessage() const { return !IsStreamMessageComplete() && (!m_headerPhase || m_read != m_header); }
    // Starts the next message; held bytes stay for it.
    void ResetStream();
    CSSPacket& StreamPacket() { return m_streamPacket; }

    // Receives one datagram into the fixed buffer: byte count, or -1 on error.
    int ReceiveDatagram();
    // Takes the received datagram of n bytes into the datagram packet when it is a
    // data frame whose length fits what arrived; false (dropped) otherwise.
    bool TakeDatagram(int n);
    CSSPacket& DatagramPacket() { return m_datagramPacket; }
    // The fixed buffer a datagram is received into.
    BYTE* DatagramBuffer() { return m_datagram; }

private:
    SOCKET m_tcp = INVALID_SOCKET;
    SOCKET m_udp = INVALID_SOCKET;
    BYTE m_header[4] = {};
    bool m_headerPhase = true;
    BYTE* m_read = nullptr;
    BYTE* m_end = nullptr;
    CSSPacket m_streamPacket{CSSPacket::modeLoad};
    BYTE m_ahead[kAheadBytes] = {};
    int m_aheadAt = 0;
    int m_aheadEnd = 0;
    BYTE m_datagram[kDatagramBytes] = {};
    CSSPacket m_datagramPacket{CSSPacket::modeLoad};
};
