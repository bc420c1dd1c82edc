/*
 * Takes typed characters into the chat line, turns icon labels into icon codes, and on a newline
 * command sends the line in the current mode. onCmdInsertNewline drives that: it checks and
 * shortens the text, starts an emote or opens the taxi map where the words ask for it, then hands
 * the result to send and to the history. SendCode enters the same path with pendingCode set, so
 * that a code can travel in place of the visible text. The mode field is shared state: it picks
 * the length limit, the refusals and the send call.
 */
#include "chat/FXChattingText.h"

#include <algorithm>
#include <cstdio>

#include "app/AvatarActions.h"
#include "chat/ChatCalls.h"
#include "chat/ChatCodes.h"
#include "chat/ChatIcons.h"
#include "chat/ChatLineHost.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/MemoBox.h"
#include "tarvofox/FXFont.h"

namespace {

// Emote words (language strings) and the action each starts; -1 where a body has none.
struct EmoteWord {
    int string;
    int male;
    int female;
};
constexpr EmoteWord kEmoteWords[] = {
    {562, 18, 18}, {563, 18, 18}, {564, 18, 18}, {565, 39, 39}, {566, 39, 39}, {598, -1, 39},
    {567, 33, 33}, {568, 33, 33}, {569, 33, 33}, {570, 31, -1}, {599, -1, 31}, {571, 31, 31},
    {575, 16, -1}, {576, 16, -1}, {602, -1, 16}, {603, -1, 16}, {604, -1, 16},
};
constexpr char kSmileWord[] = "/^^";

// The hidden words that set the debug level.
struct DebugWord {
    const char* word;
    int level;
};
constexpr DebugWord kDebugWords[] = {
    {"!kowazupemos", 0},
    {"!kowatenribu", 1},
    {"!kowatenribu100", 100},
};

constexpr int kMessageTitleString = 35;
constexpr int kNoWhisperTargetString = 751;
constexpr int kNoPartyString = 1046;
constexpr int kTaxiWordString = 615;
constexpr int kTaxiSaidString = 616;
constexpr int kTaxiPrivateRoomString = 617;
constexpr int kTaxiRodString = 618;
// Worlds from here up have no taxi; those from kFirstPrivateRoom up also explain why in a message
// box.
constexpr int kFirstSmallWorld = 5;
constexpr int kFirstPrivateRoom = 10000;

// Appended text wraps this far inside the view.
constexpr FXint kViewSlack = 20;
constexpr FXint kMaxRowsBeforeTrim = 20;

} // namespace

// A newline command and a plain command with id 0 both submit the line.
static const FXMapEntry FXChattingTextMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXText::ID_INSERT_STRING, FXChattingText::onCmdInsertChar),
    TFX_MAPFUNC(SEL_COMMAND, FXText::ID_INSERT_NEWLINE, FXChattingText::onCmdInsertNewline),
    TFX_MAPFUNC(SEL_COMMAND, 0, FXChattingText::onCmdInsertNewline),
    TFX_MAPFUNC(SEL_COMMAND, FXText::ID_APPEND_TEXT, FXChattingText::onCmdAppendText),
    TFX_MAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXChattingText::onRightButtonPress),
    TFX_MAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXChattingText::onRightButtonRelease),
};
TFX_IMPLEMENT(FXChattingText, FXRichText, FXChattingTextMap, TFX_COUNT(FXChattingTextMap))

FXChattingText::FXChattingText(FXComposite* p, chat::IChatLineHost& host, chat::IChatCalls& calls, FXObject* tgt,
                               FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXRichText(p, tgt, sel, opts, x, y, w, h), m_host(&host), m_calls(&calls)
{
    LoadEmotes();
}

// Clears both tables first, so a repeated call leaves no old words behind. The row {598, -1, 39}
// enters the female table alone, and a string the host returns empty is skipped, since it could
// never match a line.
void FXChattingText::LoadEmotes()
{
    maleEmotes.clear();
    femaleEmotes.clear();
    for (const EmoteWord& e : kEmoteWords) {
        const std::string word = m_host->UiString(e.string);
        if (word.empty()) continue;
        if (e.male >= 0) maleEmotes.emplace(word, e.male);
        if (e.female >= 0) femaleEmotes.emplace(word, e.female);
    }
    maleEmotes.emplace(kSmileWord, kSmileAction);
    femaleEmotes.emplace(kSmileWord, kSmileAction);
}

// Returns the longest run of whole characters that fits in limit bytes. With two-byte characters
// and a limit of 5, the ends fall at 2, 4 and 6, so 4 bytes are kept.
std::string FXChattingText::CutToCharacters(const std::string& text, FXint limit) const
{
    const FXint n = static_cast<FXint>(text.size());
    if (n <= limit) return text;
    FXint pos = 0;
    while (pos < n) {
        const FXint next = m_font ? m_font->nextChar(text.data(), n, pos) : fxCharNext(text.data(), n, pos);
        // A step that does not advance ends the loop too, which would otherwise spin for ever.
        if (next > limit || next <= pos) break;
        pos = next;
    }
    return text.substr(0, static_cast<size_t>(pos));
}

void FXChattingText::replaceIconLabels()
{
    FXint pos = 0;
    while (pos < getLength()) {
        if (m_text[static_cast<size_t>(pos)] == '/') {
            const std::string_view after = std::string_view(m_text).substr(static_cast<size_t>(pos) + 1);
            const int icon = chat::MatchIconLabel(after, m_iconLabels);
            if (icon >= 0) {
                // The slash counts as one byte of the span: a label of 4 bytes removes 5.
                const FXint span = 1 + static_cast<FXint>(m_iconLabels[static_cast<size_t>(icon)].size());
                const std::string code = chat::IconCode(icon);
                // The cursor moves with the text after the label.
                removeText(pos, span, true);
                insertText(pos, code, true);
                // Steps over the whole code, so that its own bytes are not searched for labels
                // again.
                pos += static_cast<FXint>(code.size());
                continue;
            }
        }
        pos = nextChar(pos);
    }
}

long FXChattingText::onCmdInsertChar(FXObject*, FXSelector, void* ptr)
{
    if (!ptr || !isEditable()) return 1;
    const FXint length = getLength();
    // The length is taken before the insertion, so a line can still end up past its limit;
    // onCmdInsertNewline cuts it back before sending.
    if ((mode == chat::kModeYell && length >= kMaxYellBytes) || length > kMaxBytes) {
        m_host->PlayUiSound(kTooLongSound);
        return 1;
    }
    const std::string one = static_cast<const char*>(ptr);
    const FXint at = m_cursor;
    insertText(at, one, true);
    setCursorPos(at + static_cast<FXint>(one.size()), true);
    squeezegap();
    // Runs after the insertion because the new character may be the one that completes a label.
    replaceIconLabels();
    makePositionVisible(m_cursor);
    return 1;
}

// Returns the text to send on. It comes back unchanged unless it is a taxi word and the map was
// opened, in which case a fixed phrase replaces it.
std::string FXChattingText::taxi(const std::string& text, bool holdingRod)
{
    const std::string word = m_host->UiString(kTaxiWordString);
    const bool isWord = !word.empty() && text == word;
    if (!isWord && text != "/taxi" && text != "/TAXI") return text;
    const int world = m_host->WorldNumber();
    // Tested before kFirstSmallWorld, because a private room number passes that test as well and
    // would leave without its message.
    if (world >= kFirstPrivateRoom) {
        if (!holdingRod)
            m_host->MessageBox(m_host->UiString(kMessageTitleString), m_host->UiString(kTaxiPrivateRoomString));
        return text;
    }
    if (world >= kFirstSmallWorld) return text;
    if (holdingRod) {
        m_host->MessageBox(m_host->UiString(kMessageTitleString), m_host->UiString(kTaxiRodString));
        return text;
    }
    // The sub-page is the third digit of the area code written as ten digits.
    char area[24] = {};
    std::snprintf(area, sizeof area, "%010lld", static_cast<long long>(m_host->AreaCode()));
    // Area code 1230000000 has '3' as its third digit and gives sub-page 2. Code 12 is written
    // 0000000012, whose third digit is 0, and gives -1.
    const int subPage = (area[2] >= '0' && area[2] <= '9' ? area[2] - '0' : 0) - 1;
    m_host->OpenTaxiMap("t" + std::to_string(world), subPage);
    return isWord ? m_host->UiString(kTaxiSaidString) : std::string("taxi");
}

// Yell passes on the visible text and ignores code; the other modes prefer code when there is one.
// A yell is also published through SetupPublicInformation, and a failure there is reported after
// the message has been handed over.
void FXChattingText::send(const std::string& text, const std::string& code)
{
    const std::string& sent = code.empty() ? text : code;
    switch (mode) {
    case chat::kModeYell:
        m_calls->SendYellMessage(text, chat::kChatColour);
        if (!m_calls->SetupPublicInformation(text)) m_host->ErrorBox("SetupPublicInformation rpc error");
        break;
    case chat::kModeChat: m_calls->SendChatMessage(sent, chat::kChatColour); break;
    case chat::kModeWhisper: {
        SSMACHINEID target = SSMACHINEID::None;
        // The target is asked for again here, since the check in onCmdInsertNewline does not keep
        // the one it found.
        if (!m_host->WhisperTarget(target)) {
            fxwarning("Error in FXChattingText::onCmdInsertNewline\n");
            break;
        }
        m_calls->SendWhisperMessage(sent, target, chat::kWhisperTargetColour, chat::kWhisperOtherColour);
        break;
    }
    case chat::kModeParty: m_calls->SendPartyMessage(sent, chat::kPartyMemberColour, chat::kPartyOtherColour); break;
    default: break;
    }
}

// The order matters: refusals come first and leave the text in the line, the target is notified
// next, then emote and taxi words may rewrite the text before it is shown, sent and recorded. The
// line is emptied last.
long FXChattingText::onCmdInsertNewline(FXObject*, FXSelector, void*)
{
    m_host->FocusMainWindow();
    std::string text = m_text;
    if (std::count(text.begin(), text.end(), '\n') > kMaxLineBreaks) return 1;
    const std::string code = pendingCode;
    // Taken and cleared before the checks below, so that a refused line cannot leave its code
    // behind for the next one typed.
    pendingCode.clear();
    if (text.empty()) return 1;
    for (const DebugWord& d : kDebugWords) {
        // The whole line must equal the word. It is then neither sent nor recorded.
        if (text == d.word) {
            m_host->SetDebugLevel(d.level);
            setText("", true);
            return 1;
        }
    }
    // Cuts keep whole characters, so that a line never ends in half a character.
    if (static_cast<FXint>(text.size()) > kMaxBytes) {
        text = CutToCharacters(text, kMaxBytes);
        setText(text, true);
    }
    if (mode == chat::kModeYell && static_cast<FXint>(text.size()) > kMaxYellBytes) {
        text = CutToCharacters(text, kMaxYellBytes);
        setText(text, true);
    }
    if (mode == chat::kModeWhisper) {
        SSMACHINEID target = SSMACHINEID::None;
        if (!m_host->WhisperTarget(target)) {
            m_host->MessageBox(m_host->UiString(kMessageTitleString), m_host->UiString(kNoWhisperTargetString));
            return 1;
        }
    }
    if (mode == chat::kModeParty && m_host->PartyName().empty()) {
        m_host->MessageBox(m_host->UiString(kMessageTitleString), m_host->UiString(kNoPartyString));
        return 1;
    }
    // The target gets a writable copy, made before emote and taxi words change the text.
    std::string lineText = text;
    notify(SEL_COMMAND, lineText.data());

    // Read once for both uses: with a rod in hand, emote words start no action and taxi words open
    // no map.
    const bool rod = m_host->HoldingFishRod();
    if (!rod && m_host->HasAvatar()) {
        const auto& emotes = m_host->AvatarBody() == 0 ? maleEmotes : femaleEmotes;
        const auto hit = emotes.find(text);
        if (hit != emotes.end()) {
            m_host->ChangeAction(hit->second);
            // The word goes on as a line without its first character.
            const FXint first = m_font ? m_font->nextChar(text.data(), static_cast<FXint>(text.size()), 0)
                                       : fxCharNext(text.data(), static_cast<FXint>(text.size()), 0);
            // "/^^" therefore goes out as "^^". The first character is measured, not assumed to be
            // one byte, because the language strings may start with a wider one.
            text.erase(0, static_cast<size_t>(first));
        }
    }
    text = taxi(text, rod);

    // A line that carries a code gets neither a balloon nor a history record here.
    if (code.empty()) m_host->ShowOwnBalloon(mode, text);
    send(text, code);
    if (code.empty()) {
        // The history colours a row by comparing its sender with the avatar's name, so that name
        // is preferred; the logon id stands in when there is no avatar.
        const std::string sender = m_host->HasAvatar() ? m_host->AvatarName() : m_host->LogonUserId();
        const chat::UMemo record(sender, std::nullopt, m_host->Now(),
                                 mode == chat::kModeParty ? std::optional<std::string>(chat::kPartyTag) : std::nullopt,
                                 text);
        if (m_history) m_history->AddRecord(record);
    }
    setText("", true);
    return 1;
}

void FXChattingText::SendCode(int note)
{
    const chat::NoteSend plan = chat::PlanNoteSend(mode, note);
    if (plan.pendingCode.empty()) return;
    // Must be set before the handler is called, since the handler takes the code from this field.
    // A note whose plan has no code leaves the line untouched.
    pendingCode = plan.pendingCode;
    setText(plan.visibleText, true);
    onCmdInsertNewline(this, FXSEL(SEL_COMMAND, ID_INSERT_NEWLINE), nullptr);
}

// Splits the text into rows by measured width and ends each with a line break, then scrolls to the
// end.
long FXChattingText::onCmdAppendText(FXObject*, FXSelector, void* ptr)
{
    if (!ptr) return 1;
    // Asks for one line to be removed per call, however many rows the text about to be added will
    // take.
    if (getNumRows() > kMaxRowsBeforeTrim) handle(this, FXSEL(SEL_COMMAND, ID_REMOVE_FIRST_LINE), nullptr);
    const std::string text = static_cast<const char*>(ptr);
    const FXint n = static_cast<FXint>(text.size());
    // A view of 300 with a scroll bar of 15 leaves 265 for text.
    const FXint room = getViewportWidth() - (m_vbar ? m_vbar->getDefaultWidth() : 0) - kViewSlack;
    FXint start = 0;
    for (FXint pos = 0; pos < n;) {
        pos = fxCharNext(text.data(), n, pos);
        const FXint width = m_font ? m_font->getTextWidth(text.data() + start, pos - start) : 0;
        // The character that crosses the limit stays in this row, which may thus be wider than
        // room by part of that character; kViewSlack is the margin for it. Without a font the
        // width is 0 and no split happens.
        if (width > room) {
            appendText(text.substr(static_cast<size_t>(start), static_cast<size_t>(pos - start)) + "\n", true);
            start = pos;
        }
    }
    appendText(text.substr(static_cast<size_t>(start)) + "\n", true);
    makePositionVisible(getLength());
    return 1;
}

long FXChattingText::onRightButtonPress(FXObject*, FXSelector, void* ptr)
{
    // The raw event goes to the host, and the base class's own right-button handling is not run.
    m_host->RightButton(true, ptr);
    return 1;
}

long FXChattingText::onRightButtonRelease(FXObject*, FXSelector, void* ptr)
{
    m_host->RightButton(false, ptr);
    return 1;
}
