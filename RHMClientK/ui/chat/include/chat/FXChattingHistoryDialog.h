// The chat history of this run: every line sent and received and every notice, one
// coloured row per record, newest at the bottom. Rows are read from the history
// store by number; the list keeps about 3200 pixels of rows and drops the oldest
// first. While the dialog is shown, every new record appears at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tarvofox/FXSkinDialog.h"

class FXMemoList;

namespace chat {
class UMemo;
class UMemoBox;
} // namespace chat

// What the dialog needs of the main window.
class IChatHistoryHost {
public:
    virtual ~IChatHistoryHost() = default;
    // The local avatar's name: the sender the chat line stores for its own lines.
    virtual std::string AvatarName() = 0;
    // Where the top bar ends: the dialog's first place is just below it.
    virtual FXint TopBarBottom() = 0;
    // The application's screen-mode flag (toggled with the renderer's screen switch).
    virtual bool ScreenModeFlag() = 0;
    // Seconds since 1970.
    virtual int32_t Now() = 0;
};

// The picture labels that frame the list.
struct FXChattingHistoryPictures {
    FXIcon* left = nullptr;   // "chattinghistory_left"
    FXIcon* right = nullptr;  // "chattinghistory_right"
    FXIcon* bottom = nullptr; // "chattinghistory_bottom"
};

// The colour of a record's row: notices orange, party lines magenta, the user's own
// lines dark green, everyone else blue.
FXColor HistoryRowColour(const chat::UMemo& record, std::string_view avatarName);

class FXChattingHistoryDialog : public FXSkinDialog {
    TFX_DECLARE(FXChattingHistoryDialog)
public:
    static constexpr FXint kWidth = 284;
    static constexpr FXint kHeight = 221;
    static constexpr FXint kTitleHeight = kHeight - 196;
    // The rows the list keeps, in pixels.
    static constexpr FXint kKeptHeight = 3200;
    static constexpr FXColor kFrameColour = 0xFFBAEAC0;
    static constexpr FXColor kBarColour = 0xFFAEE2B3;
    static constexpr FXColor kBarShadowColour = 0xFF67926D;
    static constexpr FXColor kTextColour = 0xFF0358AA;
    static constexpr FXColor kSystemColour = 0xFFE28F70;
    static constexpr FXColor kPartyColour = 0xFFC72EC7;
    static constexpr FXColor kOwnColour = 0xFF2E502E;
    static constexpr FXColor kOtherColour = 0xFF0358AA;
    static constexpr FXuint kListOptions = 0x118C00;

    // skin.header is "chattinghistory_head", skin.miniTitle "chattinghistory_minititle".
    FXChattingHistoryDialog(FXApp* app, const FXDialogSkin& skin, const FXChattingHistoryPictures& pictures,
                            chat::UMemoBox& store, IChatHistoryHost& host);

    // A line from elsewhere (phone, fishing, party): stored with the time now and,
    // while the list is filled, shown at once.
    void AddLine(const std::string& sender, const std::string& text, const std::optional<std::string>& tag);
    // The same for a record made by the caller (the chat line, the receivers).
    void AddRecord(const chat::UMemo& record);

    // Fills the list from the store and places the dialog (below the top bar the
    // first time, where it is afterwards).
    void show() override;
    // Empties the list.
    void hide() override;

    // Paging through the list; nothing while it is empty of this showing's rows.
    void pageUp();
    void pageDown();
    void toTop();
    void toEnd();

    FXMemoList* getList() const { return m_list; }
    bool isFilled() const { return m_filled; }
    bool isCurrent() const { return m_current; }
    int recordCount() const { return m_count; }
    int firstRecord() const { return m_first; }
    FXint rowsHeight() const { return m_rowsHeight; }

protected:
    FXChattingHistoryDialog() = default;
    // Shows the record just stored as the list's last row.
    void appendNewest(const chat::UMemo& record);
    // Drops top rows while the rows reach the kept height.
    void trim();
    bool appendRecord(int n);
    void appendRow(const chat::UMemo& record);

    chat::UMemoBox* m_store = nullptr;
    IChatHistoryHost* m_host = nullptr;
    FXMemoList* m_list = nullptr;
    bool m_filled = false;
    FXint m_placeX = 0, m_placeY = 0;
    bool m_firstShow = true;
    bool m_current = false;
    int m_count = 0;
    int m_first = 1;
    FXint m_rowsHeight = 0;
};
