// The two pickers beside the chat bar: the icon picker, which shows the 126 chat
// icons on seven tabs and inserts a picked one into the chat line, and the
// body-language box, whose five gestures the avatar performs at once.
#pragma once

#include <vector>

#include "tarvofox/FXTopWindow.h"

class FXIcon;
class FXTableList;
class FXTabBook;
class FXYItemList;

namespace chat {
class IChatLineHost;
}

class FXChattingLanguageIconDialog : public FXDialogBox {
    TFX_DECLARE(FXChattingLanguageIconDialog)
public:
    enum { ID_PICK = 53 };
    static constexpr FXint kWidth = 208;
    static constexpr FXint kHeight = 79;
    static constexpr FXuint kOptions = 0x1020000;
    // The four application colours the picker's widgets are made in.
    static constexpr FXColor kColours[4] = {0xFF96C6AD, 0xFF23543A, 0xFF0A0A0A, 0xFF67987E};
    static constexpr FXColor kTabColour = 0xFF4C8165;
    static constexpr FXColor kListColour = 0xFF1A4B31;
    static constexpr int kPickSound = 39;

    // chatIcons: the chat icon pictures in table order (not owned); target gets
    // (SEL_COMMAND, 53) with the picked icon's number.
    FXChattingLanguageIconDialog(FXApp* app, FXIcon* head, FXIcon* close, const std::vector<FXIcon*>& chatIcons,
                                 FXObject* target, chat::IChatLineHost& host);

    FXTabBook* getTabBook() const { return m_tabs; }
    FXYItemList* getList(int group) const;

    long onCmdPick(FXObject*, FXSelector, void*);

protected:
    FXChattingLanguageIconDialog() = default;
    chat::IChatLineHost* m_host = nullptr;
    FXObject* m_pickTarget = nullptr;
    FXTabBook* m_tabs = nullptr;
    std::vector<FXYItemList*> m_lists;
};

class FXBodyLanguageBox : public FXDialogBox {
    TFX_DECLARE(FXBodyLanguageBox)
public:
    enum { ID_PICK = 53 };
    static constexpr FXint kWidth = 89;
    static constexpr FXint kHeight = 115;
    static constexpr FXuint kOptions = 0xFE0000;
    // Kept free above the bottom of the game window the first time.
    static constexpr FXint kBottomGap = 79;
    static constexpr FXColor kFillColour = 0xFFBAEAC0;
    static constexpr FXColor kLineColour = 0xFF76947B;
    static constexpr FXint kColumnWidth = 60;
    static constexpr FXint kRowHeight = 16;

    struct Pictures {
        FXIcon* head = nullptr;      // "bodylanguagebox_head"
        FXIcon* miniTitle = nullptr; // "bodylanguagebox_minititle"
        FXIcon* arrow = nullptr;     // "bodylanguagebox_arrow"
        FXIcon* left = nullptr;      // "bodylanguagebox_left"
        FXIcon* right = nullptr;     // "bodylanguagebox_right"
        FXIcon* bottom = nullptr;    // "bodylanguagebox_bottom"
    };

    FXBodyLanguageBox(FXApp* app, const Pictures& pictures, chat::IChatLineHost& host);

    // The action of each row.
    static int RowAction(int row);
    FXTableList* getList() const { return m_list; }
    // 0 while the avatar fishes: gestures are then not performed.
    void setEmoteSwitch(int on) { m_emoteSwitch = on; }
    int getEmoteSwitch() const { return m_emoteSwitch; }

    // The lower right corner the first time, centred in the game window afterwards.
    void show() override;

    long onCmdPick(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXBodyLanguageBox() = default;
    chat::IChatLineHost* m_host = nullptr;
    FXTableList* m_list = nullptr;
    FXIcon* m_arrow = nullptr;
    int m_emoteSwitch = 1;
};
