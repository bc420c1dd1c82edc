// The chat line: a rich-text editor that limits what is typed, turns "/" and an icon
// label into the icon, and on Enter decides what the line is (a hidden debug word, an
// emote word, the taxi word or a chat line) and sends it by the chat mode.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tarvofox/FXText.h"

class FXChattingHistoryDialog;

namespace chat {
class IChatCalls;
class IChatLineHost;
} // namespace chat

class FXChattingText : public FXRichText {
    TFX_DECLARE(FXChattingText)
public:
    // What the line tells its target on Enter, with the text.
    static constexpr FXuint kLineSentCommand = 58;
    // Byte limits: any line, and a yell.
    static constexpr FXint kMaxBytes = 200;
    static constexpr FXint kMaxYellBytes = 24;
    static constexpr int kMaxLineBreaks = 10;
    // The refusal sounds.
    static constexpr int kTooLongSound = 40;
    static constexpr int kTooManySound = 39;

    FXChattingText(FXComposite* p, chat::IChatLineHost& host, chat::IChatCalls& calls, FXObject* tgt, FXSelector sel,
                   FXuint opts, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

    // Emote words and the action each starts, one table per body.
    std::map<std::string, int> maleEmotes;
    std::map<std::string, int> femaleEmotes;
    // The chat mode (chat::ChatMode).
    int mode = 1;
    // A note code queued by SendCode, sent on Enter instead of the visible line.
    std::string pendingCode;

    // Fills both emote tables from the language strings.
    void LoadEmotes();
    // The labels typed after "/" to insert the chat icons, in icon order.
    void SetIconLabels(std::vector<std::string> labels) { m_iconLabels = std::move(labels); }
    const std::vector<std::string>& IconLabels() const { return m_iconLabels; }
    // Where lines are recorded.
    void SetHistory(FXChattingHistoryDialog* history) { m_history = history; }
    // Sends an instrument's note through the line.
    void SendCode(int note);
    // The text cut to at most `limit` bytes on a character boundary.
    std::string CutToCharacters(const std::string& text, FXint limit) const;

    long onCmdInsertChar(FXObject*, FXSelector, void*);
    long onCmdInsertNewline(FXObject*, FXSelector, void*);
    long onCmdAppendText(FXObject*, FXSelector, void*);
    long onRightButtonPress(FXObject*, FXSelector, void*);
    long onRightButtonRelease(FXObject*, FXSelector, void*);

protected:
    FXChattingText() = default;
    // Replaces every "/" followed by an icon label and at least one more byte by the icon.
    void replaceIconLabels();
    // The taxi word: opens the travel map where the rules allow it and gives the text
    // that goes on as the chat line.
    std::string taxi(const std::string& text, bool holdingRod);
    void send(const std::string& text, const std::string& code);

    chat::IChatLineHost* m_host = nullptr;
    chat::IChatCalls* m_calls = nullptr;
    FXChattingHistoryDialog* m_history = nullptr;
    std::vector<std::string> m_iconLabels;
};
