#include "Session.h"

#include <cstring>

namespace gameserver {

namespace {
std::string Text(const char* field, size_t max)
{
    size_t n = 0;
    while (n < max && field[n]) ++n;
    return std::string(field, n);
}
} // namespace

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
    struct Serving {
        std::atomic<bool>& flag;
        explicit Serving(std::atomic<bool>& f) : flag(f) { flag.store(true); }
        ~Serving() { flag.store(false); }
    } serving{m_serving};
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
        m_request.Assign(request.body.data(), static_cast<int>(request.body.size()));
        m_request.Rewind();
        m_reply.Reset();
        try {
            if (ProcessClientRequest(m_id, m_request, m_reply) == Outcome::Replied) {
                std::lock_guard<std::mutex> guard(m_sendLock);
                m_conn.SendFrame(m_reply);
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
    for (ServerCall& knock : KnocksAfter(m_server.m_options, m_user, request.id)) after.push_back(std::move(knock));
    std::vector<std::function<void()>> actions;
    actions.swap(m_afterReplyActions);
    for (const auto& action : actions) action();
    for (const ServerCall& call : after) SendCall(call);
    RunChangesAfter(m_server, m_server.m_options.changes, m_user, request.id);
    if (rule)
        for (const ChatRequest& relay : rule->relays) m_server.RelayChat(m_id, m_user, relay);
    if (m_expelAfterReply) {
        m_expelAfterReply->Expel(kReasonSameId);
        m_expelAfterReply.reset();
    }
}

bool Session::WaitForLogonTurn(const std::string& account)
{
    LogonThrottle& throttle = *m_server.m_throttle;
    const LogonThrottle::Waiting waiting(throttle, account, m_address, std::chrono::steady_clock::now());
    // While it waits the log-on holds its seat: no newcomer pushes it out (Logon gives
    // the seat up once it has answered).
    bool queued = false;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const auto turn = throttle.Turn(account, m_address, now);
        if (turn <= now) return true;
        if (!queued && !(queued = m_server.QueueLogon(*this))) return false;
        if (!m_server.WaitUntil(turn, m_conn.Socket())) return false;
    }
}

void Session::Logon(SSMACHINEID, const LOGONRECORD& in, LOGONRECORD& out, DWORD& result)
{
    // A log-on that waited for its turn keeps its seat until it is answered: by then it
    // is the oldest of the connections that have not logged on.
    struct Answered {
        Session& session;
        ~Answered() { session.m_server.LeaveLogonQueue(session); }
    } answered{*this};
    out = in;
    const std::string id = Text(in.userId, sizeof in.userId);
    const Account* account = nullptr;
    for (const Account& a : m_server.m_options.accounts)
        if (a.id == id) account = &a;
    // Earlier wrong passwords of this account or from this address: its turn first.
    // Only this session's thread waits, and only while its client is there.
    if (!WaitForLogonTurn(account ? id : std::string())) {
        result = kBusy;
        return;
    }
    if (!account) {
        m_server.m_throttle->Failed(std::string(), m_address, std::chrono::steady_clock::now());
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
        m_server.m_throttle->Failed(id, m_address, std::chrono::steady_clock::now());
        result = kWrongPassword;
        return;
    }
    m_server.m_throttle->Succeeded(id, m_address, std::chrono::steady_clock::now());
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
    // Level and mode as the game state holds them (play may have changed them).
    LONG level = account->level, mode = account->mode;
    try {
        m_server.State().Read([&] {
            Statement s = m_server.State().Prepare("SELECT level, mode FROM accounts WHERE id = ?");
            if (!s.With(id).Step()) return;
            level = static_cast<LONG>(s.Int(0));
            mode = static_cast<LONG>(s.Int(1));
        });
    } catch (const StateError& e) {
        std::fprintf(stderr, "rhm-gameserver: %s\n", e.what());
    }
    out.accountMode = mode;
    out.userLevel = level;
    try {
        StoredPlace stored;
        if (StoredPlaceOf(m_server.State(), id, stored)) {
            SetLogonText(out.storedPlaceCode, stored.code.c_str());
            // A returning user does not come back inside whoever stands there now.
            out.storedPosition = m_server.Places().ArrivalSpot(stored.code, C3DVector{stored.x, stored.y, stored.z});
            out.storedAzimuth = stored.angle;
        }
    } catch (const StateError& e) {
        std::fprintf(stderr, "rhm-gameserver: %s\n", e.what());
    }
    m_user = id;
    m_loggedOn.store(true);
    m_everLoggedOn.store(true);
    result = kLogonOk;
    m_afterReplyActions.push_back([this] { Phone().LoggedOn(m_user); });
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

BYTE Session::Warp(const CString& destination, bool room)
{
    if (const Place* listed = m_server.ListedPlace(destination.str())) {
        const Place& p = *listed;
        if (p.warpResult == 0) {
            // The place is loaded once the client has entered it and started its
            // replication there (sent at once, the client could take it before it has
            // changed worlds and never show a room). A room is shown by it; outdoors
            // the client shows the place itself, and the signal sets the bar's map
            // and room-light buttons in both.
            m_portalLoadPending = true;
            m_place = p.code;
        }
        return p.warpResult;
    }
    // Rooms bought or borrowed in play are held here as well.
    if (room && RoomHeld(m_server.State(), destination.str())) {
        m_portalLoadPending = true;
        m_place = destination.str();
        return 0;
    }
    return kWarpNotHere;
}

namespace {
constexpr DWORD kAppearanceOk = 2;
}

void Session::GetLocalPlayerAppearance(SSMACHINEID, const CString& userName, DWORD& result, CString& text, LONG& sex,
                                       LONG& skin, LongList& values)
{
    // Only the logged-on user's own appearance is told.
    const std::optional<AvatarRecord> avatar =
        m_loggedOn.load() && userName.str() == m_user ? AvatarOf(m_server.State(), m_user) : std::nullopt;
    if (!avatar) {
        result = 0;
        return;
    }
    result = kAppearanceOk;
    text = CString(avatar->nickName);
    sex = avatar->sex;
    skin = avatar->skin;
    std::vector<LONG> worn(kDressSlots, 0);
    for (const CarriedItem& item : CarriedItemsOf(m_server.State(), m_user))
        if (item.slot >= 0 && item.slot < kDressSlots)
            worn[static_cast<size_t>(item.slot)] = static_cast<LONG>(item.templateId);
    values = LongList(worn);
}

void Session::GetPortalEnvironment(SSMACHINEID, bool& ok, DWORD& world, CFLString<300>& title, LONG& kind, LONG& value,
                                   DWORD& colour, LONG& switchValue, DWORD& music, int& weather)
{
    const std::optional<PlaceSetting> place =
        m_place.empty() ? std::nullopt : gameserver::PlaceOf(m_server.State(), m_place);
    ok = place.has_value();
    if (!place) return;
    world = place->world;
    title = CFLString<300>(place->title.c_str());
    kind = place->kind;
    value = place->value;
    colour = place->colour;
    switchValue = place->switchValue;
    music = place->music;
    weather = place->weather;
}

void Session::GetPortalOwner(SSMACHINEID, bool& ok, CString& owner)
{
    const std::optional<PlaceSetting> place =
        m_place.empty() ? std::nullopt : gameserver::PlaceOf(m_server.State(), m_place);
    ok = place.has_value();
    if (place) owner = CString(place->owner);
}

void Session::HP_AddFriendGroup(SSMACHINEID, const CString& name, int& groupId, DWORD& result)
{
    const std::optional<int> id =
        m_loggedOn.load() && !name.str().empty() ? AddFriendGroup(m_server.State(), m_user, name.str()) : std::nullopt;
    groupId = id.value_or(0);
    result = id ? kPhoneDone : kPhoneUnknown;
}

void Session::HP_RenameFriendGroup(SSMACHINEID, const int& groupId, const CString& name, DWORD& result)
{
    result = m_loggedOn.load() && !name.str().empty() ? RenameFriendGroup(m_server.State(), m_user, groupId, name.str())
                                                      : kPhoneUnknown;
}

void Session::GetOfficialBBArticle(SSMACHINEID, const int& number, COleDateTime& date, CString& title, CString& body,
                                   char& first, char& second, bool& ok)
{
    const std::optional<Article> article = ArticleOf(m_server.State(), number);
    ok = article.has_value();
    first = second = '0';
    if (!article) return;
    date = COleDateTime(article->date);
    title = CString(article->title);
    body = CString(article->body);
}

// Where an on-line user is: the place code and result 0; 1 for a user off line.
void Session::GetPlayerLocation(SSMACHINEID, const CString& userId, CFLString<10>& placeCode, C3DVector& position,
                                DWORD& result)
{
    const std::string place = m_server.PlaceOfUser(userId.str());
    result = place.empty() ? 1 : 0;
    placeCode = CFLString<10>(place.c_str());
    position = C3DVector{};
}

void Session::GetRoomStaffInfo(SSMACHINEID, std::vector<CNameLongRec>& staff, short& grade, DWORD& result)
{
    grade = 0;
    result = 1;
    if (m_place.empty()) return;
    for (const StaffMember& m : StaffOf(m_server.State(), m_place)) {
        CNameLongRec r;
        r.name = CString(m.name);
        r.value = m.grade;
        staff.push_back(r);
        if (m.name == m_user) grade = static_cast<short>(m.grade);
    }
}

// A client that never stored its sound settings gets the client's own start values.
void Session::GetOptionSound(SSMACHINEID, CSoundOptionRec& options, bool& ok)
{
    if (auto stored = StoredSoundOptions(*m_server.m_state, m_user)) {
        options = *stored;
    } else {
        options = CSoundOptionRec{};
        for (int i = 0; i < 7; ++i) options.SetVolume(i, 0.8f);
    }
    ok = true;
}

void Session::AcceptKnock(SSMACHINEID, const CString& visitor, const bool& accept)
{
    std::shared_ptr<Session> target;
    {
        std::lock_guard<std::mutex> guard(m_server.m_lock);
        for (const auto& s : m_server.m_sessions)
            if (s.get() != this && s->LoggedOn() && s->User() == visitor.c_str()) target = s;
    }
    if (!target) return;
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::KnockAnswered(args, CFLString<10>(CString(m_place.c_str())), accept);
    target->SendCall(ServerCall{20059, ToBytes(args)});
}

} // namespace gameserver
