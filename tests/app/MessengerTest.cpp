// The messenger's copy-data codes, handled directly and arriving through the
// client's door and the message pump; finding the messenger's own door.
#include <gtest/gtest.h>

#include "RecordingGameWindowHooks.h"
#include "RecordingMessengerTargets.h"
#include "TempAppFolders.h"

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "app/SharedChannels.h"
#include "platform/Trace.h"
#include "platform/winmsg/MessagePump.h"
#include "tarvofox/FXObject.h"

namespace {

// The trace sink is installed as a plain function, which can carry no state of its own, so the
// lines it receives are kept in this global list. A test that reads the list clears it first.
std::vector<std::string> g_warnings;
void RecordWarning(const char* line) { g_warnings.push_back(line); }

using Events = std::vector<std::string>;

sockaddr_un AddressOf(const std::filesystem::path& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The address starts out zeroed and at most one byte less than the field is copied, so the
    // path stays null-terminated.
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    return a;
}

// Sends one datagram to the door, optionally claiming another user (root only).
bool SendDatagram(const std::vector<BYTE>& bytes, uid_t asUser = static_cast<uid_t>(-1))
{
    const int s = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un a = AddressOf(CopyDataDoorPath());
    iovec part{const_cast<BYTE*>(bytes.data()), bytes.size()};
    msghdr m{};
    m.msg_name = &a;
    m.msg_namelen = sizeof a;
    m.msg_iov = &part;
    m.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
    // The default of -1 stands for no claim, and the message then goes out without control data.
    if (asUser != static_cast<uid_t>(-1)) {
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_CREDENTIALS;
        c->cmsg_len = CMSG_LEN(sizeof(ucred));
        // Only the user id is changed. The process and group ids are the caller's own, so a
        // rejection can rest on the user alone.
        const ucred who{::getpid(), asUser, ::getgid()};
        std::memcpy(CMSG_DATA(c), &who, sizeof who);
    }
    const ssize_t n = ::sendmsg(s, &m, 0);
    ::close(s);
    // A failed send gives -1, which never equals a byte count, so callers see false.
    return n == static_cast<ssize_t>(bytes.size());
}

std::vector<BYTE> Datagram(DWORD code, const std::string& data)
{
    // The wire form is the four-byte code in the machine's byte order, then the text without a
    // terminator: code 104 with "xyz" makes 7 bytes.
    std::vector<BYTE> bytes(4 + data.size());
    std::memcpy(bytes.data(), &code, 4);
    std::copy(data.begin(), data.end(), bytes.begin() + 4);
    return bytes;
}

} // namespace

TEST(MessengerCopyData, CodesAndTheirActions)
{
    // Codes 100 and 110 sit just outside the handled range and answer 0. Codes inside it answer 1
    // even when a missing character, a held rod or a missing main window means nothing is done.
    // For 102 the rod is asked about first, and the action follows only when there is none.
    const struct {
        ULONGLONG code;
        bool character, rod, mainWindow;
        LONG result;
        Events events;
    } cases[] = {
        {100, true, false, true, 0, {}},
        {110, true, false, true, 0, {}},
        {101, true, false, true, 1, {"rod?"}},
        {101, false, false, true, 1, {}},
        {102, true, false, true, 1, {"rod?", "action 0 0"}},
        {102, true, true, true, 1, {"rod?"}},
        {102, false, false, true, 1, {}},
        {103, true, false, true, 1, {"notify 103 abc"}},
        {106, true, false, true, 1, {"notify 106 abc"}},
        {106, true, false, false, 1, {}},
        {107, true, false, true, 1, {"notify 107"}},
        {108, true, false, true, 1, {"notify 108"}},
        {109, true, false, true, 1, {"hook A", "hook B", "hook C"}},
        {109, true, false, false, 1, {}},
    };
    char data[] = "abc";
    for (const auto& c : cases) {
        // A fresh recorder for each row keeps the events of one code from running into the next.
        RecordingMessengerTargets t;
        t.character = c.character;
        t.rod = c.rod;
        t.mainWindow = c.mainWindow;
        SetMessengerTargets(&t);
        COPYDATASTRUCT record;
        record.dwData = c.code;
        // The length leaves out the terminator, so the handler is told of exactly the three
        // letters.
        record.cbData = 3;
        record.lpData = data;
        EXPECT_EQ(HandleMessengerCopyData(0, &record), c.result) << c.code;
        EXPECT_EQ(t.events, c.events) << c.code;
    }
    // The recorders died with the loop, so the installed pointer must not outlast them.
    SetMessengerTargets(nullptr);
}

// The codes act on what the program installed; a record taken before that is a wiring
// fault, not a record to drop unseen.
TEST(MessengerCopyData, ACodeBeforeTheTargetsWereInstalledStopsTheProgram)
{
    SetMessengerTargets(nullptr);
    COPYDATASTRUCT record;
    record.dwData = 102;
    // The death check runs the call in a child process, so this process lives on to make the next
    // check.
    EXPECT_DEATH(HandleMessengerCopyData(0, &record), "messenger's targets");
    record.dwData = 110; // out of range: answered 0 before any target is asked for
    EXPECT_EQ(HandleMessengerCopyData(0, &record), 0);
}

TEST(MessengerCopyData, MissingRecordIsTracedAndAnswersZero)
{
    g_warnings.clear();
    platform::SetTraceSink(&RecordWarning);
    EXPECT_EQ(HandleMessengerCopyData(0, nullptr), 0);
    platform::SetTraceSink(nullptr);
    EXPECT_EQ(g_warnings, (Events{"이상하다...copydata에 NULL이 오다니...\n"}));
}

class MessengerDoor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The dummy driver is chosen before SDL starts, so the suite needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    void SetUp() override
    {
        // SDL's event queue belongs to the whole process. Events left over from an earlier test
        // would be counted by PumpAll.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SetMessengerTargets(&targets);
        SetGameWindowHooks(&hooks);
    }
    void TearDown() override
    {
        // The recorders are members and are destroyed after TearDown, so the global pointers to
        // them are cleared here first.
        SetGameWindowHooks(nullptr);
        SetMessengerTargets(nullptr);
    }

    // Hands every waiting message to the game window, as the game loop does.
    int PumpAll(platform::winmsg::MessagePump& pump)
    {
        int n = 0;
        platform::winmsg::Message m;
        // Peek returns false once nothing is waiting. Messages of every kind are counted, so a
        // test that expects an exact number also proves that no stray message came through.
        while (pump.Peek(m)) {
            GameWndProc(WindowMessage{m.message, m.wParam, m.lParam});
            ++n;
        }
        return n;
    }

    TempAppFolders folders;
    RecordingMessengerTargets targets;
    RecordingGameWindowHooks hooks;
};

TEST_F(MessengerDoor, DatagramsBecomeCopyDataOnTheGameWindow)
{
    // The pump keeps the door's address. Declaring the door first means it is destroyed last.
    platform::CopyDataDoor door;
    ASSERT_TRUE(door.Open(CopyDataDoorPath()));
    EXPECT_EQ(std::filesystem::status(CopyDataDoorPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    platform::winmsg::MessagePump pump;
    pump.SetCopyDataDoor(&door);

    // All three datagrams wait in the socket before the pump runs, so the recorded events also
    // show that they are handled in the order sent.
    ASSERT_TRUE(SendDatagram(Datagram(102, "")));
    ASSERT_TRUE(SendDatagram(Datagram(104, "xyz")));
    ASSERT_TRUE(SendDatagram(Datagram(109, "")));
    EXPECT_EQ(PumpAll(pump), 3);
    EXPECT_EQ(targets.events, (Events{"rod?", "action 0 0", "notify 104 xyz", "hook A", "hook B", "hook C"}));
}

TEST_F(MessengerDoor, ShortLongAndForeignDatagramsAreDropped)
{
    platform::CopyDataDoor door;
    ASSERT_TRUE(door.Open(CopyDataDoorPath()));
    platform::winmsg::MessagePump pump;
    pump.SetCopyDataDoor(&door);

    // 0x6B is 107, the code of the other datagrams to be dropped. If one slipped through, "notify
    // 107" would appear beside the single expected "notify 108".
    ASSERT_TRUE(SendDatagram({0x6B, 0, 0}));                           // 3 bytes: no whole code
    ASSERT_TRUE(SendDatagram(Datagram(107, std::string(65533, 'x')))); // 65,537 bytes
    ASSERT_TRUE(SendDatagram(Datagram(108, std::string(65532, 'y')))); // 65,536 bytes: taken
    if (::geteuid() == 0) {                                            // only root can claim another user
        ASSERT_TRUE(SendDatagram(Datagram(107, ""), 65534));
    }
    EXPECT_EQ(PumpAll(pump), 1);
    EXPECT_EQ(targets.events, (Events{"notify 108"}));

    DWORD code = 0;
    std::vector<BYTE> data;
    pid_t sender = 0;
    ASSERT_TRUE(SendDatagram(Datagram(105, "abc")));
    // Reading the door directly, without the pump, shows the split: the code is taken off the
    // front, the data is what remains, and the sender is this process. With nothing left waiting,
    // the second call returns false instead of blocking.
    ASSERT_TRUE(door.Receive(code, data, sender));
    EXPECT_EQ(code, 105u);
    EXPECT_EQ(data, (std::vector<BYTE>{'a', 'b', 'c'}));
    EXPECT_EQ(sender, ::getpid());
    EXPECT_FALSE(door.Receive(code, data, sender));
}

TEST_F(MessengerDoor, MessengerWindowFollowsItsDoor)
{
    EXPECT_EQ(FindMessengerWindow(), nullptr);
    // The result is 0 here, after a delivered message and after a failed send alike, so it says
    // nothing about delivery.
    EXPECT_EQ(NotifyMessenger(7, 42), 0);

    // The test plays the messenger: it binds the door and reads what the client sends.
    const int peer = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    const sockaddr_un a = AddressOf(MessengerDoorPath());
    // Binding creates the socket file, and from then on the client finds a messenger window.
    ASSERT_EQ(::bind(peer, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    EXPECT_NE(FindMessengerWindow(), nullptr);
    EXPECT_EQ(NotifyMessenger(7, 42), 0);
    // The buffer is larger than the message, so one longer than 12 bytes would fail the length
    // check instead of being cut to fit.
    BYTE got[32];
    ASSERT_EQ(::recv(peer, got, sizeof got, 0), 12);
    // The second argument, 42, travels first in four little-endian bytes. The first argument, 7,
    // follows, and the rest is zero.
    EXPECT_EQ(std::vector<BYTE>(got, got + 12), (std::vector<BYTE>{42, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));

    // A messenger that ends without removing its socket file is still taken for
    // running until a send fails; then it is gone.
    ::close(peer);
    EXPECT_NE(FindMessengerWindow(), nullptr);
    EXPECT_EQ(NotifyMessenger(1, 2), 0);
    EXPECT_EQ(FindMessengerWindow(), nullptr);

    // One that removes it is gone at once.
    const int again = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    // That this unlink succeeds shows the failed send left the file in place, so the messenger was
    // not reported gone for want of a file. The path must be free before bind can use it again,
    // and the new socket there counts as running.
    ASSERT_EQ(::unlink(a.sun_path), 0);
    ASSERT_EQ(::bind(again, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    EXPECT_NE(FindMessengerWindow(), nullptr);
    ::close(again);
    ::unlink(a.sun_path);
    EXPECT_EQ(FindMessengerWindow(), nullptr);
    EXPECT_FALSE(StartMessenger());
}
