// The hand phone's configuration lines: "friend <account> <group> [<friend>]",
// "message <receiver> <sender> <yyyy-mm-dd>[Thh:mm] <text>" and
// "article <number> <yyyy-mm-dd> <title> <body>" ('_' stands for a blank in texts).
#include <cstdio>

#include "CallHelpers.h"

#include "gameserver/GameServer.h"
#include "platform/OleDateTime.h"

namespace gameserver {

namespace {

// A day, and optionally a time of it after a 'T', as days since 1899-12-30.
bool ReadDate(const std::string& word, double& out)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char tail = 0;
    const bool timed = word.find('T') != std::string::npos;
    // The trailing %c catches leftovers: "2004-05-06" converts 3 fields and passes, "2004-05-06x"
    // converts 4 and fails. With a 'T' exactly 5 are needed, so an hour without minutes is
    // refused.
    if (timed ? std::sscanf(word.c_str(), "%d-%d-%dT%d:%d%c", &year, &month, &day, &hour, &minute, &tail) != 5
              : std::sscanf(word.c_str(), "%d-%d-%d%c", &year, &month, &day, &tail) != 3)
        return false;
    // sscanf checks only the shape; a day that does not exist, such as 30 February, is turned away
    // here. Without a time, hour and minute are still 0, which means midnight.
    COleDateTime date;
    if (date.SetDateTime(year, month, day, hour, minute, 0) != 0 || date.GetStatus() != COleDateTime::valid)
        return false;
    // The time is the fraction of the day: 1970-01-01T12:00 gives 25569.5.
    out = date;
    return true;
}

} // namespace

bool IsHandPhoneConfigVerb(const std::string& verb)
{
    return verb == "friend" || verb == "message" || verb == "article";
}

// Expects at least one word, the first accepted by IsHandPhoneConfigVerb: whatever is not "friend"
// or "message" is read as an article. A seed is appended only after its checks pass, so a bad line
// sets error and leaves options alone.
bool ReadHandPhoneConfigLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    if (words[0] == "friend") {
        if (words.size() != 3 && words.size() != 4) {
            error = "friend <account> <group> [<friend>]";
            return false;
        }
        // Without a fourth word the friend is an empty string.
        options.friendSeeds.push_back(FriendSeed{words[1], ConfigText(words[2]), words.size() == 4 ? words[3] : ""});
        return true;
    }
    if (words[0] == "message") {
        if (words.size() != 5) {
            error = "message <receiver> <sender> <yyyy-mm-dd>[Thh:mm] <text>";
            return false;
        }
        MessageSeed m{words[1], words[2], 0, ConfigText(words[4])};
        if (!ReadDate(words[3], m.sentAt)) {
            error = "bad message date";
            return false;
        }
        options.messageSeeds.push_back(m);
        return true;
    }
    if (words.size() != 5) {
        error = "article <number> <yyyy-mm-dd> <title> <body>";
        return false;
    }
    ArticleSeed a;
    char tail = 0;
    // "12" converts one field, "12a" two and is refused; 0 is allowed.
    if (std::sscanf(words[1].c_str(), "%d%c", &a.number, &tail) != 1 || a.number < 0) {
        error = "bad article number";
        return false;
    }
    // ReadDate would accept a time, so the 'T' is ruled out first: articles carry a day only.
    if (words[2].find('T') != std::string::npos || !ReadDate(words[2], a.date)) {
        error = "bad article date";
        return false;
    }
    a.title = ConfigText(words[3]);
    a.body = ConfigText(words[4]);
    options.articles.push_back(a);
    return true;
}

} // namespace gameserver
