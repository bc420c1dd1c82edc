#include "gameserver/GameServer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <system_error>

#include "DealState.h"
#include "EstateState.h"
#include "FishingState.h"
#include "GameState.h"
#include "HandPhoneState.h"
#include "InventoryState.h"
#include "OptionState.h"
#include "PlayerState.h"
#include "SocialState.h"
#include "StateGuard.h"
#include "TravelState.h"
#include "WorldState.h"
#include "gameserver/EstateCalls.h"
#include "gameserver/FishingCalls.h"
#include "gameserver/HandPhoneDesk.h"
#include "gameserver/HobbyCalls.h"
#include "gameserver/InventoryCalls.h"
#include "gameserver/LogonThrottle.h"
#include "gameserver/Outbox.h"
#include "gameserver/ScriptedChanges.h"
#include "gameserver/ShopCalls.h"
#include "gameserver/SocialCalls.h"
#include "gameserver/Stage.h"
#include "gameserver/StorageCalls.h"
#include "gameserver/TradeCalls.h"
#include "radedoziraze/KWException.h"
#include "radedoziraze/KWSocket.h"
#include "rpc/Records.h"
#include "rpc/ServerMirror.h"
#include "scriptserver/ScriptServer.h"

#include "Session.h"

#include "platform/AppFolders.h"
#include "platform/PrivateFiles.h"
#include "platform/Thread.h"

namespace gameserver {

// ---- the server ---------------------------------------------------------------------

GameServer::GameServer(Options options)
    : m_options(std::move(options)),
      m_throttle(std::make_unique<LogonThrottle>(m_options.wrongPasswordDelayMs, m_options.wrongPasswordMaxDelayMs))
{
    m_rules = m_options.rules;
    for (const Account& a : m_options.accounts) {
        m_busyLeft[a.id] = a.busy;
        m_expelledLeft[a.id] = a.expelled;
    }
}

GameServer::~GameServer() { Stop(); }

bool GameServer::Start()
{
    m_startError.clear();
    if (!m_state) {
        try {
            m_state = std::make_unique<GameState>(m_options.state, m_options);
        } catch (const StateError& e) {
            m_startError = e.what();
            return false;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(m_options.port));
    if (m_options.port > 0xFFFF || !platform::ParseDotted(m_options.listenAddress.c_str(), &a.sin_addr)) {
        m_startError = "cannot listen on " + m_options.listenAddress + ":" + std::to_string(m_options.port);
        return false;
    }
    m_listen = platform::SockCreate(SOCK_STREAM);
    if (m_listen == INVALID_SOCKET) {
        m_startError = "cannot make a socket";
        return false;
    }
    platform::SockSetOption(m_listen, SO_REUSEADDR, 1);
    if (!platform::SockBind(m_listen, a) || !platform::SockListen(m_listen, 64) || !platform::SockName(m_listen, &a)) {
        platform::SockClose(m_listen);
        m_listen = INVALID_SOCKET;
        m_startError = "cannot listen on " + m_options.listenAddress + ":" + std::to_string(m_options.port);
        return false;
    }
    m_port = ntohs(a.sin_port);
    if (!m_stage)
        m_stage = std::make_unique<Stage>(
            *m_state,
            [this](SSMACHINEID to, const ServerCall& call) {
                std::shared_ptr<Session> target;
                {
                    std::lock_guard<std::mutex> guard(m_lock);
                    for (const auto& s : m_sessions)
                        if (s->Id() == to) target = s;
                }
                if (target) target->SendCall(call);
            },
            static_cast<SSMACHINEID>(m_options.serverId));
    if (!m_phone) StartPhone();
    if (!RegisterPlaces()) {
        platform::SockClose(m_listen);
        m_listen = INVALID_SOCKET;
        m_startError = "the place registry " + m_options.registry.string() +
                       " is not a private folder of this user's, or its file cannot be written there";
        return false;
    }
    m_running.store(true);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    if (m_options.logonTimeoutMs) m_idleThread = std::thread([this] { IdleWatchLoop(); });
    return true;
}

void GameServer::Stop()
{
    if (!m_running.exchange(false)) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopCv.notify_all();
    }
    if (m_idleThread.joinable()) m_idleThread.join();
    platform::SockShutdown(m_listen);
    m_acceptThread.join();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& s : m_sessions) s->Shutdown();
    }
    for (Worker& w : m_workers) w.thread.join();
    m_workers.clear();
    platform::SockClose(m_listen);
    m_listen = INVALID_SOCKET;
    UnregisterPlaces();
}

void GameServer::AcceptLoop()
{
    while (m_running.load()) {
        sockaddr_in peer{};
        const SOCKET s = platform::SockAccept(m_listen, &peer);
        if (s == INVALID_SOCKET) {
            const DWORD error = WSAGetLastError();
            // Stop shuts the listening socket down, which ends the wait here.
            if (!m_running.load()) break;
            if (!AcceptFailed(error)) break;
            continue;
        }
        if (!m_running.load()) {
            platform::SockClose(s);
            break;
        }
        const BYTE* b = reinterpret_cast<const BYTE*>(&peer.sin_addr);
        const std::string address =
            std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
        std::lock_guard<std::mutex> guard(m_lock);
        ReapWorkers();
        if (!RoomFor(address)) {
            // Closed at once: a refused connection costs no thread and leaves nothing.
            platform::SockClose(s);
            continue;
        }
        platform::SockSetNoDelay(s, true);
        const std::shared_ptr<Session> session = OpenSession(s, address);
        if (!session) {
            Note("refused a connection from " + address + ": no thread or memory for it");
            continue;
        }
        Worker worker{std::thread(), std::make_shared<std::atomic<bool>>(false)};
        if (!platform::TryStartThread(worker.thread, [this, session, done = worker.done] {
                session->Run();
                session->Ended();
                RemoveSession(session.get());
                done->store(true);
            })) {
            // The session goes with the last reference here, and its socket with it.
            Note("refused a connection from " + address + ": no thread for it");
            continue;
        }
        m_connections.fetch_add(1);
        m_sessions.push_back(session);
        m_workers.push_back(std::move(worker));
    }
}

std::shared_ptr<Session> GameServer::OpenSession(SOCKET s, const std::string& address)
{
    const auto id = static_cast<SSMACHINEID>(m_nextMachineId.fetch_add(1));
    Session* made = nullptr;
    try {
        made = new (std::nothrow) Session(*this, s, id, address);
    } catch (const std::system_error&) {
        return nullptr; // the half-made session closed its socket as it went
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!made) {
        platform::SockClose(s);
        return nullptr;
    }
    try {
        return std::shared_ptr<Session>(made);
    } catch (const std::bad_alloc&) {
        return nullptr; // deleted, and its socket closed, by the failed hand-over
    }
}

bool GameServer::AcceptFailed(DWORD error)
{
    auto tell = [&](const std::string& what) {
        Note("cannot accept a connection: " + what + " (error " + std::to_string(error) + ")");
    };
    switch (error) {
    case WSAEMFILE:
    case WSAENOBUFS: {
        // The system will have some to spare again once connections end: a pause, so
        // that the connection still waiting does not make this a busy loop meanwhile.
        tell(error == WSAEMFILE ? "no descriptors left; trying again shortly" : "no memory left; trying again shortly");
        std::unique_lock<std::mutex> lock(m_lock);
        m_stopCv.wait_for(lock, std::chrono::milliseconds(kAcceptPauseMs), [this] { return !m_running.load(); });
        return true;
    }
    case WSAENOTSOCK:
    case WSAEINVAL:
    case WSAEFAULT:
    case WSAEOPNOTSUPP: {
        // The listening socket itself is broken: nothing more can be accepted.
        const std::string why = "the listening socket failed (error " + std::to_string(error) + ")";
        Note("stops serving: " + why);
        std::lock_guard<std::mutex> guard(m_lock);
        m_failure = why;
        m_stopCv.notify_all();
        return false;
    }
    default:
        // A connection that went before it was taken (reset, aborted, refused by the
        // network): the next one is served as ever.
        tell("a connection went before it was taken");
        return true;
    }
}

void GameServer::Note(const std::string& line)
{
    std::fprintf(stderr, "rhm-gameserver: %s\n", line.c_str());
    std::lock_guard<std::mutex> guard(m_notesLock);
    m_notes.push_back(line);
    if (m_notes.size() > kKeptNotes) m_notes.pop_front();
}

std::vector<std::string> GameServer::Notes() const
{
    std::lock_guard<std::mutex> guard(m_notesLock);
    return {m_notes.begin(), m_notes.end()};
}

std::string GameServer::Failure() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failure;
}

bool GameServer::RoomFor(const std::string& address)
{
    // Connections already giving way hold no seat, but their threads are not gone
    // yet: as many of them as there are seats at most.
    size_t held = 0, fromThere = 0, leaving = 0;
    std::map<std::string, size_t> waiting; // connections that may give way, per address
    for (const auto& s : m_sessions) {
        if (s->GivingWay()) {
            ++leaving;
            continue;
        }
        ++held;
        if (s->Address() == address) ++fromThere;
        if (s->MayGiveWay()) ++waiting[s->Address()];
    }
    if (fromThere >= m_options.maxConnectionsPerAddress || leaving >= m_options.maxConnections) return false;
    if (held < m_options.maxConnections) return true;
    // Full. Connections that have not logged on must not keep everyone else out: the
    // oldest of them from the address that holds the most gives way to a newcomer from
    // an address holding none of them, or two fewer. Never a logged-on player, nor a
    // log-on waiting for its turn (QueueLogon bounds those); and addresses holding
    // about as many do not push each other out, so that strangers refilling their
    // seats settle instead of closing each other's without end.
    std::shared_ptr<Session> oldest;
    size_t most = 0;
    for (const auto& s : m_sessions) {
        if (!s->MayGiveWay()) continue;
        const size_t n = waiting[s->Address()];
        if (n > most || (n == most && s->Accepted() < oldest->Accepted())) {
            most = n;
            oldest = s;
        }
    }
    const size_t own = waiting[address];
    if (!oldest || (own > 0 && most <= own + 1) || most == 0) return false;
    oldest->GiveWay();
    return true;
}

bool GameServer::QueueLogon(Session& session)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (session.GivingWay()) return false;
    // One waiting log-on per address: the address's turns come a pause apart anyway,
    // so a second could only hold a seat. And at most half the seats: the others stay
    // open to newcomers.
    size_t queued = 0;
    for (const auto& s : m_sessions) {
        if (!s->LogonQueued()) continue;
        if (s->Address() == session.Address()) return false;
        ++queued;
    }
    if (queued >= std::max<size_t>(1, m_options.maxConnections / 2)) return false;
    session.SetLogonQueued(true);
    return true;
}

void GameServer::LeaveLogonQueue(Session& session)
{
    std::lock_guard<std::mutex> guard(m_lock);
    session.SetLogonQueued(false);
}

void GameServer::IdleWatchLoop()
{
    const auto allowed = std::chrono::milliseconds(m_options.logonTimeoutMs);
    // A connection goes within a quarter of the time allowed after it is up.
    const auto step = std::chrono::milliseconds(std::clamp<DWORD>(m_options.logonTimeoutMs / 4, 10, 1000));
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stopCv.wait_for(lock, step, [this] { return !m_running.load(); })) {
        const auto moment = std::chrono::steady_clock::now() - allowed;
        for (const auto& s : m_sessions)
            if (s->IdleSince(moment)) s->Shutdown();
    }
}

bool GameServer::WaitUntil(std::chrono::steady_clock::time_point when, SOCKET client)
{
    // In short steps, so that a server that stops is seen between them (stopping also
    // shuts every connection down, which ends the wait at once).
    constexpr auto kStep = std::chrono::milliseconds(100);
    for (;;) {
        if (!m_running.load()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= when) return true;
        const auto step = std::min<std::chrono::steady_clock::duration>(when - now, kStep);
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(step).count();
        if (platform::SockWaitHangUp(client, static_cast<DWORD>(ms))) return false;
    }
}

void GameServer::ReapWorkers()
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (!it->done->load()) {
            ++it;
            continue;
        }
        it->thread.join();
        it = m_workers.erase(it);
    }
}

void GameServer::RemoveSession(Session* s)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_sessions, [s](const std::shared_ptr<Session>& p) { return p.get() == s; });
}

int GameServer::OpenSessions() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_sessions.size());
}

void GameServer::AddRule(const Rule& rule)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_rules.push_back(rule);
}

void GameServer::AddFirstRule(const Rule& rule)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_rules.insert(m_rules.begin(), rule);
}

std::optional<Rule> GameServer::TakeRule(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (it->id != id || it->times == 0) continue;
        Rule r = *it;
        if (it->times > 0 && --it->times == 0) m_rules.erase(it);
        return r;
    }
    return std::nullopt;
}

void GameServer::Broadcast(const ServerCall& call)
{
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        sessions = m_sessions;
    }
    for (const auto& s : sessions)
        if (s->LoggedOn()) s->SendCall(call);
}

std::shared_ptr<Session> GameServer::SessionOf(const std::string& user) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& s : m_sessions)
        if (s->LoggedOn() && s->User() == user) return s;
    return nullptr;
}

std::string GameServer::PlaceOfUser(const std::string& user) const
{
    const auto s = SessionOf(user);
    if (!s) return {};
    // On line outside any place still counts as on line.
    return s->CurrentPlace().empty() ? std::string("0000000001") : s->CurrentPlace();
}

void GameServer::StartPhone()
{
    HandPhoneDesk::Lines lines;
    lines.sendTo = [this](const std::string& user, const ServerCall& call) {
        const auto s = SessionOf(user);
        return s && s->SendCall(call);
    };
    lines.placeOf = [this](const std::string& user) { return PlaceOfUser(user); };
    lines.userOf = [this](SSMACHINEID id) {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& s : m_sessions)
            if (s->LoggedOn() && s->Id() == id) return s->User();
        return std::string();
    };
    lines.machineOf = [this](const std::string& user) {
        const auto s = SessionOf(user);
        return s ? s->Id() : SSMACHINEID::None;
    };
    lines.now = [] {
        // Days since 1899-12-30 (25569 days before 1970-01-01).
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        return 25569.0 + std::chrono::duration<double>(since).count() / 86400.0;
    };
    m_phone = std::make_unique<HandPhoneDesk>(*m_state, std::move(lines));
}

std::string GameServer::UserOf(SSMACHINEID connection) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& s : m_sessions)
        if (s->Id() == connection && s->LoggedOn()) return s->User();
    return {};
}

SSMACHINEID GameServer::MachineOf(const std::string& user) const
{
    const auto s = SessionOf(user);
    return s ? s->Id() : SSMACHINEID::None;
}

void GameServer::SendTo(SSMACHINEID connection, const ServerCall& call)
{
    std::shared_ptr<Session> target;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& s : m_sessions)
            if (s->Id() == connection && s->LoggedOn()) target = s;
    }
    if (target) target->SendCall(call);
}

void GameServer::RelayChat(SSMACHINEID sender, const std::string& senderUser, const ChatRequest& request)
{
    // Only from a place, and only to those who are in it.
    const std::string place = m_stage->PlaceOf(sender);
    if (place.empty()) return;
    const std::vector<std::shared_ptr<Session>> targets = SessionsIn(place, sender);
    std::vector<ChatPeer> others;
    others.reserve(targets.size());
    for (const auto& s : targets) others.push_back(ChatPeer{s->Id(), s->User()});
    // A party line goes to the party as it stands now, with those who joined in play.
    const std::vector<std::string> party =
        request.kind == ChatRequest::Kind::party
            ? Guard([&] { return PartyOf(*m_state, senderUser); }, std::vector<std::string>{})
            : std::vector<std::string>{};
    // PlanChat answers in the order of `others`: the i-th delivery is the i-th target's.
    const std::vector<ChatDelivery> calls = PlanChat(ChatPeer{sender, senderUser}, others, request, party);
    for (size_t i = 0; i < calls.size(); ++i) targets[i]->SendCall(calls[i].id, *calls[i].args);
}

std::vector<std::shared_ptr<Session>> GameServer::SessionsIn(const std::string& place, SSMACHINEID except) const
{
    if (place.empty()) return {};
    // The stage is asked once for the whole place, not once per session: a crowd's
    // chat line would otherwise take the stage's lock as often as there are people.
    std::vector<SSMACHINEID> present = m_stage->PeopleIn(place);
    std::sort(present.begin(), present.end());
    std::vector<std::shared_ptr<Session>> in;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& s : m_sessions)
        if (s->Id() != except && s->LoggedOn() && std::binary_search(present.begin(), present.end(), s->Id()))
            in.push_back(s);
    return in;
}

std::vector<GameServer::PersonInPlace> GameServer::PeopleIn(const std::string& place) const
{
    std::vector<PersonInPlace> people;
    for (const auto& s : SessionsIn(place, SSMACHINEID::None)) people.push_back({s->Id(), s->User()});
    return people;
}

// ---- the place registry -------------------------------------------------------------
// One file per instance in the shared folder, "<address>_<port>.places", each line
// "<place code> <address> <port>". Written whole and renamed into place, so a
// reader sees the old or the new list, never half of one. A registry entry sends
// clients, with their passwords, to the server it names: the folder is private
// (0700) and its files 0600, and only files of this user's that no one else may
// write are read.

std::filesystem::path GameServer::RegistryFile() const
{
    return m_options.registry / (m_options.listenAddress + "_" + std::to_string(m_port) + ".places");
}

bool GameServer::RegisterPlaces()
{
    if (m_options.registry.empty()) return true;
    std::error_code ec;
    const std::filesystem::path parent = m_options.registry.parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!platform::EnsurePrivateFolder(m_options.registry)) return false;
    std::string text;
    for (const Place& p : m_options.places)
        text += p.code + ' ' + m_options.listenAddress + ' ' + std::to_string(m_port) + '\n';
    return platform::WriteFileAtomically(RegistryFile(), text.data(), text.size(), 0600);
}

void GameServer::UnregisterPlaces()
{
    if (m_options.registry.empty()) return;
    std::error_code ec;
    std::filesystem::remove(RegistryFile(), ec);
}

const Place* GameServer::ListedPlace(const std::string& code) const
{
    for (const Place& p : m_options.places)
        if (p.code == code) return &p;
    const bool town = code.size() == 10 && code.compare(5, 5, "00000") == 0;
    if (!town) return nullptr;
    for (const Place& p : m_options.places)
        if (p.code.size() == 10 && p.code.compare(0, 7, code, 0, 7) == 0 && p.code != code) return &p;
    return nullptr;
}

bool GameServer::FindPlace(const std::string& code, std::string& address, unsigned& port, Place& place) const
{
    if (const Place* p = ListedPlace(code)) {
        address = m_options.listenAddress;
        port = m_port;
        place = *p;
        return true;
    }
    if (m_state && RoomHeld(*m_state, code)) {
        address = m_options.listenAddress;
        port = m_port;
        place = Place{code, 0, 0};
        return true;
    }
    if (m_options.registry.empty()) return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_options.registry, ec)) {
        if (entry.path().extension() != ".places") continue;
        std::string lines;
        if (!platform::ReadOwnFile(entry.path(), lines)) continue;
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string c, a;
            unsigned p = 0;
            if (!(words >> c >> a >> p) || c != code) continue;
            address = a;
            port = p;
            place = Place{code, 0, 0};
            return true;
        }
    }
    return false;
}

} // namespace gameserver
