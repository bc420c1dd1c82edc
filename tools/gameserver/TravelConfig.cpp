// The configuration lines of the travel dialogs' answers: buildings' rooms, the
// crowding of zones and the rooms accounts own.
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

bool Number(const std::string& text, LONG& out, LONG low, LONG high)
{
    // Ten digits at most keep stoll within long long, so it cannot throw here. Signs and spaces
    // are refused too.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const long long v = std::stoll(text);
    // The range is checked before narrowing to LONG: 4000000000 passes the digit test but exceeds
    // 2147483647 and is refused. On failure out keeps its old value.
    if (v < low || v > high) return false;
    out = static_cast<LONG>(v);
    return true;
}

bool ReadRoom(const std::vector<std::string>& words, Options& options, std::string& error)
{
    // Filled locally and added to the options only after every word has passed, so a bad line
    // leaves no half-read room behind.
    RoomSeed r;
    LONG id = 0;
    if (words.size() < 4 || !Number(words[2], id, 0, 0x7FFFFFFF)) {
        error = "room needs a building, a number and a code";
        return false;
    }
    r.building = words[1];
    r.id = static_cast<DWORD>(id);
    r.code = words[3];
    if (r.code.size() > 10) {
        error = "a room code has at most 10 characters";
        return false;
    }
    for (size_t i = 4; i < words.size(); ++i) {
        // Splits at the first equals sign, so name=a=b gives the key name and the value a=b. A
        // word without one is an error, and a repeated key overwrites the earlier value.
        const size_t eq = words[i].find('=');
        const std::string k = words[i].substr(0, eq);
        const std::string v = eq == std::string::npos ? "" : words[i].substr(eq + 1);
        bool ok = eq != std::string::npos;
        if (!ok) {
        } else if (k == "number") {
            r.number = ConfigText(v);
            // The limit of 3 applies to the text after ConfigText, not to the word as written.
            ok = r.number.size() <= 3;
        } else if (k == "lock") {
            ok = Number(v, r.lock, 1, 3);
        } else if (k == "visitors") {
            ok = Number(v, r.visitors, 0, 0x7FFFFFFF);
        } else if (k == "capacity") {
            ok = Number(v, r.capacity, 0, 0x7FFFFFFF);
        } else if (k == "name") {
            r.name = ConfigText(v);
        } else if (k == "second") {
            r.second = ConfigText(v);
        } else if (k == "third") {
            r.third = ConfigText(v);
        } else if (k == "about") {
            r.description = ConfigText(v);
        } else if (k == "password") {
            // Unlike the other texts, the password is kept exactly as written, without ConfigText.
            r.password = v;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "bad room option";
            return false;
        }
    }
    options.rooms.push_back(r);
    return true;
}

} // namespace

bool IsTravelConfigVerb(const std::string& verb)
{
    // These verbs must match the branches of ReadTravelConfigLine; one listed only here would end
    // in its closing error.
    return verb == "room" || verb == "crowding" || verb == "room-owner" || verb == "stored-place";
}

bool ReadTravelConfigLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the function. A line without words matches no verb and is refused.
    const std::string& verb = words.empty() ? std::string() : words[0];
    if (verb == "room") return ReadRoom(words, options, error);
    if (verb == "crowding") {
        CrowdingSeed c;
        // The word count is tested first, which makes the indexing after it valid; the
        // one-character tests do the same for the [0] reads below.
        if (words.size() != 5 || words[1].size() != 1 || words[2].size() != 1 ||
            !Number(words[3], c.visitors, 0, 0x7FFFFFFF) || !Number(words[4], c.capacity, 0, 0x7FFFFFFF)) {
            error = "crowding needs a zone and a place character, visitors and capacity";
            return false;
        }
        c.zone = words[1][0];
        c.place = words[2][0];
        options.crowding.push_back(c);
        return true;
    }
    if (verb == "room-owner") {
        // The code limit equals the one in ReadRoom, so a longer code could match no configured
        // room. Whether the room exists is not checked here.
        if (words.size() != 3 || words[2].size() > 10) {
            error = "room-owner needs an account and a room code of at most 10 characters";
            return false;
        }
        options.roomOwners.push_back({words[1], words[2]});
        return true;
    }
    if (verb == "stored-place") {
        if (words.size() != 3 || words[2].size() > 31) {
            error = "stored-place needs an account and a place code of at most 31 characters";
            return false;
        }
        options.storedPlaces.push_back({words[1], words[2]});
        return true;
    }
    error = "not a travel line";
    return false;
}

} // namespace gameserver
