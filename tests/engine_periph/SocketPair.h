// Connected loopback sockets for the receive tests.
#pragma once

#include <arpa/inet.h>

#include <utility>

#include "platform/Socket.h"

namespace testsock {

inline sockaddr_in Loopback(unsigned short port = 0)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A connected TCP pair: first is the accepted end, second the connecting end.
inline std::pair<SOCKET, SOCKET> TcpPair()
{
    SOCKET listener = platform::SockCreate(SOCK_STREAM);
    sockaddr_in a = Loopback();
    platform::SockBind(listener, a);
    platform::SockListen(listener, 4);
    platform::SockName(listener, &a);
    SOCKET client = platform::SockCreate(SOCK_STREAM);
    platform::SockConnect(client, a);
    SOCKET accepted = platform::SockAccept(listener, nullptr);
    platform::SockClose(listener);
    return {accepted, client};
}

// Two UDP sockets connected to each other.
inline std::pair<SOCKET, SOCKET> UdpPair()
{
    SOCKET x = platform::SockCreate(SOCK_DGRAM), y = platform::SockCreate(SOCK_DGRAM);
    sockaddr_in ax = Loopback(), ay = Loopback();
    platform::SockBind(x, ax);
    platform::SockBind(y, ay);
    platform::SockName(x, &ax);
    platform::SockName(y, &ay);
    platform::SockConnect(x, ay);
    platform::SockConnect(y, ax);
    return {x, y};
}

} // namespace testsock
