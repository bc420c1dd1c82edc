// The chat bar: four picture buttons (chat icons, chat mode, body language, chat
// history) beside the chat line, in a small dialog that grows with what is typed.
// The main window builds it once and hands it the dialogs its buttons open.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tarvofox/FXTopWindow.h"

class FXButtonEx;
class FXChattingHistoryDialog;
class FXChattingText;
class FXFont;
class FXIcon;
class FXVerticalFrame;

namespace chat {
class IChatCalls;
class IChatLineHost;
} // namespace chat

// The bar's pictures (not owned), by name.
struct FXChatBarPictures {
    FXIcon* title = nullptr;       // "chat_title"
    FXIcon* icon = nullptr;        // "chat_icon"
    FXIcon* iconPressed = nullptr; // "chat_icon_pr"
    // Indexed by chat mode (3 stays empty): "chat_yell", "chat_chat",
    // "chat_loud_whisper", -, "chat_whisper", and their "_pr" faces.
    std::array<FXIcon*, 5> modes{};
    std::array<FXIcon*, 5> modesPressed{};
    FXIcon* animation = nullptr;        // "chat_animation"
    FXIcon* animationPressed = nullptr; // "chat_animation_pr"
    FXIcon* history = nullptr;          // "chat_history"
    FXIcon* historyPressed = nullptr;   // "chat_history_pr"
    // The icon picker's: "ci_head", "ci_x", and the chat icons in table order.
    FXIcon* pickerHead = nullptr;
    FXIcon* pickerClose = nullptr;
    std::vector<FXIcon*> chatIcons;
};

class FXChattingTextFieldDialog : public FXDialogBox {
    TFX_DECLARE(FXChattingTextFieldDialog)
public:
    enum {
        ID_INSERT_ICON = 53, // data: the chat icon's number
        ID_ICON_PICKER,
        ID_CYCLE_MODE,
        ID_BODY_LANGUAGE,
        ID_HISTORY,
        ID_LINE_SENT,
        ID_LAST
    };
    static_assert(static_cast<int>(ID_INSERT_ICON) >= static_cast<int>(FXDialogBox::ID_LAST));

    static constexpr FXuint kOptions = 0x1020000;
    static constexpr FXColor kBorderColour = 0xFF4987B1;
    static constexpr FXColor kLineTextColour = 0xFFC8BDC8;
    static constexpr FXint kLineWidth = 255;
    // The bar's width with an empty line: the buttons alone.
    static constexpr FXint kEmptyWidth = 46;
    // An inserted icon widens the bar up to this.
    static constexpr FXint kMaxWidthForIcons = 300;
    // The inner frame stays this much wider than the typed text.
    static constexpr FXint kTextSlack = 15;
    static constexpr FXint kCompositionSlack = 30;
    // The screen the icon picker is placed on.
    static constexpr FXint kScreenWidth = 800;
    static constexpr FXint kScreenHeight = 600;

    FXChattingTextFieldDialog(FXApp* app, const FXChatBarPictures& pictures, chat::IChatLineHost& host,
                              chat::IChatCalls& calls, FXFont* lineFont);

    // Sets the mode in the bar and the line, with the mode button's tip and pictures;
    // a yell sign over the avatar is taken down (whatever the old and new mode).
    void SetChatMode(int mode);
    int GetChatMode() const { return m_mode; }
    FXChattingText* getLine() const { return m_line; }
    FXButtonEx* getModeButton() const { return m_modeButton; }
    FXButtonEx* getIconButton() const { return m_iconButton; }
    FXButtonEx* getBodyLanguageButton() const { return m_bodyButton; }
    FXButtonEx* getHistoryButton() const { return m_historyButton; }
    FXTopWindow* getBodyLanguageBox() const { return m_bodyLanguage; }
    FXVerticalFrame* getInnerFrame() const { return m_inner; }
    void FocusLine();
    // A key the main window does not use itself: the line takes the focus and the key.
    long TakeKey(FXObject* sender, void* keyEvent);

    // The dialogs the buttons reach, and the window whose mode command resets the mode.
    void setMainWindow(FXObject* mainWindow) { m_mainWindow = mainWindow; }
    FXTopWindow* getIconPicker() const { return m_picker; }
    void setBodyLanguageBox(FXTopWindow* box) { m_bodyLanguage = box; }
    void setHistoryDialog(FXChattingHistoryDialog* history);

    long onCmdInsertIcon(FXObject*, FXSelector, void*);
    long onCmdToggleIconPicker(FXObject*, FXSelector, void*);
    long onCmdCycleMode(FXObject*, FXSelector, void*);
    long onCmdToggleBodyLanguage(FXObject*, FXSelector, void*);
    long onCmdToggleHistory(FXObject*, FXSelector, void*);
    long onCmdFocusText(FXObject*, FXSelector, void*);
    long onUpdateWidth(FXObject*, FXSelector, void*);
    long onCmdLineSent(FXObject*, FXSelector, void*);

protected:
    FXChattingTextFieldDialog() = default;
    static void toggle(FXTopWindow* window);

    chat::IChatLineHost* m_host = nullptr;
    chat::IChatCalls* m_calls = nullptr;
    FXChatBarPictures m_pictures;
    int m_mode = 1;
    FXButtonEx* m_iconButton = nullptr;
    FXButtonEx* m_modeButton = nullptr;
    FXButtonEx* m_bodyButton = nullptr;
    FXButtonEx* m_historyButton = nullptr;
    FXVerticalFrame* m_inner = nullptr;
    FXChattingText* m_line = nullptr;
    FXObject* m_mainWindow = nullptr;
    FXTopWindow* m_picker = nullptr;
    FXTopWindow* m_bodyLanguage = nullptr;
    FXChattingHistoryDialog* m_history = nullptr;
};
