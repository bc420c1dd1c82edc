// The stand-in game server: what the client relies on of the real one, on loopback.
// It does the connect handshake and the engine's start-up call, logs accounts on
// from its configuration (with every refusal code), answers the warp-destination
// query from a place registry that several instances share, carries replication
// messages both ways, and can be scripted per call for tests (answers, delays, no
// answer, nested server calls during a pending call, closing mid-call, malformed
// bodies).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/ChatRelay.h"
#include "platform/Socket.h"
#include "radedoziraze/SSPacket.h"

namespace gameserver {

inline constexpr unsigned kDefaultPort = 7010;

struct Account {
    std::string id;
    std::string password;
    LONG level = 1;
    LONG mode = 0;
    // Answer this log-on result instead of checking (3, 4, 5, 6, 7 ...).
    std::optional<DWORD> forcedResult;
    // Answer 8 (busy) to this many log-ons first.
    int busy = 0;
    // Answer 11 to this many log-ons first, as if another log-on had been expelled.
    int expelled = 0;
    // Money the account starts with (when the game state first meets it).
    std::int64_t money = 0;
    // The outdoor-placement privilege: may put objects down outside the world.
    bool placeOutdoors = false;
};

// An item an account starts with (when the game state first meets it).
struct ItemSeed {
    std::string account;
    std::string kind; // the item's class name
    DWORD templateId = 0;
    DWORD count = 1;
    DWORD existIn = 0;
    int slot = -1; // the dress slot it is worn in (0..11), or -1
};

// How an account's avatar looks and where it starts (when the game state first
// meets the account).
struct AppearanceSeed {
    std::string account;
    std::string name, nickName;
    LONG sex = 1;
    LONG skin = 0;
    DWORD status = 0;
    float x = 0, y = 0, z = 0, az = 0;
    std::vector<LONG> flowers; // four counts
    std::vector<LONG> skills;  // twelve counts
};

// What a place's environment, owner and staff queries answer.
struct PlaceSetting {
    std::string place;
    DWORD world = 1;
    std::string title;
    LONG kind = 0;
    LONG value = 0;
    DWORD colour = 0;
    LONG switchValue = 0;
    DWORD music = 0;
    int weather = 0;
    std::string owner;
    // The floor a furniture may stand on: west, south, east and north edge (empty:
    // anywhere).
    std::vector<LONG> floor;
    bool Holds(float x, float y) const;
    // The nearest point of the floor.
    void Clamp(float& x, float& y) const;
};

// A room (or shop) of a building, as the entrance box lists it.
struct RoomSeed {
    std::string building;
    DWORD id = 0;
    std::string name, second, third, description;
    LONG visitors = 0;
    LONG capacity = 1;
    std::string number;   // at most 3 characters
    LONG lock = 1;        // 1 open, 2 locked, 3 friends only
    std::string code;     // at most 10 characters
    std::string password; // locked rooms
};

// How full a place of a zone is: the zone's and the place's characters.
struct CrowdingSeed {
    char zone = '1';
    char place = '1';
    LONG visitors = 0;
    LONG capacity = 1;
};

// The place an account left the world in (its position is the appearance's).
struct StoredPlaceSeed {
    std::string account;
    std::string code;
};

// The private room an account owns.
struct RoomOwnerSeed {
    std::string account;
    std::string code;
};

struct StaffSeed {
    std::string place;
    std::string name;
    short grade = 1;
};

// A non-player merchant standing in a place.
struct MerchantSeed {
    std::string place;
    DWORD type = 0; // 100: the fishing merchant
    float x = 0, y = 0, z = 0, az = 0;
    std::string text;
};

// A visitor knocking at an account's door, told the account's connection after the
// server answered one of its calls (see Knocks.cpp).
struct KnockSeed {
    std::string account;
    std::string visitor;
    DWORD afterCall = 0;
};

// A furniture standing in a place from the start (class 1003): the item template it
// shows, where, whose, and its state.
struct FurnitureSeed {
    std::string place;
    DWORD type = 0; // the item template
    float x = 0, y = 0, z = 0, az = 0;
    std::string owner;
    std::vector<WORD> appearance; // the texture set per element
    DWORD type2 = 0;              // the switch (a lamp's light, a wall set's variant)
    std::string link;             // its URL link
    float durability = 100;
    DWORD existIn = 1; // 1: in the world
    // A vase's flowers: the flower kind and how many (none while the count is 0).
    LONG flowerType = 0, flowerCount = 0;
};
// A player of the configuration standing in a place without a connection (seen by
// the others there as any avatar).
struct ResidentSeed {
    std::string account;
    std::string place;
};
// What casting a fishing rod in a place answers (no line: land, result 8).
struct FishingSeed {
    std::string place;
    DWORD result = 0; // 0 a fish bites; 8 or 10 land; others fail
    SHORT sizeClass = 1, fish = 1;
    float length = 40.0f;
    SHORT strength = 2, castTime = 6, biteTime = 3, kind = 0, extra = 0;
    DWORD skillFlags = 0; // the fishing result flags a player waiting for a bite is told (20137)
};
// A run of water cells in one row of a place's terrain (columns first..last). A place
// with such runs bites only on them; a cast elsewhere there lands on the ground.
struct WaterSeed {
    std::string place;
    LONG row = 0, first = 0, last = 0;
};

// A friend group of an account, with one friend in it when friendId is given.
struct FriendSeed {
    std::string account;
    std::string group;
    std::string friendId;
};
// A message left on an account's hand phone before the server starts, kept unread
// until the account opens it.
struct MessageSeed {
    std::string receiver, sender;
    double sentAt = 0; // days since 1899-12-30
    std::string text;
};
// An article of the official board.
struct ArticleSeed {
    int number = 0;
    double date = 0; // days since 1899-12-30
    std::string title, body;
};

// The answer to opening a present box: every box holds this.
struct PresentAnswer {
    bool ok = false;
    LONG first = 0;
    LONG amount = 0;
};

// A change the configuration plays after the server answered a call of an account's
// connection (see ScriptedChanges.cpp).
struct ChangeSeed {
    std::string account;
    DWORD afterCall = 0;
    std::string what;         // present, durability, money, owner, furniture-durability
    std::int64_t subject = 0; // the place's furniture index, or the item template
    double value = 0;         // durability, amount of money, present kind
    std::string text;         // the new owner
};

struct Place {
    std::string code;
    DWORD state = 0;     // the query's answer for it when it is held here
    BYTE warpResult = 0; // the warp calls' answer
};

// A client call as it arrived: id and its argument bytes.
struct ReceivedCall {
    DWORD id = 0;
    std::vector<BYTE> args;
};

// A server call the script sends: id and its argument bytes.
struct ServerCall {
    DWORD id = 0;
    std::vector<BYTE> args;
};

enum class Answer {
    Normal,    // the server's own handling
    Bytes,     // reply with the given result bytes
    None,      // read the request and never answer
    Close,     // close the connection instead of answering
    Malformed, // a reply whose results are cut short
};

// What to do with a client call of one id, for the next `times` such calls (-1 for
// all of them). Rules are tried in the order they were added.
struct Rule {
    DWORD id = 0;
    int times = -1;
    DWORD delayMs = 0;
    std::vector<ServerCall> nested; // sent as nested requests while the call is pending
    Answer answer = Answer::Normal;
    std::vector<BYTE> results;
    std::vector<ServerCall> after; // sent as plain server calls after the answer
    // Chat relayed after the answer as if the caller had sent it (a line, a whisper to
    // nobody in the place, a party line).
    std::vector<ChatRequest> relays;
};

// A good a place's merchants sell (configuration line "shop"): its template, the shop
// code its record carries, and the count, price and durability it is sold with.
struct ShopSeed {
    std::string place;
    DWORD templateId = 0;
    std::string code;
    std::int64_t count = 1;
    std::int64_t price = 0;
    double durability = 0;
    std::int64_t level = 0;   // level=N: not sold below it
    DWORD setId = 0;          // set=N: a piece of that set
    std::int64_t flower = -1; // flower=N: a flower good of that kind
};

// An item lying in a storage furniture from the start (configuration line "stored"):
// the furniture is the place's n-th furniture line (from 0), and the item is its
// owner's.
struct StoredSeed {
    std::string place;
    int furniture = 0;
    std::string kind; // the item's class name
    DWORD templateId = 0;
};

// A template as the server prices it (configuration line "price").
struct PriceSeed {
    DWORD templateId = 0;
    std::int64_t price = 0;
    std::int64_t lifeDays = 0;
    bool unsellable = false;
    bool bound = false;
    DWORD foodResult = 0; // what eating it answers (0: eaten)
};

// Two templates that combine into a third (configuration line "recipe").
struct RecipeSeed {
    DWORD first = 0, second = 0, result = 0;
    std::string resultKind = "Clothing";
};

// What re-dressing a furniture template costs (configuration line "interior-price"):
// a texture of a part, or (part -1) a wall set's variant.
struct InteriorPriceSeed {
    DWORD templateId = 0;
    LONG part = 0;
    LONG item = 0;
    std::int64_t price = 0;
};

// An account's profile as the profile box shows it (configuration line "profile").
struct ProfileSeed {
    std::string account;
    std::string role;
    std::array<LONG, 4> flowers{};
    LONG lover = 0, friends = 0;
    float ratio = 0;
    std::string mate, houses;
};

struct Options {
    std::string listenAddress = "127.0.0.1";
    unsigned port = kDefaultPort; // 0: any free port
    // The folder holding the place registry that instances share; empty: only this
    // instance's places are known.
    std::filesystem::path registry;
    DWORD serverId = 0x77;
    // The game state's database file, shared by every instance that names it; empty:
    // a private temporary one that goes when the server does.
    std::filesystem::path state;
    std::vector<Account> accounts;
    std::vector<ItemSeed> items;
    std::vector<AppearanceSeed> appearances;
    std::vector<PlaceSetting> placeSettings;
    std::vector<StaffSeed> staff;
    std::vector<MerchantSeed> merchants;
    std::vector<FurnitureSeed> furniture;
    std::vector<ResidentSeed> residents;
    std::vector<FishingSeed> fishing;
    std::vector<WaterSeed> water;
    PresentAnswer present; // line "present <amount> [first=N]"
    std::vector<Place> places;
    std::vector<Rule> rules;
    // The travel dialogs' answers.
    std::vector<RoomSeed> rooms;
    std::vector<CrowdingSeed> crowding;
    std::vector<RoomOwnerSeed> roomOwners;
    std::vector<StoredPlaceSeed> storedPlaces;
    std::vector<Party> parties;
    std::vector<KnockSeed> knocks;
    std::vector<FriendSeed> friendSeeds;
    std::vector<MessageSeed> messageSeeds;
    std::vector<ArticleSeed> articles;
    std::vector<PriceSeed> prices;
    std::vector<RecipeSeed> recipes;
    std::vector<ChangeSeed> changes;
    std::vector<ShopSeed> shopGoods;
    std::vector<InteriorPriceSeed> interiorPrices;
    std::vector<ProfileSeed> profiles;
    std::vector<StoredSeed> stored;
    // Against hostile clients: connections held at once, in all and from one address
    // (more are closed as they come; each costs two threads, so the first bounds the
    // threads; when all are held, the oldest connection that has not logged on, of the
    // address holding the most such, gives way to a newcomer from an address holding
    // none or two fewer, so that strangers cannot keep players out), how long a
    // connection may go without logging on (0: for ever), and the pause a wrong
    // password puts before its address's next log-on and its account's from addresses
    // that never logged on to it (doubling with each further one up to the most; 0:
    // none; see LogonThrottle.h).
    size_t maxConnections = 256;
    size_t maxConnectionsPerAddress = 64;
    DWORD logonTimeoutMs = 30000;
    DWORD wrongPasswordDelayMs = 500;
    DWORD wrongPasswordMaxDelayMs = 8000;
};

// Reads a configuration file into options (see the program's usage for the lines).
// False with a message for the first line that does not parse.
bool ReadConfig(const std::filesystem::path& file, Options& options, std::string& error);
// Reads one line of the configuration language ("account ...", "on ...", ...).
bool ReadConfigLine(const std::string& line, Options& options, std::string& error);
// The travel lines of the configuration ("room", "crowding", "room-owner",
// "stored-place"): whether
// the verb is one, and its words read into options (false with a reason in error).
bool IsTravelConfigVerb(const std::string& verb);
bool ReadTravelConfigLine(const std::vector<std::string>& words, Options& options, std::string& error);
// The "knock" line, and the knocks to send a connection of the user after its call.
bool ReadKnockLine(const std::vector<std::string>& words, Options& options, std::string& error);
bool ReadPresentLine(const std::vector<std::string>& words, Options& options, std::string& error);
std::vector<ServerCall> KnocksAfter(const Options& options, const std::string& user, DWORD answeredCall);
// The hand phone's lines ("friend", "article").
bool IsHandPhoneConfigVerb(const std::string& verb);
bool ReadHandPhoneConfigLine(const std::vector<std::string>& words, Options& options, std::string& error);
// The inventory's lines ("price", "recipe").
bool IsInventoryConfigVerb(const std::string& verb);
bool ReadInventoryConfigLine(const std::vector<std::string>& words, Options& options, std::string& error);
// The "change" line (ScriptedChanges.cpp).
bool ReadChangeLine(const std::vector<std::string>& words, Options& options, std::string& error);
// shop <place> <template> [code=X] [count=N] [price=N] [durability=F]
bool ReadShopConfigLine(const std::vector<std::string>& words, Options& options, std::string& error);
// interior-price <template> part=<p> texture=<t> price=<n> | interior-price <template> variant=<v> price=<n>
bool ReadInteriorPriceLine(const std::vector<std::string>& words, Options& options, std::string& error);
// profile <account> [role=T] [points=L,B,C,F] [lover=N] [friend=N] [ratio=F] [mate=T] [houses=T]
bool ReadProfileConfigLine(const std::vector<std::string>& words, Options& options, std::string& error);
// stored <place> <furniture number> <kind> <template>
bool ReadStoredLine(const std::vector<std::string>& words, Options& options, std::string& error);
// A configuration word that is a whole decimal number from 0 to high (no sign).
bool ReadWholeNumber(const std::string& text, std::int64_t& out, std::int64_t high);
// A configuration word that is a text: '_' stands for a blank.
std::string ConfigText(std::string word);
// "0a ff 01" or "0aff01" or "-" (empty).
bool ParseHex(const std::string& text, std::vector<BYTE>& out);

class GameState;
class HandPhoneDesk;
class LogonThrottle;
class Session;
class Stage;

class GameServer {
public:
    explicit GameServer(Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the game state, listens and registers the places; false when it cannot
    // (StartError says why).
    bool Start();
    const std::string& StartError() const { return m_startError; }
    // The game state; only after Start.
    GameState& State() { return *m_state; }
    // The places' live objects; only after Start.
    Stage& Places() { return *m_stage; }
    void Stop();
    unsigned Port() const { return m_port; }
    const std::string& Address() const { return m_options.listenAddress; }

    void AddRule(const Rule& rule);
    // A rule tried before every rule added so far (a test's answer over a default).
    void AddFirstRule(const Rule& rule);
    // Called on the connection's thread as each client call arrives (before it is
    // answered); set before Start.
    void SetCallObserver(std::function<void(DWORD id)> observer) { m_observer = std::move(observer); }
    // The hand phone's calls between users; only after Start.
    HandPhoneDesk& Phone() { return *m_phone; }
    // Sends a server call to every logged-on connection.
    void Broadcast(const ServerCall& call);

    // What arrived, for tests. Only what a test can ask for, and bounded: calls of
    // the game's ids (10000 to 19999), counted for at most kNotedIds of them, the
    // last arguments of each, and the latest kKeptCalls calls within kKeptCallBytes.
    // A connection's other calls (a hostile client's unknown ids) leave nothing.
    static constexpr size_t kNotedIds = 2048;
    static constexpr size_t kKeptCalls = 4096;
    static constexpr size_t kKeptCallBytes = 8u << 20;
    int CallCount(DWORD id) const;
    std::vector<BYTE> LastArgs(DWORD id) const;
    // The latest client calls in the order the connections handed them over.
    std::vector<ReceivedCall> ReceivedCalls() const;
    int ConnectionCount() const { return m_connections.load(); }
    int OpenSessions() const;
    // Waits until the call has arrived `count` times.
    bool WaitForCall(DWORD id, int count, DWORD timeoutMs = 5000) const;

    // The account logged on at a connection ("" for none), and a call to it alone.
    std::string UserOf(SSMACHINEID connection) const;
    // The connection the user is logged on at; None when it is not.
    SSMACHINEID MachineOf(const std::string& user) const;
    void SendTo(SSMACHINEID connection, const ServerCall& call);

    // The logged-on connections in a place (the estate calls' visitors).
    struct PersonInPlace {
        SSMACHINEID id = SSMACHINEID::None;
        std::string user;
    };
    std::vector<PersonInPlace> PeopleIn(const std::string& place) const;

    // Hands a chat call of one connection to the others in its place.
    void RelayChat(SSMACHINEID sender, const std::string& senderUser, const ChatRequest& request);

    // What the server told its operator (a failed accept, a refused connection, why it
    // stops serving): each line goes to standard error as it happens, and the latest
    // kKeptNotes are kept for tests.
    static constexpr size_t kKeptNotes = 256;
    std::vector<std::string> Notes() const;
    // Why the server stopped serving on its own (its listening socket failed); empty
    // while it serves.
    std::string Failure() const;
    // How long accepting pauses when the system has no descriptors or memory to spare.
    static constexpr DWORD kAcceptPauseMs = 100;

    // The server that holds a place: this one or one in the registry.
    bool FindPlace(const std::string& code, std::string& address, unsigned& port, Place& place) const;
    // The place of the configuration a warp to `code` leads to: the one of that code or,
    // for a town's own code (ten digits, the last five 0: where a room's exit leads, in
    // front of the building), the first outdoor place listed of that town (the same
    // first seven digits). Null when none is listed.
    const Place* ListedPlace(const std::string& code) const;

private:
    friend class Session;
    void AcceptLoop();
    // Tells of a failed accept; false when nothing can be accepted any more.
    bool AcceptFailed(DWORD error);
    // The session of an accepted connection; null, with the connection closed, when
    // there is no memory or thread for it.
    std::shared_ptr<Session> OpenSession(SOCKET s, const std::string& address);
    void Note(const std::string& line);
    // The logged-on sessions in a place, but `except`, in the order they came.
    std::vector<std::shared_ptr<Session>> SessionsIn(const std::string& place, SSMACHINEID except) const;

    // Whether a connection from the address may be served now, making room when the
    // server is full and a connection that has not logged on may give way (under m_lock).
    bool RoomFor(const std::string& address);
    // Whether the session's log-on may wait for its turn, holding its seat meanwhile;
    // false: it is answered busy at once.
    bool QueueLogon(Session& session);
    void LeaveLogonQueue(Session& session);
    // Closes the connections that have not logged on within the time allowed.
    void IdleWatchLoop();
    // Waits until the moment; false when the server stops or the client at the other
    // end of the connection goes first.
    bool WaitUntil(std::chrono::steady_clock::time_point when, SOCKET client);
    // False when the registry folder is not this user's private folder or the file
    // cannot be written.
    bool RegisterPlaces();
    void UnregisterPlaces();
    std::filesystem::path RegistryFile() const;
    // The rule for this call, with its use counted; null for none.
    std::optional<Rule> TakeRule(DWORD id);
    void NoteCall(DWORD id, const std::vector<BYTE>& args);
    void RemoveSession(Session* s);
    // The logged-on connection of a user; null when the user is off line.
    std::shared_ptr<Session> SessionOf(const std::string& user) const;

public:
    // The place code of an on-line user; empty when off line.
    std::string PlaceOfUser(const std::string& user) const;

private:
    // Makes the hand phone's desk over this server's connections.
    void StartPhone();

    Options m_options;
    std::string m_startError;
    std::unique_ptr<GameState> m_state;
    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<HandPhoneDesk> m_phone;
    SOCKET m_listen = INVALID_SOCKET;
    unsigned m_port = 0;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_connections{0};
    std::atomic<DWORD> m_nextMachineId{0x1001};
    std::thread m_acceptThread;
    std::thread m_idleThread;
    std::condition_variable m_stopCv; // with m_lock: the server stops
    std::unique_ptr<LogonThrottle> m_throttle;
    std::function<void(DWORD)> m_observer;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_callCv;
    std::vector<Rule> m_rules;
    std::map<DWORD, int> m_callCounts;
    std::map<DWORD, std::vector<BYTE>> m_lastArgs;
    std::deque<ReceivedCall> m_received;
    size_t m_receivedBytes = 0;
    std::map<std::string, int> m_busyLeft, m_expelledLeft;
    std::vector<std::shared_ptr<Session>> m_sessions;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the threads of connections that have ended (under m_lock).
    void ReapWorkers();
    std::vector<Worker> m_workers;
    std::string m_failure; // under m_lock
    mutable std::mutex m_notesLock;
    std::deque<std::string> m_notes;
};

} // namespace gameserver
