// The configuration language of the stand-in server, one statement per line:
//
//   listen 127.0.0.1              address to listen on
//   port 7010                     0 for any free port
//   registry /path/to/folder      the place registry shared with other instances
//   server-id 119                 the server's machine id
//   max-connections 256 [per-address=64]   connections held at once (more are closed;
//                                 when all are held, the oldest connection that has not
//                                 logged on, of the address holding the most such, gives
//                                 way to a newcomer from an address holding none
//                                 or two fewer)
//   logon-timeout 30000           ms a connection may stay without logging on (0: for ever)
//   wrong-password-delay 500 [max=8000]    ms before the address's next log-on after a
//                                 wrong password, and the account's from addresses
//                                 that never logged on to it, doubling (0: none)
//   state /path/to/state.db       the game state, shared with other instances
//   account <id> <password> [level=N] [mode=N] [result=N] [busy=N] [expelled=N] [money=N] [outdoors=0|1]
//   item <account> <kind> <template> [count=N] [exist=N] [slot=N]   (slot: worn there, 0..11)
//   shop <place> <template> [code=X] [count=N] [price=N] [durability=F]   a good the place's merchants sell
//      [level=N] [set=N] [flower=N]   (its level, the set it is a piece of, its flower kind)
//   appearance <account> [name=T] [nick=T] [sex=N] [skin=N] [status=N] [at=X,Y,Z] [az=F]
//      [flowers=N,N,N,N] [skills=N,...]
//   environment <place> [world=N] [kind=N] [value=N] [colour=N] [switch=N] [music=N]
//               [floor=W,S,E,N] (where furniture may stand)
//      [weather=N] [owner=T] [title=T]
//   staff <place> <name> [grade=N]
//   profile <account> [role=T] [points=L,B,C,F] [lover=N] [friend=N] [ratio=F] [mate=T] [houses=T]
//   merchant <place> <type> [at=X,Y,Z] [az=F] [text=T]
//   fishing <place> [result=N] [size=N] [fish=N] [length=F] [strength=N] [cast=S] [bite=S] [kind=N] [extra=N]
//      [skill=N]   (the result flags told to a player there waiting for a bite, 20137)
//   water <place> <row> <first>-<last>...   (the terrain cells of a row where a cast
//      bites; a place with water lines answers a cast anywhere else as land)
//   place <code> [state=N] [warp=N]
//   room <building> <id> <code> [number=T] [lock=1|2|3] [visitors=N] [capacity=N] [name=T]
//      [second=T] [third=T] [about=T] [password=T]       ('_' in a text stands for a blank)
//   crowding <zone character> <place character> <visitors> <capacity>
//   room-owner <account> <room code>
//   furniture <place> <type> [at=X,Y,Z] [az=F] [owner=T] [appearance=N,...] [type2=N]
//      [link=T] [durability=F] [exist=N]   (a furniture standing there from the start)
//      [flowers=K,N]   (a vase holding N flowers of kind K)
//   resident <account> <place>   (an avatar standing there without a connection)
//   stored <place> <n> <kind> <template>   (an item of the owner's in the place's n-th
//      furniture line, a wardrobe or chest, from the start)
//   stored-place <account> <place code>   (the log-on tells it, at the appearance's place)
//   price <template> <price> <life days> [unsellable] [bound] [food=N]   (the inventory's prices)
//   recipe <template> <template> <result template> [kind=T]   (a union of two items)
//   on <call id> [times=N] [delay=MS] [nested=<id>:<hex>]... [after=<id>:<hex>]...
//      [relay=chat|whisper|party:<text>]... [reply=<hex> | noanswer | close | malformed]
//      (relay: after the answer, the stand-in relays a line, a whisper meant for nobody
//      in the caller's place or a party line, as if the caller had sent it; '_' is a blank)
//   knock <account> <visitor> [after=<call id>]   (a knock at the account's door after
//      the server answered that call of it; GetOptionSound, 10009, unless told)
//   friend <account> <group> [<friend account>]   (a friend group, with a friend in it)
//   message <receiver> <sender> <yyyy-mm-dd>[Thh:mm] <text>   (a message left on the
//      receiver's hand phone, unread until opened; '_' is a blank)
//   article <number> <yyyy-mm-dd> <title> <body>   (the official board; '_' is a blank)
//   change <account> after=<call id> present <n> [kind=N] | durability <template> <value> |
//      money <amount> | owner <n> <name> | furniture-durability <n> <value>
//      (after the server answered that call of the account: a present arrives at the n-th
//      furniture of the account's place, an item's durability, the purse, a furniture's
//      owner or durability changes; the clients there follow)
//
// '#' starts a comment. Hex is written as pairs of digits; "-" is empty.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

bool ToNumber(const std::string& text, unsigned long long& out)
{
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoull(text, &used, 0);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size();
}

template <typename T>
bool ToValue(const std::string& text, T& out, unsigned long long max)
{
    unsigned long long v = 0;
    if (!ToNumber(text, v) || v > max) return false;
    out = static_cast<T>(v);
    return true;
}

// "key=value" into its parts; false without '='.
bool Split(const std::string& word, std::string& key, std::string& value)
{
    const size_t eq = word.find('=');
    if (eq == std::string::npos) return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

bool ToServerCall(const std::string& text, ServerCall& call)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    return ToValue(text.substr(0, colon), call.id, 0xFFFFFFFFull) && ParseHex(text.substr(colon + 1), call.args);
}

bool ToFloat(const std::string& text, float& out)
{
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stof(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && std::isfinite(out);
}

// "water <place> <row> <first>-<last>...": runs of water cells (0..255) in one row.
bool ParseWaterLine(const std::vector<std::string>& words, std::vector<WaterSeed>& out)
{
    constexpr unsigned long long kLastCell = 255;
    unsigned long long row = 0;
    if (!ToValue(words[2], row, kLastCell)) return false;
    std::vector<WaterSeed> runs;
    for (size_t i = 3; i < words.size(); ++i) {
        const size_t dash = words[i].find('-');
        if (dash == std::string::npos) return false;
        unsigned long long first = 0, last = 0;
        if (!ToValue(words[i].substr(0, dash), first, kLastCell) ||
            !ToValue(words[i].substr(dash + 1), last, kLastCell) || first > last)
            return false;
        runs.push_back({words[1], static_cast<LONG>(row), static_cast<LONG>(first), static_cast<LONG>(last)});
    }
    out.insert(out.end(), runs.begin(), runs.end());
    return true;
}

// "fishing <place> key=value...": what casting there answers.
bool ParseFishingLine(const std::vector<std::string>& words, std::vector<FishingSeed>& out)
{
    FishingSeed f;
    f.place = words[1];
    for (size_t i = 2; i < words.size(); ++i) {
        std::string k, v;
        if (!Split(words[i], k, v)) return false;
        SHORT* small = k == "size"       ? &f.sizeClass
                       : k == "fish"     ? &f.fish
                       : k == "strength" ? &f.strength
                       : k == "cast"     ? &f.castTime
                       : k == "bite"     ? &f.biteTime
                       : k == "kind"     ? &f.kind
                       : k == "extra"    ? &f.extra
                                         : nullptr;
        if (small && ToValue(v, *small, 0x7FFF)) continue;
        if (k == "result" && ToValue(v, f.result, 0xFFFFFFFFull)) continue;
        if (k == "skill" && ToValue(v, f.skillFlags, 0xFFFFFFFFull)) continue;
        if (k == "length" && ToFloat(v, f.length)) continue;
        return false;
    }
    out.push_back(f);
    return true;
}

// "a,b,c" into numbers; false for a bad one or more than max of them.
bool ToLongs(const std::string& text, std::vector<LONG>& out, size_t max)
{
    out.clear();
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        long long v = 0;
        size_t used = 0;
        try {
            v = std::stoll(part, &used, 0);
        } catch (const std::exception&) {
            return false;
        }
        if (used != part.size() || v < INT32_MIN || v > INT32_MAX || out.size() == max) return false;
        out.push_back(static_cast<LONG>(v));
    }
    return true;
}

bool ToPoint(const std::string& text, float& x, float& y, float& z)
{
    std::istringstream in(text);
    std::string a, b, c, rest;
    return std::getline(in, a, ',') && std::getline(in, b, ',') && std::getline(in, c, ',') &&
           !std::getline(in, rest) && ToFloat(a, x) && ToFloat(b, y) && ToFloat(c, z);
}

} // namespace

bool ParseHex(const std::string& text, std::vector<BYTE>& out)
{
    out.clear();
    if (text == "-") return true;
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == ',') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<BYTE>(high << 4 | v));
            high = -1;
        }
    }
    return high < 0;
}

namespace {

using Words = std::vector<std::string>;

// Sets the reason a line is refused; false.
bool Refuse(std::string& error, const char* why)
{
    error = why;
    return false;
}

// Hands every "key=value" word from `first` on to take; false for a word without '='
// or one take refuses.
template <typename Take>
bool EachOption(const Words& words, size_t first, Take take)
{
    for (size_t i = first; i < words.size(); ++i) {
        std::string k, v;
        if (!Split(words[i], k, v) || !take(k, v)) return false;
    }
    return true;
}

bool VerbListen(const Words& words, Options& options, std::string&)
{
    options.listenAddress = words[1];
    return true;
}

bool VerbPort(const Words& words, Options& options, std::string& error)
{
    return ToValue(words[1], options.port, 0xFFFF) || Refuse(error, "bad port");
}

bool VerbRegistry(const Words& words, Options& options, std::string&)
{
    options.registry = words[1];
    return true;
}

bool VerbState(const Words& words, Options& options, std::string&)
{
    options.state = words[1];
    return true;
}

bool VerbItem(const Words& words, Options& options, std::string& error)
{
    ItemSeed item;
    item.account = words[1];
    item.kind = words[2];
    if (!ToValue(words[3], item.templateId, 0xFFFFFFFFull)) return Refuse(error, "bad item template");
    const bool read = EachOption(words, 4, [&](const std::string& k, const std::string& v) {
        return (k == "count" && ToValue(v, item.count, 0x7FFFFFFF) && item.count > 0) ||
               (k == "exist" && ToValue(v, item.existIn, 0xFFFFFFFFull)) || (k == "slot" && ToValue(v, item.slot, 11));
    });
    if (!read) return Refuse(error, "bad item option");
    options.items.push_back(item);
    return true;
}

bool VerbAppearance(const Words& words, Options& options, std::string& error)
{
    AppearanceSeed a;
    a.account = words[1];
    const bool read = EachOption(words, 2, [&](const std::string& k, const std::string& v) {
        if (k == "name" && !v.empty()) a.name = v;
        else if (k == "nick" && !v.empty()) a.nickName = v;
        else
            return (k == "sex" && ToValue(v, a.sex, 0x7FFFFFFF)) || (k == "skin" && ToValue(v, a.skin, 0x7FFFFFFF)) ||
                   (k == "status" && ToValue(v, a.status, 0xFFFFFFFFull)) || (k == "at" && ToPoint(v, a.x, a.y, a.z)) ||
                   (k == "az" && ToFloat(v, a.az)) || (k == "flowers" && ToLongs(v, a.flowers, 4)) ||
                   (k == "skills" && ToLongs(v, a.skills, 12));
        return true;
    });
    if (!read) return Refuse(error, "bad appearance option");
    options.appearances.push_back(a);
    return true;
}

bool VerbEnvironment(const Words& words, Options& options, std::string& error)
{
    PlaceSetting e;
    e.place = words[1];
    const bool read = EachOption(words, 2, [&](const std::string& k, const std::string& v) {
        if (k == "owner") e.owner = v;
        else if (k == "title") e.title = v;
        else
            return (k == "world" && ToValue(v, e.world, 0xFFFFFFFFull)) ||
                   (k == "kind" && ToValue(v, e.kind, 0x7FFFFFFF)) ||
                   (k == "value" && ToValue(v, e.value, 0x7FFFFFFF)) ||
                   (k == "colour" && ToValue(v, e.colour, 0xFFFFFFFFull)) ||
                   (k == "switch" && ToValue(v, e.switchValue, 0x7FFFFFFF)) ||
                   (k == "music" && ToValue(v, e.music, 0xFFFFFFFFull)) ||
                   (k == "weather" && ToValue(v, e.weather, 0x7FFFFFFF)) ||
                   (k == "floor" && ToLongs(v, e.floor, 4) && e.floor.size() == 4 && e.floor[0] <= e.floor[2] &&
                    e.floor[1] <= e.floor[3]);
        return true;
    });
    if (!read) return Refuse(error, "bad environment option");
    options.placeSettings.push_back(e);
    return true;
}

bool VerbStaff(const Words& words, Options& options, std::string& error)
{
    StaffSeed st;
    st.place = words[1];
    st.name = words[2];
    std::string k, v;
    if (words.size() == 4 && (!Split(words[3], k, v) || k != "grade" || !ToValue(v, st.grade, 0x7FFF)))
        return Refuse(error, "bad staff option");
    options.staff.push_back(st);
    return true;
}

bool VerbMerchant(const Words& words, Options& options, std::string& error)
{
    MerchantSeed m;
    m.place = words[1];
    if (!ToValue(words[2], m.type, 0xFFFFFFFFull)) return Refuse(error, "bad merchant type");
    const bool read = EachOption(words, 3, [&](const std::string& k, const std::string& v) {
        if (k == "text") m.text = v;
        else return (k == "at" && ToPoint(v, m.x, m.y, m.z)) || (k == "az" && ToFloat(v, m.az));
        return true;
    });
    if (!read) return Refuse(error, "bad merchant option");
    options.merchants.push_back(m);
    return true;
}

bool VerbFurniture(const Words& words, Options& options, std::string& error)
{
    FurnitureSeed f;
    f.place = words[1];
    if (!ToValue(words[2], f.type, 0xFFFFFFFFull)) return Refuse(error, "bad furniture type");
    const bool read = EachOption(words, 3, [&](const std::string& k, const std::string& v) {
        std::vector<LONG> parts;
        if (k == "flowers" && ToLongs(v, parts, 2) && parts.size() == 2 && parts[0] >= 0 && parts[0] <= 6 &&
            parts[1] >= 1 && parts[1] <= 99) {
            f.flowerType = parts[0];
            f.flowerCount = parts[1];
        } else if (k == "appearance" && ToLongs(v, parts, 64) &&
                   std::all_of(parts.begin(), parts.end(), [](LONG n) { return n >= 0 && n <= 0xFFFF; })) {
            f.appearance.assign(parts.begin(), parts.end());
        } else if (k == "owner" || k == "link") {
            (k == "owner" ? f.owner : f.link) = v;
        } else {
            return (k == "at" && ToPoint(v, f.x, f.y, f.z)) || (k == "az" && ToFloat(v, f.az)) ||
                   (k == "durability" && ToFloat(v, f.durability)) ||
                   (k == "type2" && ToValue(v, f.type2, 0xFFFFFFFFull)) ||
                   (k == "exist" && ToValue(v, f.existIn, 0xFFFFFFFFull));
        }
        return true;
    });
    if (!read) return Refuse(error, "bad furniture option");
    options.furniture.push_back(f);
    return true;
}

bool VerbResident(const Words& words, Options& options, std::string&)
{
    options.residents.push_back({words[1], words[2]});
    return true;
}

bool VerbFishing(const Words& words, Options& options, std::string& error)
{
    return ParseFishingLine(words, options.fishing) || Refuse(error, "bad fishing option");
}

bool VerbWater(const Words& words, Options& options, std::string& error)
{
    return ParseWaterLine(words, options.water) || Refuse(error, "bad water cells");
}

// Against hostile clients (see Options).
bool VerbMaxConnections(const Words& words, Options& options, std::string& error)
{
    std::int64_t all = 0, perAddress = static_cast<std::int64_t>(options.maxConnectionsPerAddress);
    if (!ReadWholeNumber(words[1], all, 100000) || all == 0) return Refuse(error, "bad connection count");
    if (words.size() == 3 && (words[2].rfind("per-address=", 0) != 0 ||
                              !ReadWholeNumber(words[2].substr(12), perAddress, 100000) || perAddress == 0))
        return Refuse(error, "bad per-address count");
    options.maxConnections = static_cast<size_t>(all);
    options.maxConnectionsPerAddress = static_cast<size_t>(perAddress);
    return true;
}

bool VerbLogonTimeout(const Words& words, Options& options, std::string& error)
{
    return ToValue(words[1], options.logonTimeoutMs, 86400000) || Refuse(error, "bad time-out");
}

bool VerbWrongPasswordDelay(const Words& words, Options& options, std::string& error)
{
    DWORD most = options.wrongPasswordMaxDelayMs;
    if (!ToValue(words[1], options.wrongPasswordDelayMs, 600000)) return Refuse(error, "bad delay");
    if (words.size() == 3 && (words[2].rfind("max=", 0) != 0 || !ToValue(words[2].substr(4), most, 600000)))
        return Refuse(error, "bad longest delay");
    options.wrongPasswordMaxDelayMs = std::max(most, options.wrongPasswordDelayMs);
    return true;
}

bool VerbServerId(const Words& words, Options& options, std::string& error)
{
    return ToValue(words[1], options.serverId, 0xFFFFFFFFull) || Refuse(error, "bad server id");
}

bool VerbAccount(const Words& words, Options& options, std::string& error)
{
    Account a;
    a.id = words[1];
    a.password = words[2];
    if (a.id.size() > 31 || a.password.size() > 31) return Refuse(error, "id or password longer than 31 bytes");
    for (size_t i = 3; i < words.size(); ++i) {
        std::string k, v;
        DWORD n = 0;
        if (!Split(words[i], k, v) || !ToValue(v, n, 0x7FFFFFFF)) return Refuse(error, "bad account option");
        if (k == "level") a.level = static_cast<LONG>(n);
        else if (k == "mode") a.mode = static_cast<LONG>(n);
        else if (k == "result") a.forcedResult = n;
        else if (k == "busy") a.busy = static_cast<int>(n);
        else if (k == "expelled") a.expelled = static_cast<int>(n);
        else if (k == "money") a.money = n;
        else if (k == "outdoors") a.placeOutdoors = n != 0;
        else return Refuse(error, "unknown account option");
    }
    options.accounts.push_back(a);
    return true;
}

bool VerbParty(const Words& words, Options& options, std::string&)
{
    options.parties.push_back(Party{words[1], std::vector<std::string>(words.begin() + 2, words.end())});
    return true;
}

bool VerbPlace(const Words& words, Options& options, std::string& error)
{
    Place p;
    p.code = words[1];
    const bool read = EachOption(words, 2, [&](const std::string& k, const std::string& v) {
        return (k == "state" && ToValue(v, p.state, 0xFFFFFFFFull)) || (k == "warp" && ToValue(v, p.warpResult, 0xFF));
    });
    if (!read) return Refuse(error, "bad place option");
    options.places.push_back(p);
    return true;
}

// "relay=<mode>:<text>": chat relayed after a rule's answer, '_' standing for a space.
bool ToRelay(const std::string& value, ChatRequest& c)
{
    const size_t colon = value.find(':');
    const std::string mode = value.substr(0, colon);
    if (colon == std::string::npos || (mode != "whisper" && mode != "party" && mode != "chat")) return false;
    c.text = value.substr(colon + 1);
    for (char& ch : c.text)
        if (ch == '_') ch = ' ';
    if (mode == "chat") {
        c.kind = ChatRequest::Kind::chat;
        c.colour = 0xFFFFFFFF;
    } else if (mode == "whisper") {
        c.kind = ChatRequest::Kind::whisper;
        c.colour = 0xFF000000;
        c.otherColour = 0xFF323232;
    } else {
        c.kind = ChatRequest::Kind::party;
        c.colour = 0xFF1E1E1E;
        c.otherColour = 0xFF464646;
    }
    return true;
}

bool VerbOn(const Words& words, Options& options, std::string& error)
{
    Rule r;
    if (!ToValue(words[1], r.id, 0xFFFFFFFFull)) return Refuse(error, "bad call id");
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& w = words[i];
        std::string k, v;
        if (w == "noanswer") r.answer = Answer::None;
        else if (w == "close") r.answer = Answer::Close;
        else if (w == "malformed") r.answer = Answer::Malformed;
        else if (!Split(w, k, v)) return Refuse(error, "bad rule word");
        else if (k == "times") {
            if (!ToValue(v, r.times, 0x7FFFFFFF)) return Refuse(error, "bad times");
        } else if (k == "delay") {
            if (!ToValue(v, r.delayMs, 60000)) return Refuse(error, "bad delay");
        } else if (k == "reply") {
            r.answer = Answer::Bytes;
            if (!ParseHex(v, r.results)) return Refuse(error, "bad reply bytes");
        } else if (k == "nested" || k == "after") {
            ServerCall c;
            if (!ToServerCall(v, c)) return Refuse(error, "bad server call");
            (k == "nested" ? r.nested : r.after).push_back(c);
        } else if (k == "relay") {
            ChatRequest c;
            if (!ToRelay(v, c)) return Refuse(error, "bad relay");
            r.relays.push_back(c);
        } else {
            return Refuse(error, "unknown rule word");
        }
    }
    options.rules.push_back(r);
    return true;
}

constexpr size_t kAnyWords = SIZE_MAX;

// The configuration's verbs: each with the words its line holds (the verb counted) and
// its reader, which fills the options or sets the reason it refuses the line. A line
// of a known verb with another number of words is no statement of it.
struct ConfigVerb {
    const char* verb;
    size_t fewestWords;
    size_t mostWords;
    bool (*read)(const Words& words, Options& options, std::string& error);
};

constexpr ConfigVerb kConfigVerbs[] = {
    {"listen", 2, 2, VerbListen},
    {"port", 2, 2, VerbPort},
    {"registry", 2, 2, VerbRegistry},
    {"state", 2, 2, VerbState},
    {"item", 4, kAnyWords, VerbItem},
    {"appearance", 2, kAnyWords, VerbAppearance},
    {"environment", 2, kAnyWords, VerbEnvironment},
    {"staff", 3, 4, VerbStaff},
    {"merchant", 3, kAnyWords, VerbMerchant},
    {"furniture", 3, kAnyWords, VerbFurniture},
    {"resident", 3, 3, VerbResident},
    {"fishing", 2, kAnyWords, VerbFishing},
    {"water", 4, kAnyWords, VerbWater},
    {"max-connections", 2, 3, VerbMaxConnections},
    {"logon-timeout", 2, 2, VerbLogonTimeout},
    {"wrong-password-delay", 2, 3, VerbWrongPasswordDelay},
    {"server-id", 2, 2, VerbServerId},
    {"account", 3, kAnyWords, VerbAccount},
    {"party", 3, kAnyWords, VerbParty},
    {"place", 2, kAnyWords, VerbPlace},
    {"on", 2, kAnyWords, VerbOn},
    // The readers of the calls' own families take any number of words and say what is wrong.
    {"knock", 1, kAnyWords, ReadKnockLine},
    {"present", 1, kAnyWords, ReadPresentLine},
    {"change", 1, kAnyWords, ReadChangeLine},
    {"shop", 1, kAnyWords, ReadShopConfigLine},
    {"interior-price", 1, kAnyWords, ReadInteriorPriceLine},
    {"profile", 1, kAnyWords, ReadProfileConfigLine},
    {"stored", 1, kAnyWords, ReadStoredLine},
};

// The families whose verbs their own readers know.
struct ConfigFamily {
    bool (*knows)(const std::string& verb);
    bool (*read)(const Words& words, Options& options, std::string& error);
};

constexpr ConfigFamily kConfigFamilies[] = {
    {IsTravelConfigVerb, ReadTravelConfigLine},
    {IsInventoryConfigVerb, ReadInventoryConfigLine},
    {IsHandPhoneConfigVerb, ReadHandPhoneConfigLine},
};

} // namespace

bool ReadConfigLine(const std::string& rawLine, Options& options, std::string& error)
{
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::istringstream in(line);
    Words words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return true;
    const std::string& verb = words[0];
    auto fail = [&](const std::string& why) {
        error = why + ": " + rawLine;
        return false;
    };
    for (const ConfigVerb& v : kConfigVerbs)
        if (verb == v.verb && words.size() >= v.fewestWords && words.size() <= v.mostWords)
            return v.read(words, options, error) || fail(error);
    for (const ConfigFamily& family : kConfigFamilies)
        if (family.knows(verb)) return family.read(words, options, error) || fail(error);
    return fail("unknown statement");
}

bool ReadConfig(const std::filesystem::path& file, Options& options, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    for (std::string line; std::getline(in, line);)
        if (!ReadConfigLine(line, options, error)) return false;
    return true;
}

} // namespace gameserver
