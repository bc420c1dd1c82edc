/*
 * Handles the chat, notice and board messages the server sends. Spoken lines go through a speaker
 * lookup, then the note check, then the swear filter, and end as a balloon and often a history
 * record. Notices split by kind: some go to the history under a rate limit, the others wait in a
 * bounded queue for a single notice box. Handlers return RPC_OK even when they drop a message.
 */
#include "chat/ChatServerCalls.h"

#include <algorithm>

#include "chat/ChatCalls.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/MemoBox.h"
#include "platform/Clock.h"
#include "tarvofox/FXFont.h"

namespace chat {
namespace {

constexpr int kMessageTitleString = 35;
constexpr int kBoardUpdatedString = 240;
constexpr int kBoardUpdatedNoticeKind = 3;
constexpr int kBoardSound = 19;
constexpr DWORD kMaxNoticeKind = 4;
constexpr DWORD kHistoryNotice = 1;
constexpr DWORD kPartyNotice = 4;

} // namespace

std::string ArticleBoxText(const std::string& body)
{
    if (body.size() <= kMaxArticleBody) return body;
    const FXint n = static_cast<FXint>(body.size());
    FXint pos = 0;
    while (pos < n) {
        const FXint next = fxCharNext(body.data(), n, pos);
        // Stops before the character that would pass the limit, so a two-byte character is never
        // split. Were the limit 10 and such a character at bytes 9 and 10, next would be 11 and
        // the cut falls at 9. The dots come on top of the limit.
        if (next > static_cast<FXint>(kMaxArticleBody)) break;
        pos = next;
    }
    return body.substr(0, static_cast<size_t>(pos)) + "....";
}

void CChatServerCalls::storeAndShow(SSMACHINEID speaker, const std::string& name, int kind, const std::string& text,
                                    const std::optional<std::string>& tag)
{
    m_host->ShowBalloon(speaker, kind, text);
    // UMemo takes the tag before the text, although its fields are declared the other way round;
    // both are optional strings, so a swap would compile.
    m_history->AddRecord(UMemo(name, std::nullopt, m_host->Now(), tag, text));
}

// Common path of normal and yelled lines. An unknown speaker drops the line; needsShown also drops
// it when the speaker is not shown, which is asked for normal lines but not for yells.
void CChatServerCalls::plainLine(SSMACHINEID speaker, const char* text, int kind, bool needsShown)
{
    IChatReceiverHost::Speaker who;
    if (!m_host->FindSpeaker(speaker, who)) return;
    if (needsShown && !who.shown) return;
    const std::string line = text ? text : "";
    // Must see the raw line: the filter could change the code's bytes, and a note leaves neither
    // balloon nor record.
    if (PlayReceivedNote(line, *m_host)) return;
    storeAndShow(speaker, who.name, kind, m_host->FilterSwearWords(line), std::nullopt);
}

RPCRESULT CChatServerCalls::RecvChatLine(SSMACHINEID, SSMACHINEID, const SSMACHINEID& speaker, const char* text,
                                         const DWORD&)
{
    plainLine(speaker, text, kBalloonSpeech, true);
    return rhmrpc::RPC_OK;
}

RPCRESULT CChatServerCalls::RecvChatLineAt(SSMACHINEID, SSMACHINEID, const SSMACHINEID& speaker, const C3DVector&,
                                           const char* text, const DWORD&)
{
    plainLine(speaker, text, kBalloonYell, false);
    return rhmrpc::RPC_OK;
}

RPCRESULT CChatServerCalls::RecvColoredChatLine(SSMACHINEID, SSMACHINEID, const SSMACHINEID& speaker, const char* text,
                                                const DWORD& colour)
{
    IChatReceiverHost::Speaker who;
    if (!m_host->FindSpeaker(speaker, who)) return rhmrpc::RPC_OK;
    const std::string raw = text ? text : "";
    // Comes before the colour is looked at, so a note plays even where the switch would mask or
    // ignore the line.
    if (PlayReceivedNote(raw, *m_host)) return rhmrpc::RPC_OK;
    const std::string line = m_host->FilterSwearWords(raw);
    // Lines between other people stay masked whatever the debug level: the hidden
    // words are for looking at the client, not at other people's conversations.
    switch (colour) {
    // The colour acts as the message type. Only the speech, whisper-target and party-member
    // colours reach the history; a grey line gets just a balloon, and an unknown colour nothing.
    case kWhisperTargetColour:
    case kChatColour: storeAndShow(speaker, who.name, kBalloonColoured, line, std::nullopt); break;
    case kPartyMemberColour: storeAndShow(speaker, who.name, kBalloonColoured, line, std::string(kPartyTag)); break;
    case kWhisperOtherColour: m_host->ShowBalloon(speaker, kBalloonColoured, std::string(kMaskedWhisper)); break;
    case kPartyOtherColour: m_host->ShowBalloon(speaker, kBalloonColoured, std::string(kMaskedParty)); break;
    case kGreyColour: m_host->ShowBalloon(speaker, kBalloonGrey, line); break;
    default: break;
    }
    return rhmrpc::RPC_OK;
}

// Objects have no speaker record, so there is no lookup, note check or history entry here.
RPCRESULT CChatServerCalls::RecvObjectChatLine(SSMACHINEID, SSMACHINEID, const EOOBJECTID& object, const CString& text,
                                               const DWORD&)
{
    m_host->ShowObjectBalloon(object, text.str());
    return rhmrpc::RPC_OK;
}

RPCRESULT CChatServerCalls::InformNotice(SSMACHINEID, SSMACHINEID, const CString& sender, const DWORD& kind,
                                         const CString& text)
{
    if (kind > kMaxNoticeKind) return rhmrpc::RPC_OK;
    if (kind == kHistoryNotice || kind == kPartyNotice) {
        if (!takeHistoryNotice()) return rhmrpc::RPC_OK;
        // The first notice let through after a gap is preceded by the number skipped, so the
        // history shows where lines are absent. The count line itself uses none of the allowance.
        if (m_skippedHistoryNotices) {
            m_history->AddLine(kSystemSender, "(" + std::to_string(m_skippedHistoryNotices) + " notices not kept)",
                               std::nullopt);
            m_skippedHistoryNotices = 0;
        }
        if (kind == kHistoryNotice) m_history->AddLine(kSystemSender, text.str(), std::nullopt);
        else m_history->AddLine(sender.str(), text.str(), std::string(kPartyTag));
    } else {
        // When the queue is full the oldest notice gives way to the new one, and is counted so
        // that the next box can mention it.
        if (m_notices.size() >= kMaxQueuedNotices) {
            m_notices.pop_front();
            ++m_droppedNotices;
        }
        m_notices.push_back(text.str());
        ShowQueuedNotice();
    }
    return rhmrpc::RPC_OK;
}

// A token bucket counted in thousandths of a notice: each one kept costs 1000, and every
// millisecond earns kHistoryNoticesPerSecond. At a rate of 2, 500 ms would earn 1000, one notice.
// The cap limits a burst after a long quiet time to kHistoryNoticeBurst.
bool CChatServerCalls::takeHistoryNotice()
{
    const DWORD now = timeGetTime();
    if (!m_historyClockSet) {
        m_historyFilledAt = now;
        m_historyClockSet = true;
    }
    // Milliseconds that wrap: the difference is right across the wrap.
    const DWORD elapsed = now - m_historyFilledAt;
    // Moved on even when the notice is then refused; the time has been credited to the allowance,
    // and counting it again would let too many through.
    m_historyFilledAt = now;
    m_historyAllowance = std::min<uint64_t>(m_historyAllowance + uint64_t{elapsed} * kHistoryNoticesPerSecond,
                                            uint64_t{kHistoryNoticeBurst} * 1000);
    if (m_historyAllowance < 1000) {
        ++m_skippedHistoryNotices;
        return false;
    }
    m_historyAllowance -= 1000;
    return true;
}

// Shows at most one notice, and none while a box is open. The rest stay queued, so this has to be
// called again once the box has closed.
void CChatServerCalls::ShowQueuedNotice()
{
    if (m_notices.empty() || m_host->NoticeBoxOpen()) return;
    std::string text = std::move(m_notices.front());
    m_notices.pop_front();
    if (m_droppedNotices) {
        // Adds, for example, "(2 notices not shown)" on its own line, then starts the count
        // afresh.
        text +=
            "\n(" + std::to_string(m_droppedNotices) + (m_droppedNotices == 1 ? " notice" : " notices") + " not shown)";
        m_droppedNotices = 0;
    }
    m_host->ShowNoticeBox(m_host->UiString(kMessageTitleString), text, kNoticeBoxMs);
}

// This call and the three after it are accepted and ignored.
RPCRESULT CChatServerCalls::Rpc20017(SSMACHINEID, SSMACHINEID, const DWORD&, const char*) { return rhmrpc::RPC_OK; }

RPCRESULT CChatServerCalls::Rpc20019(SSMACHINEID, SSMACHINEID, const DWORD&, const char*) { return rhmrpc::RPC_OK; }

RPCRESULT CChatServerCalls::Rpc20021(SSMACHINEID, SSMACHINEID, const DWORD&) { return rhmrpc::RPC_OK; }

RPCRESULT CChatServerCalls::Rpc20023(SSMACHINEID, SSMACHINEID, const DWORD&) { return rhmrpc::RPC_OK; }

RPCRESULT CChatServerCalls::BoardUpdated(SSMACHINEID, SSMACHINEID)
{
    m_host->ShowNotice(kBoardUpdatedNoticeKind, m_host->UiString(kBoardUpdatedString));
    // The notice above appears in any case; the sound and the jump to the newest article happen
    // only while the board is on screen.
    if (m_host->BoardShown()) {
        m_host->PlaySoundScaled(kBoardSound);
        m_host->ShowLatestArticle();
    }
    return rhmrpc::RPC_OK;
}

RPCRESULT CChatServerCalls::OfficialBBArticleArrived(SSMACHINEID, SSMACHINEID, const int& articleId,
                                                     const COleDateTime&, const CString&, const CString& body,
                                                     const char&, const char&, const bool& flag)
{
    // Recorded before the checks, so the newest article's number is known even when no box is
    // shown for it.
    m_host->SetLatestArticle(articleId);
    if (!m_host->MainWindowExists() || !flag || m_host->LogonLastWord() <= 1) return rhmrpc::RPC_OK;
    m_host->MessageBox(m_host->UiString(kMessageTitleString), ArticleBoxText(body.str()), 0, true);
    return rhmrpc::RPC_OK;
}

} // namespace chat
