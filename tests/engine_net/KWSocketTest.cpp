// The framed socket: the connect handshake's bytes and failures, frame limits,
// gathered sends, senders that never interleave, and stream reassembly.
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../engine_periph/SocketPair.h"
#include "../support/GenerousHandshake.h"
#include "radedoziraze/KWSocket.h"
#include "radedoziraze/NetIOReceiver.h"
#include "radedoziraze/SSPacket.h"
#include "scriptserver/ScriptServer.h"

namespace {

using scriptserver::Handshake;

TEST(KWSocketConnect, SendsConnectRequestAndConfirmationAndAcceptsTheEcho)
{
    scriptserver::ScriptServer server({Handshake::Echo, false});
    ASSERT_TRUE(server.Start());
    CKWSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", server.Port(), CONNECT_OPTION_2));
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_TRUE(s.IsTCPOnly());
    // The recorded bytes may be compared only once the server has played its script to the end;
    // before that the confirmation could still be on its way.
    ASSERT_TRUE(server.WaitScriptsDone(1));
    // type 0, length 8, option 2 | type 3, byte 8 = no datagram socket, byte 9 = 1
    const std::vector<BYTE> expected = {0, 0, 8, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(server.LastHandshake(), expected);
    int timeOut = -1;
    EXPECT_EQ(CKWSocket::GetRecvTimeOut(s.GetTCPSocket(), &timeOut), 0);
    // The handshake runs under a receive time-out. If it stayed on the socket, a quiet connection
    // would later fail in Receive.
    EXPECT_EQ(timeOut, 0); // no time-out once connected
    s.Close();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(KWSocketConnect, FailedHandshakeLeavesNoSocket)
{
    struct Case {
        const char* what;
        Handshake handshake;
    };
    // Each case gets a server and a socket of its own, so nothing left over from one failure can
    // influence the next. Whatever the server does wrong, Connect must return false and leave the
    // object empty.
    for (Case c : {Case{"no echo within the time-out", Handshake::NoEcho},
                   Case{"an echo after the time-out", Handshake::LateEcho}, Case{"byte 9 = 0", Handshake::Byte9Zero},
                   Case{"wrong type", Handshake::WrongType}, Case{"closed at once", Handshake::CloseAtOnce}}) {
        scriptserver::ScriptServer server({c.handshake, false});
        ASSERT_TRUE(server.Start());
        CKWSocket s;
        EXPECT_FALSE(s.Connect("127.0.0.1", server.Port(), CONNECT_OPTION_2)) << c.what;
        EXPECT_TRUE(s.IsEmpty()) << c.what;
    }
    CKWSocket s;
    // The name ends in the reserved domain invalid, which does not resolve, so this fails before
    // there is any server to talk to.
    EXPECT_FALSE(s.Connect("no.such.host.invalid", 1, CONNECT_OPTION_2));
    EXPECT_TRUE(s.IsEmpty());
}

// A test whose server thread may not run for longer than the time-out (a loaded
// machine) sets a longer bound: the same late echo is then waited for, on the client's
// side and for the whole handshake only.
TEST(KWSocketConnect, ALongerBoundInForceWaitsForALateEcho)
{
    scriptserver::ScriptServer server({Handshake::LateEcho, false});
    ASSERT_TRUE(server.Start());
    CKWSocket s;
    {
        // The longer bound lasts as long as this object. The block ends right after Connect, and
        // the check below it shows that the usual bound is back.
        GenerousHandshake bound;
        ASSERT_TRUE(s.Connect("127.0.0.1", server.Port(), CONNECT_OPTION_2));
    }
    EXPECT_EQ(kwframe::HandshakeTimeOutMs(), kwframe::kHandshakeTimeOutMs);
    int timeOut = -1;
    EXPECT_EQ(CKWSocket::GetRecvTimeOut(s.GetTCPSocket(), &timeOut), 0);
    EXPECT_EQ(timeOut, 0);
}

// A framed socket on one end of a local stream pair; the test reads the other end.
class FrameFixture : public ::testing::Test {
protected:
    class Socket : public CKWSocket {
    public:
        // Holds the error of each failed send in order, so a test can check both the codes and how
        // many times the hook ran.
        std::vector<DWORD> sendErrors;
        bool OnSendError(DWORD error, SOCKTYPE type) override
        {
            sendErrors.push_back(error);
            // The base class still decides the result, so recording the error does not change how
            // the socket behaves.
            return CKWSocket::OnSendError(error, type);
        }
    };
    void SetUp() override
    {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        // The socket takes over this end and closes it in Close; INVALID_SOCKET means that there
        // is no datagram socket. The other end stays with the fixture.
        sock.AttachSockets(fds[0], INVALID_SOCKET);
        peer = fds[1];
    }
    void TearDown() override
    {
        sock.Close();
        platform::SockClose(peer);
    }
    // Reads exactly n bytes and blocks until they are there, so callers must ask for no more than
    // the sender will write.
    std::vector<BYTE> ReadPeer(int n)
    {
        std::vector<BYTE> out(static_cast<size_t>(n));
        EXPECT_TRUE(KWRecvSp(peer, out.data(), n, nullptr));
        return out;
    }
    int Pending()
    {
        // Starts at -1 so that a query that fails is not taken for an empty stream.
        int n = -1;
        platform::SockPending(peer, &n);
        return n;
    }
    Socket sock;
    SOCKET peer = INVALID_SOCKET;
};

TEST_F(FrameFixture, LargestBodyGoesOutAs20004Bytes)
{
    std::vector<BYTE> body(20000);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<BYTE>(i * 7);
    // The reader runs beside Send because a frame of this size may not fit into the socket's
    // buffer, and Send would then wait for somebody to read.
    std::thread reader([&] {
        const auto frame = ReadPeer(20004);
        EXPECT_EQ(frame[0], 6);
        // 20000 is 0x4E20 and the length goes out low byte first: 0x20, then 0x4E. It counts the
        // body only, so the frame is 4 bytes longer.
        EXPECT_EQ(frame[2], 0x20);
        EXPECT_EQ(frame[3], 0x4E);
        EXPECT_TRUE(std::equal(body.begin(), body.end(), frame.begin() + 4));
    });
    EXPECT_TRUE(sock.Send(body.data(), 20000, 1));
    reader.join();
    // The byte count includes the 4 header bytes, while the whole frame counts as one message.
    EXPECT_EQ(sock.GetBytesSent(), 20004u);
    EXPECT_EQ(sock.GetMessagesSent(), 1u);
}

TEST_F(FrameFixture, EmptyOrOversizedBodyIsRefusedAndNothingIsSent)
{
    std::vector<BYTE> body(20001, 1);
    EXPECT_FALSE(sock.Send(body.data(), 20001, 1));
    EXPECT_FALSE(sock.Send(body.data(), 0, 1));
    // Each piece is within the limit, but together they make 10000 + 10001 = 20001 bytes, so it is
    // the sum that has to be checked.
    WSABUF two[2] = {{10000, reinterpret_cast<char*>(body.data())}, {10001, reinterpret_cast<char*>(body.data())}};
    EXPECT_FALSE(sock.Send(two, 2, 1));
    // One entry for each refused call: too long, empty, and too long in two pieces. The empty body
    // reports the same code as the long ones.
    EXPECT_EQ(sock.sendErrors, (std::vector<DWORD>{WSAEMSGSIZE, WSAEMSGSIZE, WSAEMSGSIZE}));
    // Not even a header may have gone out, or the peer would take the next frame's bytes for the
    // missing body.
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(sock.GetMessagesSent(), 0u);
}

TEST_F(FrameFixture, GatherOfManyBuffersIsOneFrameAndDatagramModeFallsBackToStream)
{
    std::vector<BYTE> data(20000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
    std::vector<WSABUF> pieces;
    // Makes 5000 pieces of 4 bytes, more than the 1024 that Linux takes in one gathered call, so
    // the frame cannot leave in a single call with one entry for each piece.
    for (size_t off = 0; off < data.size(); off += 4) pieces.push_back({4, reinterpret_cast<char*>(data.data() + off)});
    std::thread reader([&] {
        const auto frame = ReadPeer(20004);
        EXPECT_EQ(frame[0], 6);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), frame.begin() + 4));
        const auto small = ReadPeer(6);
        // The fallback writes the same frame as a stream send: type 6, a zero byte, length 2, then
        // the body.
        EXPECT_EQ(small, (std::vector<BYTE>{6, 0, 2, 0, 0xAA, 0xBB}));
    });
    EXPECT_TRUE(sock.Send(pieces.data(), static_cast<int>(pieces.size()), 1));
    const BYTE two[] = {0xAA, 0xBB};
    EXPECT_TRUE(sock.Send(two, 2, 2)); // no datagram socket: goes on the stream
    reader.join();
}

TEST_F(FrameFixture, ConcurrentSendersNeverInterleaveFrames)
{
    constexpr int kThreads = 4;
    constexpr int kFrames = 200;
    std::atomic<bool> failed{false};
    std::thread reader([&] {
        // The reader counts frames, 4 * 200 = 800, and so ends by itself once the senders' work
        // has arrived.
        for (int i = 0; i < kThreads * kFrames; ++i) {
            const auto header = ReadPeer(4);
            // The length is put together low byte first; for these frames it is 3000.
            const int n = header[2] | (header[3] << 8);
            const auto body = ReadPeer(n);
            for (BYTE b : body) {
                // Each sender fills its bodies with its own number, so one foreign byte in a body
                // shows that two frames were mixed.
                if (b != body[0]) failed = true;
            }
        }
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            std::vector<BYTE> fill(3000, static_cast<BYTE>(t + 1));
            WSABUF parts[3];
            // Three buffers of 1000 bytes make one frame. The send lock has to cover the header
            // and all three, not each write alone.
            for (auto& p : parts) p = {1000, reinterpret_cast<char*>(fill.data())};
            for (int i = 0; i < kFrames; ++i) EXPECT_TRUE(sock.Send(parts, 3, 1));
        });
    }
    for (auto& s : senders) s.join();
    reader.join();
    EXPECT_FALSE(failed.load());
}

TEST_F(FrameFixture, ReceiveReadsOneFrameAndRefusesOtherTypes)
{
    // Two frames: a type 6 frame whose second byte is 0x99, to show that this byte does not
    // matter, and then a bare header of type 5.
    const BYTE frame[] = {6, 0x99, 3, 0, 'a', 'b', 'c', 5, 0, 0, 0};
    ASSERT_TRUE(KWSendSp(peer, frame, sizeof frame, nullptr));
    CSSPacket p;
    EXPECT_EQ(sock.Receive(SOCKTYPE_STREAM, p), 3);
    EXPECT_EQ(std::memcmp(p.GetBuffer(), "abc", 3), 0);
    // The return value 0 stands for failure here, so the reason has to be read from the last
    // error.
    EXPECT_EQ(sock.Receive(SOCKTYPE_STREAM, p), 0);
    EXPECT_EQ(WSAGetLastError(), static_cast<DWORD>(WSAEPROTOTYPE));
    EXPECT_EQ(sock.Receive(SOCKTYPE_NONE, p), 0);
    // No socket type was chosen, so the call itself is at fault and the code differs from the one
    // for a wrong frame.
    EXPECT_EQ(WSAGetLastError(), static_cast<DWORD>(WSAEINVAL));
}

TEST(NetIOReceiver, FrameArrivingOneByteAtATimeIsOneMessage)
{
    const BYTE stream[] = {6, 0, 3, 0, 'x', 'y', 'z', 6, 0, 0, 0, 6, 0, 1, 0, 'q'};
    CNetIOReceiver r;
    std::vector<std::string> messages;
    for (BYTE b : stream) {
        // The receiver says how many bytes it wants next, first the rest of the header and then
        // the rest of the body. It must want at least one, or the loop could not go on.
        ASSERT_GE(r.StreamWanted(), 1);
        *r.StreamReadPointer() = b;
        ASSERT_TRUE(r.AdvanceStream(1));
        // A zero-length body completes with its header.
        if (r.IsStreamMessageComplete()) {
            CSSPacket& p = r.StreamPacket();
            // The text is copied out before ResetStream, which prepares the receiver for the next
            // header.
            messages.emplace_back(reinterpret_cast<const char*>(p.GetBuffer()), static_cast<size_t>(p.GetSize()));
            r.ResetStream();
        }
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"xyz", "", "q"}));
}

// A stream receiver on one end of a socket pair, fed by what the test writes to
// the other end, collecting the messages as a driver hands them on.
struct StreamPair {
    CNetIOReceiver r;
    SOCKET peer = INVALID_SOCKET;
    StreamPair()
    {
        // Both ends are closed in the destructor; the receiver's end is fetched back through
        // GetTCPSocket for that.
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        r.Init(fds[0], INVALID_SOCKET);
        peer = fds[1];
    }
    ~StreamPair()
    {
        platform::SockClose(r.GetTCPSocket());
        platform::SockClose(peer);
    }
    // One receive, then every message it completed; what FeedStream ended with.
    CNetIOReceiver::Intake ReceiveOnce(std::vector<std::string>& messages)
    {
        EXPECT_GT(r.ReceiveStream(), 0);
        CNetIOReceiver::Intake intake;
        // One receive may bring several frames, so FeedStream is asked again until it stops
        // answering complete. Each finished message must be copied and reset before the next call.
        // The loop ends with needMore when the bytes run out, or with refused at a bad header.
        while ((intake = r.FeedStream()) == CNetIOReceiver::Intake::complete) {
            CSSPacket& p = r.StreamPacket();
            messages.emplace_back(reinterpret_cast<const char*>(p.GetBuffer()), static_cast<size_t>(p.GetSize()));
            r.ResetStream();
        }
        return intake;
    }
};

TEST(NetIOReceiver, OneReceiveHandsOnEveryFrameItBroughtAndKeepsAPartOneForTheNext)
{
    StreamPair s;
    // Three whole frames and the start of a fourth, in one write.
    const BYTE burst[] = {6, 0, 3, 0, 'x', 'y', 'z', 6, 0, 0, 0, 6, 0, 1, 0, 'q', 6, 0, 5, 0, 'a', 'b'};
    // The whole frames take 7 + 4 + 5 = 16 bytes. The last 6 are the header of a five-byte body
    // and its first two letters, which must be kept for the next receive.
    ASSERT_TRUE(KWSendSp(s.peer, burst, sizeof burst, nullptr));
    std::vector<std::string> messages;
    EXPECT_EQ(s.ReceiveOnce(messages), CNetIOReceiver::Intake::needMore);
    EXPECT_EQ(messages, (std::vector<std::string>{"xyz", "", "q"}));

    // The rest of the fourth, and a header of another type behind it.
    const BYTE rest[] = {'c', 'd', 'e', 5, 0, 0, 0};
    ASSERT_TRUE(KWSendSp(s.peer, rest, sizeof rest, nullptr));
    messages.clear();
    // The message that was completed ahead of the bad header is still handed on; the refusal comes
    // only after it.
    EXPECT_EQ(s.ReceiveOnce(messages), CNetIOReceiver::Intake::refused);
    EXPECT_EQ(messages, (std::vector<std::string>{"abcde"}));
}

TEST(NetIOReceiver, ABodyLargerThanTheBufferArrivesWholeAndTheFrameBehindItToo)
{
    StreamPair s;
    // The extra 5 bytes keep the body from being a whole number of buffers, so its end falls
    // inside one, together with the frame behind it.
    std::string body(CNetIOReceiver::kAheadBytes * 3 + 5, '\0');
    // The letters repeat every 23 bytes, so a piece stored at the wrong offset is likely to show
    // in the comparison.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 23);
    std::vector<BYTE> frames = {6, 0, static_cast<BYTE>(body.size() & 0xFF), static_cast<BYTE>(body.size() >> 8)};
    frames.insert(frames.end(), body.begin(), body.end());
    frames.insert(frames.end(), {6, 0, 1, 0, 'z'});
    ASSERT_TRUE(KWSendSp(s.peer, frames.data(), static_cast<int>(frames.size()), nullptr));
    std::vector<std::string> messages;
    // How many receives it takes depends on how the bytes arrive, so the loop runs until both
    // messages are there. The cap of 100 ends the test if they do not come.
    for (int receives = 0; messages.size() < 2 && receives < 100; ++receives)
        ASSERT_NE(s.ReceiveOnce(messages), CNetIOReceiver::Intake::refused);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], body);
    EXPECT_EQ(messages[1], "z");
}

TEST(NetIOReceiver, RefusesHeaderOfAnotherTypeAndBadDatagrams)
{
    CNetIOReceiver r;
    const BYTE header[] = {5, 0, 8, 0};
    std::memcpy(r.StreamReadPointer(), header, 4);
    // The fourth byte completes the header, and its type is judged at once, without waiting for
    // the 8 body bytes it announces.
    EXPECT_FALSE(r.AdvanceStream(4));
    CNetIOReceiver r2;
    // A fresh receiver wants the 4 header bytes, so 5 is out of range and must not move its
    // position.
    EXPECT_FALSE(r2.AdvanceStream(5)); // more than was asked for
}

TEST(KWSocketHelpers, TypesFlagsAndDestroyedErrors)
{
    EXPECT_EQ(SockTypeToFlags(SOCKTYPE_STREAM), 1u);
    EXPECT_EQ(SockTypeToFlags(SOCKTYPE_DATAGRAM), 2u);
    EXPECT_EQ(SockTypeToFlags(SOCKTYPE_NONE), 0u);
    // 3 has both bits set, and the stream wins over the datagram.
    EXPECT_EQ(FlagsToSockType(3), SOCKTYPE_STREAM);
    EXPECT_EQ(FlagsToSockType(2), SOCKTYPE_DATAGRAM);
    EXPECT_EQ(FlagsToSockType(0), SOCKTYPE_NONE);
    EXPECT_STREQ(CKWSocket::GetErrorString(10060).c_str(), "WSAETIMEDOUT(10060) : Connection timed out. ");
    EXPECT_TRUE(CKWSocket::IsDestroyedError(0));
    // A message of a wrong size is refused without harm to the connection, so it must not count as
    // an error that ends the socket.
    EXPECT_FALSE(CKWSocket::IsDestroyedError(WSAEMSGSIZE));
}

// A server waiting on a client it does not read from learns when the client has
// gone, or its own side was shut down, but not from the client's bytes.
TEST(KWSocketHelpers, WaitingForAHangUp)
{
    for (const bool ownShutdown : {false, true}) {
        auto [server, client] = testsock::TcpPair();
        const char bytes[] = "more requests";
        ASSERT_EQ(platform::SockSend(client, bytes, sizeof bytes), static_cast<int>(sizeof bytes));
        EXPECT_FALSE(platform::SockWaitHangUp(server, 50)) << "bytes are not a hang-up";
        if (ownShutdown) platform::SockShutdown(server);
        else platform::SockClose(client);
        // The 5000 is only an upper bound; the wait ends as soon as the hang-up is seen, even with
        // the client's bytes still unread.
        EXPECT_TRUE(platform::SockWaitHangUp(server, 5000)) << ownShutdown;
        platform::SockClose(server);
        // In the other case the client was closed above as the hang-up itself, and closing it
        // twice could hit a reused descriptor.
        if (ownShutdown) platform::SockClose(client);
    }
}

TEST(KWSocketHelpers, OptionsAreReadBackAndAMismatchIsReported)
{
    const SOCKET s = platform::SockCreate(SOCK_STREAM);
    EXPECT_EQ(CKWSocket::SetRecvTimeOut(s, 500), 0);
    int v = 0;
    EXPECT_EQ(CKWSocket::GetRecvTimeOut(s, &v), 0);
    EXPECT_EQ(v, 500);
    // Linux reports back twice the size it was given, and that must not count as a mismatch.
    EXPECT_EQ(CKWSocket::SetSendBuffer(s, 40000), 0);
    EXPECT_EQ(CKWSocket::SetRecvBuffer(s, 1), -1); // the system keeps a minimum of its own
    platform::SockClose(s);
    EXPECT_EQ(CKWSocket::SetSendTimeOut(INVALID_SOCKET, 0), -1);
}

TEST(KWSocketHelpers, ErrnoMapsToWinsockCodes)
{
    EXPECT_EQ(platform::WsaFromErrno(ECONNRESET), 10054u);
    EXPECT_EQ(platform::WsaFromErrno(EPIPE), 10058u);
    EXPECT_EQ(platform::WsaFromErrno(ECONNREFUSED), 10061u);
    // On Linux a blocking socket reports an expired time-out as EAGAIN, hence the code for a
    // time-out and not the one for would-block.
    EXPECT_EQ(platform::WsaFromErrno(EAGAIN), 10060u);
    EXPECT_EQ(platform::WsaFromErrno(EBADF), 10038u);
}

TEST(KWSocketHelpers, AcknowledgedTransferRetriesOnAWrongAcknowledgement)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::thread receiver([&] {
        BYTE frame[12 + 3];
        // Takes the first attempt by hand, 12 bytes ahead of the data and the 3 data bytes, so
        // that it can be answered wrongly.
        ASSERT_TRUE(KWRecvSp(fds[1], frame, sizeof frame, nullptr));
        // Shaped like an acknowledgement, but it carries the number 9 where the transfer is number
        // 42.
        const BYTE wrong[8] = {5, 0, 8, 0, 9, 0, 0, 0};
        KWSendSp(fds[1], wrong, 8, nullptr);
        BYTE data[3] = {};
        // This receives the second attempt, so it succeeds only if the sender really sent
        // everything again after the wrong answer.
        EXPECT_TRUE(GuaranteedRecv(fds[1], 42, data, 3, 1000, 2));
        EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
    });
    EXPECT_TRUE(GuaranteedSend(fds[0], 42, "abc", 3, 1000, 2));
    receiver.join();
    platform::SockClose(fds[0]);
    platform::SockClose(fds[1]);
}

} // namespace
