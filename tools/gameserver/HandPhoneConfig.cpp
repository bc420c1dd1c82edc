// The hand phone's configuration lines: "friend <account> <group> [<friend>]" and
// "article <number> <yyyy-mm-dd> <title> <body>" ('_' stands for a blank in texts).
#include <cstdio>

#include "CallHelpers.h"

#include "gameserver/GameServer.h"
#include "platform/OleDateTime.h"

namespace gameserver {

bool IsHandPhoneConfigVerb(const std::string& verb) { return verb == "friend" || verb == "article"; }

bool ReadHandPhoneConfigLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    if (words[0] == "friend") {
        if (words.size() != 3 && words.size() != 4) {
            error = "friend <account> <group> [<friend>]";
            return false;
        }
        options.friendSeeds.push_back(FriendSeed{words[1], ConfigText(words[2]), words.size() == 4 ? words[3] : ""});
        return true;
    }
    if (words.size() != 5) {
        error = "article <number> <yyyy-mm-dd> <title> <body>";
        return false;
    }
    ArticleSeed a;
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (std::sscanf(words[1].c_str(), "%d%c", &a.number, &tail) != 1 || a.number < 0) {
        error = "bad article number";
        return false;
    }
    COleDateTime date;
    if (std::sscanf(words[2].c_str(), "%d-%d-%d%c", &year, &month, &day, &tail) != 3 ||
        date.SetDate(year, month, day) != 0 || date.GetStatus() != COleDateTime::valid) {
        error = "bad article date";
        return false;
    }
    a.date = date;
    a.title = ConfigText(words[3]);
    a.body = ConfigText(words[4]);
    options.articles.push_back(a);
    return true;
}

} // namespace gameserver
