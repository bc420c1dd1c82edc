// What others say and the server's notices: the chat and notice calls from the
// server, turned into balloons over the speakers, history records and message boxes.
// Whispers and party lines between other people arrive masked and are never stored.
// The object sits in the client's chain of server-call handlers: every call that is
// not about chat goes on to the next handler.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "chat/ChatCodes.h"
#include "core/ServerCallForwarder.h"

class FXChattingHistoryDialog;

namespace chat {

// A notice body shown in a box is cut to this many bytes (then "....").
inline constexpr size_t kMaxArticleBody = 1000;
// Notices of kinds 0, 2 and 3 close themselves after this long.
inline constexpr unsigned kNoticeBoxMs = 5000;
// Notice boxes waiting while one is up: a server that floods them loses the oldest,
// counted and told with the next box shown.
inline constexpr size_t kMaxQueuedNotices = 4;
// Notices for the history (kinds 1 and 4) are kept at this many a second, with this
// many at once after a quiet spell; the rest are counted, and the count is kept in a
// record of its own before the next notice that is.
inline constexpr DWORD kHistoryNoticesPerSecond = 20;
inline constexpr DWORD kHistoryNoticeBurst = 50;

// The balloon kinds of received lines.
enum ReceivedBalloon : int { kBalloonYell = 0, kBalloonSpeech = 1, kBalloonColoured = 2, kBalloonGrey = 3 };

// The line colours the senders put into their calls.
inline constexpr DWORD kGreyColour = 0xFF808080;

// What a received line needs of the client: the scene's avatars and items, the
// main window's filter, boxes and notice bar, the official board and the log-on.
class IChatReceiverHost : public INoteSound {
public:
    struct Speaker {
        std::string name;   // the avatar's name
        bool shown = false; // has a graphic object that is visible and not hidden by its flags
    };
    virtual bool FindSpeaker(SSMACHINEID speaker, Speaker& out) = 0;
    virtual void ShowBalloon(SSMACHINEID speaker, int kind, const std::string& text) = 0;
    // False when no item has the id.
    virtual bool ShowObjectBalloon(EOOBJECTID object, const std::string& text) = 0;
    // The main window's swear filter: a text with a listed word becomes the swear icon.
    virtual std::string FilterSwearWords(const std::string& text) = 0;
    virtual std::string UiString(int index) = 0;
    // An OK message box; closeAfterMs 0 keeps it until the user closes it.
    virtual void MessageBox(const std::string& title, const std::string& text, unsigned closeAfterMs, bool modal) = 0;
    // The one box of the server's notices (kinds 0, 2 and 3), closing itself after
    // closeAfterMs; NoticeBoxOpen says whether the last one shown is still up.
    virtual void ShowNoticeBox(const std::string& title, const std::string& text, unsigned closeAfterMs) = 0;
    virtual bool NoticeBoxOpen() = 0;
    // The main window's notice bar.
    virtual void ShowNotice(int kind, const std::string& text) = 0;
    virtual bool MainWindowExists() = 0;
    // The official board: its latest article, whether it is shown, and showing it.
    virtual void SetLatestArticle(int articleId) = 0;
    virtual bool BoardShown() = 0;
    virtual void PlaySoundScaled(int id) = 0;
    virtual void ShowLatestArticle() = 0;
    // The last word of the log-on reply.
    virtual DWORD LogonLastWord() = 0;
    virtual int32_t Now() = 0;
};

class CChatServerCalls : public CServerCallForwarder {
public:
    CChatServerCalls(IChatReceiverHost& host, FXChattingHistoryDialog& history) : m_host(&host), m_history(&history) {}

    RPCRESULT InformNotice(SSMACHINEID from, SSMACHINEID to, const CString& sender, const DWORD& kind,
                           const CString& text) override;
    RPCRESULT RecvChatLine(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& speaker, const char* text,
                           const DWORD& kind) override;
    RPCRESULT RecvObjectChatLine(SSMACHINEID from, SSMACHINEID to, const EOOBJECTID& object, const CString& text,
                                 const DWORD& kind) override;
    RPCRESULT RecvChatLineAt(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& speaker, const C3DVector& position,
                             const char* text, const DWORD& kind) override;
    RPCRESULT RecvColoredChatLine(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& speaker, const char* text,
                                  const DWORD& colour) override;
    RPCRESULT Rpc20017(SSMACHINEID from, SSMACHINEID to, const DWORD& value, const char* text) override;
    RPCRESULT Rpc20019(SSMACHINEID from, SSMACHINEID to, const DWORD& value, const char* text) override;
    RPCRESULT Rpc20021(SSMACHINEID from, SSMACHINEID to, const DWORD& value) override;
    RPCRESULT Rpc20023(SSMACHINEID from, SSMACHINEID to, const DWORD& value) override;
    RPCRESULT BoardUpdated(SSMACHINEID from, SSMACHINEID to) override;
    RPCRESULT OfficialBBArticleArrived(SSMACHINEID from, SSMACHINEID to, const int& articleId, const COleDateTime& date,
                                       const CString& title, const CString& body, const char& kind1, const char& kind2,
                                       const bool& flag) override;

    // Puts the next waiting notice up once no notice box is (called each frame).
    void ShowQueuedNotice();
    size_t QueuedNotices() const { return m_notices.size(); }

private:
    // Stores the line (sender: the speaker) and puts its balloon up.
    void storeAndShow(SSMACHINEID speaker, const std::string& name, int kind, const std::string& text,
                      const std::optional<std::string>& tag);
    void plainLine(SSMACHINEID speaker, const char* text, int kind, bool needsShown);

    IChatReceiverHost* m_host;
    FXChattingHistoryDialog* m_history;
    // True when a history notice may be kept now.
    bool takeHistoryNotice();

    std::deque<std::string> m_notices;
    uint64_t m_droppedNotices = 0;
    // The history notices' allowance in thousandths of a notice, and when it was filled.
    uint64_t m_historyAllowance = kHistoryNoticeBurst * 1000;
    DWORD m_historyFilledAt = 0;
    bool m_historyClockSet = false;
    uint64_t m_skippedHistoryNotices = 0;
};

// The body of an article box: at most 1000 bytes, cut on a whole character, then "....".
std::string ArticleBoxText(const std::string& body);

} // namespace chat
