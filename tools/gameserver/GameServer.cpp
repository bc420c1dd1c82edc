#include "gameserver/GameServer.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "radedoziraze/KWException.h"
#include "radedoziraze/KWSocket.h"
#include "rpc/Records.h"
#include "rpc/ServerMirror.h"
#include "scriptserver/ScriptServer.h"

namespace gameserver {

namespace {
constexpr DWORD kNetTime = 5000;
constexpr DWORD kLogonOk = 0, kNoUser = 1, kWrongPassword = 2, kBusy = 8, kExpelled = 11;
constexpr DWORD kStateFailure = 2;
constexpr BYTE kWarpNotHere = 5;
constexpr DWORD kPortalLoaded = 20031;
constexpr DWORD kDisconnected = 20039;
constexpr DWORD kReasonSameId = 1;

std::string Text(const char* field, size_t max)
{
    size_t n = 0;
    while (n < max && field[n]) ++n;
    return std::string(field, n);
}
} // namespace

// One client connection: the server's side of the game's calls for it.
class Session : public CRHMRpcServerMirror {
public:
    Session(GameServer& server, SOCKET s, SSMACHINEID id) : m_server(server), m_closer{s}, m_conn(s), m_id(id) {}

    void Run();
    void Shutdown() { platform::SockShutdown(m_conn.Socket()); }
    // Tells the client why and closes the connection.
    void Expel(DWORD reason)
    {
        SendCall(ServerCall{kDisconnected, ToBytes(scriptserver::Pack(reason))});
        Shutdown();
    }
    bool SendCall(const ServerCall& call)
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        return m_conn.SendRequest(call.id, m_nextSerial++, FromBytes(call.args));
    }
    bool LoggedOn() const { return m_loggedOn.load(); }
    const std::string& User() const { return m_user; }

    // ---- the calls the server answers itself ----------------------------------
    void Logon(SSMACHINEID, const LOGONRECORD& in, LOGONRECORD& out, DWORD& result) override;
    void QueryWarpDestination(SSMACHINEID, const CString& destination, const DWORD&, DWORD& state, CString& address,
                              UINT& port) override;
    void LeaveCurrentPortal(SSMACHINEID, bool& ok) override
    {
        m_replication = false;
        ok = true;
    }
    void WarpIntoPrivRoom(SSMACHINEID, const CString&, const CString& d, const CString&, const int&, BYTE& r) override
    {
        r = Warp(d);
    }
    void WarpIntoOutside(SSMACHINEID, const CString&, const CString& d, const int&, BYTE& r) override { r = Warp(d); }
    void WarpIntoShop(SSMACHINEID, const CString&, const CString& d, const int&, BYTE& r) override { r = Warp(d); }
    void WarpIntoVesto(SSMACHINEID, const CString& d, BYTE& r) override { r = Warp(d); }
    void WarpIntoChattel(SSMACHINEID, const CString& d, const CString&, BYTE& r) override { r = Warp(d); }
    // ---- chat: relayed to the others in the place ------------------------------------
    void SendChatMessage(SSMACHINEID, const CString& text, const DWORD& colour) override
    {
        m_server.RelayChat(*this, ChatRequest{ChatRequest::Kind::chat, text.str(), colour, 0, SSMACHINEID::None});
    }
    void SendYellMessage(SSMACHINEID, const CString& text, const DWORD& colour) override
    {
        m_server.RelayChat(*this, ChatRequest{ChatRequest::Kind::yell, text.str(), colour, 0, SSMACHINEID::None});
    }
    void SendWhisperMessage(SSMACHINEID, const CString& text, const SSMACHINEID& target, const DWORD& targetColour,
                            const DWORD& otherColour) override
    {
        m_server.RelayChat(*this, ChatRequest{ChatRequest::Kind::whisper, text.str(), targetColour, otherColour, target});
    }
    void SendPartyMessage(SSMACHINEID, const CString& text, const DWORD& memberColour, const DWORD& otherColour) override
    {
        m_server.RelayChat(*this,
                           ChatRequest{ChatRequest::Kind::party, text.str(), memberColour, otherColour, SSMACHINEID::None});
    }
    // The avatar's public sign lasts as long as the connection.
    void SetupPublicInformation(SSMACHINEID, const CString& text) override { SetPublicSign(CutChatText(text.str())); }
    void ShutdownPublicInformation(SSMACHINEID) override { SetPublicSign(""); }
    std::string PublicSign() const
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        return m_pubInform;
    }
    void SetPublicSign(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        m_pubInform = text;
    }
    SSMACHINEID Id() const { return m_id; }
    std::string PlaceCode() const
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        return m_place;
    }

    void EOInitialize(SSMACHINEID, bool& ok) override
    {
        ok = m_loggedOn.load();
        m_replication = ok;
    }

    static std::vector<BYTE> ToBytes(const CSSPacket& p)
    {
        return std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize());
    }
    static CSSPacket FromBytes(const std::vector<BYTE>& bytes)
    {
        CSSPacket p(CSSPacket::modeStore);
        if (!bytes.empty()) p.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        return p;
    }

private:
    BYTE Warp(const CString& destination);
    bool Handshake();
    void Serve(const scriptserver::Request& request);
    bool Reply(DWORD id, DWORD serial, const CSSPacket& results)
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        return m_conn.SendReply(id, serial, results);
    }

    // Closes the socket only after the connection (which shuts it down as it goes)
    // is gone, so no shutdown ever lands on a number the system has handed out again.
    struct Closer {
        SOCKET s;
        ~Closer() { platform::SockClose(s); }
    };

    GameServer& m_server;
    Closer m_closer;
    scriptserver::Connection m_conn;
    SSMACHINEID m_id;
    mutable std::mutex m_sendLock;
    DWORD m_nextSerial = 1;
    std::string m_place;
    std::string m_pubInform;
    std::string m_user;
    std::atomic<bool> m_loggedOn{false};
    bool m_replication = false;
    std::vector<ServerCall> m_afterReply;
    std::shared_ptr<Session> m_expelAfterReply;
};

bool Session::Handshake()
{
    BYTE hs[20] = {};
    if (!m_conn.ReadBytes(hs, 20, 2000)) return false;
    if (hs[0] != kwframe::kConnectRequest || hs[8] != kwframe::kConnectConfirm) return false;
    BYTE echo[12];
    std::memcpy(echo, hs + 8, 12);
    echo[9] = 1;
    if (!m_conn.SendRaw(echo, 12)) return false;
    return m_conn.ServeMutualInitialize(static_cast<DWORD>(m_id), kNetTime, m_server.m_options.serverId);
}

void Session::Run()
{
    if (!Handshake()) return;
    scriptserver::Request request;
    while (m_conn.ReadRequest(request, INFINITE)) Serve(request);
}

void Session::Serve(const scriptserver::Request& request)
{
    m_server.NoteCall(request.id, request.args);
    const std::optional<Rule> rule = m_server.TakeRule(request.id);
    const Answer answer = rule ? rule->answer : Answer::Normal;
    if (rule && rule->delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(rule->delayMs));
    if (rule) {
        for (const ServerCall& call : rule->nested) {
            std::lock_guard<std::mutex> guard(m_sendLock);
            m_conn.SendNested(call.id, request.serial, m_nextSerial++, FromBytes(call.args));
        }
    }
    switch (answer) {
    case Answer::Close: Shutdown(); return;
    case Answer::None: break;
    case Answer::Malformed: {
        // A reply header and one stray byte where the results should be.
        CSSPacket stray(CSSPacket::modeStore);
        stray << static_cast<BYTE>(0xEE);
        Reply(request.id + 1, request.serial, stray);
        break;
    }
    case Answer::Bytes: Reply(request.id + 1, request.serial, FromBytes(rule->results)); break;
    case Answer::Normal: {
        CSSPacket in(CSSPacket::modeLoad);
        in.Assign(request.body.data(), static_cast<int>(request.body.size()));
        CSSPacket reply(CSSPacket::modeStore);
        try {
            if (ProcessClientRequest(m_id, in, reply) == Outcome::Replied) {
                std::lock_guard<std::mutex> guard(m_sendLock);
                m_conn.SendFrame(reply);
            }
        } catch (const std::exception&) {
            // A request whose arguments do not read is dropped; the client's call
            // then waits for an answer that does not come, as with a lost frame.
        }
        break;
    }
    }
    std::vector<ServerCall> after;
    after.swap(m_afterReply);
    if (rule) after.insert(after.end(), rule->after.begin(), rule->after.end());
    for (const ServerCall& call : after) SendCall(call);
    if (m_expelAfterReply) {
        m_expelAfterReply->Expel(kReasonSameId);
        m_expelAfterReply.reset();
    }
}

void Session::Logon(SSMACHINEID, const LOGONRECORD& in, LOGONRECORD& out, DWORD& result)
{
    out = in;
    const std::string id = Text(in.userId, sizeof in.userId);
    const Account* account = nullptr;
    for (const Account& a : m_server.m_options.accounts)
        if (a.id == id) account = &a;
    if (!account) {
        result = kNoUser;
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_server.m_lock);
        int& busy = m_server.m_busyLeft[id];
        if (busy > 0) {
            --busy;
            result = kBusy;
            return;
        }
        int& expelled = m_server.m_expelledLeft[id];
        if (expelled > 0) {
            --expelled;
            result = kExpelled;
            return;
        }
    }
    if (account->forcedResult) {
        result = *account->forcedResult;
        return;
    }
    if (Text(in.password, sizeof in.password) != account->password) {
        result = kWrongPassword;
        return;
    }
    // The same id logged on elsewhere on this server: that one is expelled and this
    // log-on is told so; the next one goes through.
    std::shared_ptr<Session> other;
    {
        std::lock_guard<std::mutex> guard(m_server.m_lock);
        for (const auto& s : m_server.m_sessions)
            if (s.get() != this && s->LoggedOn() && s->User() == id) other = s;
        if (other) other->m_loggedOn.store(false);
    }
    if (other) {
        // Answered first, then the other one goes.
        m_expelAfterReply = other;
        result = kExpelled;
        return;
    }
    out.accountMode = account->mode;
    out.userLevel = account->level;
    m_user = id;
    m_loggedOn.store(true);
    result = kLogonOk;
}

void Session::QueryWarpDestination(SSMACHINEID, const CString& destination, const DWORD&, DWORD& state,
                                   CString& address, UINT& port)
{
    std::string where;
    unsigned wherePort = 0;
    Place place;
    if (!m_server.FindPlace(destination.str(), where, wherePort, place)) {
        state = kStateFailure;
        return;
    }
    state = place.state;
    address = CString(where);
    port = wherePort;
}

BYTE Session::Warp(const CString& destination)
{
    for (const Place& p : m_server.m_options.places) {
        if (p.code != destination.str()) continue;
        if (p.warpResult == 0) {
            m_afterReply.push_back(ServerCall{kPortalLoaded, {}});
            std::lock_guard<std::mutex> guard(m_sendLock);
            m_place = p.code;
        }
        return p.warpResult;
    }
    return kWarpNotHere;
}

// ---- the server ---------------------------------------------------------------------

GameServer::GameServer(Options options) : m_options(std::move(options))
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
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(m_options.port));
    if (m_options.port > 0xFFFF || !platform::ParseDotted(m_options.listenAddress.c_str(), &a.sin_addr)) return false;
    m_listen = platform::SockCreate(SOCK_STREAM);
    if (m_listen == INVALID_SOCKET) return false;
    platform::SockSetOption(m_listen, SO_REUSEADDR, 1);
    if (!platform::SockBind(m_listen, a) || !platform::SockListen(m_listen, 64) || !platform::SockName(m_listen, &a)) {
        platform::SockClose(m_listen);
        m_listen = INVALID_SOCKET;
        return false;
    }
    m_port = ntohs(a.sin_port);
    RegisterPlaces();
    m_running.store(true);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void GameServer::Stop()
{
    if (!m_running.exchange(false)) return;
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
        const SOCKET s = platform::SockAccept(m_listen, nullptr);
        if (s == INVALID_SOCKET) break;
        if (!m_running.load()) {
            platform::SockClose(s);
            break;
        }
        platform::SockSetNoDelay(s, true);
        auto session = std::make_shared<Session>(*this, s, static_cast<SSMACHINEID>(m_nextMachineId.fetch_add(1)));
        std::lock_guard<std::mutex> guard(m_lock);
        m_connections.fetch_add(1);
        m_sessions.push_back(session);
        ReapWorkers();
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_workers.push_back(Worker{std::thread([this, session, done] {
                                       session->Run();
                                       RemoveSession(session.get());
                                       done->store(true);
                                   }),
                                   done});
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

void GameServer::RelayChat(const Session& sender, const ChatRequest& request)
{
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        sessions = m_sessions;
    }
    const std::string place = sender.PlaceCode();
    std::vector<ChatPeer> others;
    std::vector<std::shared_ptr<Session>> targets;
    for (const auto& s : sessions) {
        if (s.get() == &sender || !s->LoggedOn() || s->PlaceCode() != place) continue;
        others.push_back(ChatPeer{s->Id(), s->User()});
        targets.push_back(s);
    }
    const std::vector<ChatDelivery> calls = PlanChat(ChatPeer{sender.Id(), sender.User()}, others, request,
                                                     m_options.parties);
    for (const ChatDelivery& call : calls)
        for (const auto& s : targets)
            if (s->Id() == call.to) s->SendCall(ServerCall{call.id, call.args});
}

void GameServer::NoteCall(DWORD id, const std::vector<BYTE>& args)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_callCounts[id];
        m_lastArgs[id] = args;
    }
    m_callCv.notify_all();
    if (m_observer) m_observer(id);
}

int GameServer::CallCount(DWORD id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_callCounts.find(id);
    return it == m_callCounts.end() ? 0 : it->second;
}

std::vector<BYTE> GameServer::LastArgs(DWORD id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_lastArgs.find(id);
    return it == m_lastArgs.end() ? std::vector<BYTE>() : it->second;
}

bool GameServer::WaitForCall(DWORD id, int count, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_callCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        const auto it = m_callCounts.find(id);
        return it != m_callCounts.end() && it->second >= count;
    });
}

// ---- the place registry -------------------------------------------------------------
// One file per instance in the shared folder, "<address>_<port>.places", each line
// "<place code> <address> <port>". Written whole and renamed into place, so a
// reader sees the old or the new list, never half of one.

std::filesystem::path GameServer::RegistryFile() const
{
    return m_options.registry / (m_options.listenAddress + "_" + std::to_string(m_port) + ".places");
}

void GameServer::RegisterPlaces()
{
    if (m_options.registry.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(m_options.registry, ec);
    const std::filesystem::path file = RegistryFile();
    const std::filesystem::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const Place& p : m_options.places) out << p.code << ' ' << m_options.listenAddress << ' ' << m_port << '\n';
    }
    std::filesystem::rename(temp, file, ec);
}

void GameServer::UnregisterPlaces()
{
    if (m_options.registry.empty()) return;
    std::error_code ec;
    std::filesystem::remove(RegistryFile(), ec);
}

bool GameServer::FindPlace(const std::string& code, std::string& address, unsigned& port, Place& place) const
{
    for (const Place& p : m_options.places) {
        if (p.code != code) continue;
        address = m_options.listenAddress;
        port = m_port;
        place = p;
        return true;
    }
    if (m_options.registry.empty()) return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_options.registry, ec)) {
        if (entry.path().extension() != ".places") continue;
        std::ifstream in(entry.path());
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
