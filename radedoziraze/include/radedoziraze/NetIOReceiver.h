// Reassembly of framed messages as they arrive: the stream state reads a 4-byte
// header, then the body straight into the message packet; the datagram state
// takes one whole datagram at a time. The drivers (a connection's receive thread,
// a pool of workers) issue the reads and hand complete messages on.
#pragma once

#include "platform/Socket.h"
#include "radedoziraze/KWSocket.h"
#include "radedoziraze/SSPacket.h"

class CNetIOReceiver {
public:
    static constexpr int kDatagramBytes = 20000;

    CNetIOReceiver() { ResetStream(); }
    CNetIOReceiver(const CNetIOReceiver&) = delete;
    CNetIOReceiver& operator=(const CNetIOReceiver&) = delete;

    void Init(SOCKET tcp, SOCKET udp)
    {
        m_tcp = tcp;
        m_udp = udp;
        ResetStream();
    }
    SOCKET GetTCPSocket() const { return m_tcp; }
    SOCKET GetUDPSocket() const { return m_udp; }

    // The bytes the stream wants next (the rest of the current phase).
    BYTE* StreamReadPointer() const { return m_read; }
    int StreamWanted() const { return static_cast<int>(m_end - m_read); }
    // Reads what the current phase still wants with one blocking receive: the byte
    // count, 0 when the peer closed, -1 on error.
    int ReceiveStream();
    // Counts n received bytes. False when a completed header is refused (type not
    // 6, or a length the packet does not take): the connection must be dropped.
    bool AdvanceStream(int n);
    bool IsStreamMessageComplete() const { return !m_headerPhase && m_read == m_end; }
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
    BYTE m_datagram[kDatagramBytes] = {};
    CSSPacket m_datagramPacket{CSSPacket::modeLoad};
};
