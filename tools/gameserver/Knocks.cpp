// Knocks at a room's door played by the configuration: "knock <account> <visitor>
// [after=<call id>]" makes the server tell the account's connection that the visitor
// knocks (KnockStarted) each time it has answered that call of the connection. The
// default call, GetOptionSound, is the in-game main window's first question, so the
// knock arrives once the window is there to show it.
#include "gameserver/GameServer.h"

#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {
constexpr DWORD kKnockStarted = 20055;
constexpr DWORD kGetOptionSound = 10009;
constexpr size_t kVisitorBytes = 299; // the call's text holds 300 bytes with its end
} // namespace

bool ReadKnockLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    if (words.size() < 3 || words.size() > 4) {
        error = "knock <account> <visitor> [after=<call id>]";
        return false;
    }
    KnockSeed knock;
    knock.account = words[1];
    knock.visitor = words[2];
    if (knock.visitor.size() > kVisitorBytes) {
        error = "the visitor's name is too long";
        return false;
    }
    knock.afterCall = kGetOptionSound;
    if (words.size() == 4) {
        const std::string& w = words[3];
        const std::string key = "after=";
        size_t used = 0;
        unsigned long value = 0;
        bool ok = w.rfind(key, 0) == 0 && w.size() > key.size();
        if (ok) {
            try {
                value = std::stoul(w.substr(key.size()), &used, 0);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (!ok || used != w.size() - key.size() || value > 0xFFFFFFFFul) {
            error = "bad knock option";
            return false;
        }
        knock.afterCall = static_cast<DWORD>(value);
    }
    options.knocks.push_back(knock);
    return true;
}

std::vector<ServerCall> KnocksAfter(const Options& options, const std::string& user, DWORD answeredCall)
{
    std::vector<ServerCall> calls;
    for (const KnockSeed& knock : options.knocks) {
        if (knock.afterCall != answeredCall || knock.account != user) continue;
        CSSPacket args(CSSPacket::modeStore);
        CRHMRpcServerMirror::EncodeArgs::KnockStarted(args, CFLString<300>(CString(knock.visitor.c_str())));
        calls.push_back(
            ServerCall{kKnockStarted, std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())});
    }
    return calls;
}

} // namespace gameserver
