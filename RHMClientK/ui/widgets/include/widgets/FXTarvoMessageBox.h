// The client's one message box: a skinned dialog with a text, up to three answer
// buttons or a count entry, an optional time-out, and an answer that goes to a
// callback or, as (SEL_MSGBOX_ANSWER, message id) with the answer as data, to a target.
//
// Answers: 0 time-out, 1 the first button or Enter, 2 the second button or Escape,
// 4 the third button, 7 "+", 8 "-" (a button's answer is its id minus 52).
//
// Boxes made by ShowMessageBox stay in the open-box list until a later ShowMessageBox
// finds them hidden and deletes them; an answered or hidden box never keeps a pending
// time-out, and a deleted one leaves no timer aimed at it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tarvofox/FXTopWindow.h"

class FXIcon;
class FXLabel;
class FXTextField;
class FXButtonEx;
class FXTarvoMessageBox;
struct FXTimer;

// Called with (target, answer, box); returning 2 keeps the box open.
using FXMessageBoxCallback = int (*)(FXObject* target, int answer, FXTarvoMessageBox* box);

// What the item box offers a count box aimed at it: "+" stops at the gold it holds.
class IGoldHolder {
public:
    virtual ~IGoldHolder() = default;
    virtual std::int64_t HeldGoldAmount() const = 0;
};

// Style words (the high four bits of the style argument).
inline constexpr FXuint MBOX_YES_NO = 0x00000000;
inline constexpr FXuint MBOX_OK = 0x10000000;
inline constexpr FXuint MBOX_NEW_YES_NO = 0x30000000;
inline constexpr FXuint MBOX_NO = 0x70000000;
inline constexpr FXuint MBOX_NONE = 0x80000000;
inline constexpr FXuint MBOX_THREE = 0x80000001;
// Layout word: layouts 0 to 5, and the bit that arms the time-out.
inline constexpr FXuint MBOX_TIMEOUT = 0x10000;

class FXTarvoMessageBox : public FXDialogBox {
    TFX_DECLARE(FXTarvoMessageBox)
public:
    enum {
        ID_FIRST_BUTTON = 53,
        ID_SECOND_BUTTON = 54,
        ID_THIRD_BUTTON = 56,
        ID_PLUS = 59,
        ID_MINUS = 60,
        ID_COUNT = 61,
        ID_TIMEOUT = 63,
    };
    enum Answer {
        ANSWER_TIMEOUT = 0,
        ANSWER_FIRST = 1,
        ANSWER_SECOND = 2,
        ANSWER_THIRD = 4,
        ANSWER_PLUS = 7,
        ANSWER_MINUS = 8
    };

    FXTarvoMessageBox(FXApp* app, const std::string& title, const std::string& text, FXObject* target,
                      FXSelector messageId, FXuint style, FXint x, FXint y, FXuchar flag, FXint runFlags,
                      FXuint layoutWord, FXIcon* picture);
    ~FXTarvoMessageBox() override;

    void layout() override;
    // A box built without a place (at 0, 0, as every caller builds it) stands in the
    // middle of the game window each time it shows, after its text has set its size.
    void show() override;
    void hide() override;

    // Puts text into the count field with the cursor after it, then lets the field
    // handle (SEL_CHANGED, 0). Nothing without a count field.
    void SetInputText(const std::string& text);
    void SetText(const std::string& text);
    const std::string& GetText() const;

    FXuint GetStyle() const { return m_style; }
    FXuint GetLayoutWord() const { return m_layoutWord; }
    int GetLayout() const { return static_cast<int>(m_layoutWord & 0xFFFF); }
    FXLabel* GetTextLabel() const { return m_textLabel; }
    FXTextField* GetCountField() const { return m_countField; }
    // The box has the keyboard (Enter and Escape answer it); layout 3 gives it to the
    // count field.
    void TakeKeyboard();
    FXLabel* GetCountCaption() const { return m_countCaption; }
    // The answer buttons in order from left to right, and the button of an answer.
    const std::vector<FXButtonEx*>& GetButtons() const { return m_buttons; }
    FXButtonEx* GetButtonOf(int answer) const;
    FXIcon* GetPicture() const { return m_picture; }

    void SetCallback(FXMessageBoxCallback callback) { m_callback = callback; }
    FXMessageBoxCallback GetCallback() const { return m_callback; }
    // The pending time-out (none when answered, hidden or never armed).
    FXTimer* GetTimer() const { return m_timer; }
    void SetTimer(FXTimer* timer) { m_timer = timer; }
    // Two words for the creator's own use.
    std::uintptr_t userData[2] = {0, 0};
    std::string userText; // the knock boxes keep the visitor's whole name here

    long onCmdAnswer(FXObject*, FXSelector, void*);
    long onCountKeyPress(FXObject*, FXSelector, void*);
    long onCountKeyRelease(FXObject*, FXSelector, void*);
    long onTimeout(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXTarvoMessageBox() = default;

private:
    void buildLayout(const std::string& text);
    void addButton(int answer, const char* normal, const char* pressed);
    void cancelTimer();
    void stepCount(int answer);
    bool newSkin() const { return GetLayout() != 0; }

    FXuint m_style = 0;
    FXuint m_layoutWord = 0;
    FXMessageBoxCallback m_callback = nullptr;
    FXLabel* m_textLabel = nullptr;
    FXLabel* m_heading = nullptr;
    FXTextField* m_countField = nullptr;
    FXLabel* m_countCaption = nullptr;
    FXButtonEx* m_plus = nullptr;
    FXButtonEx* m_minus = nullptr;
    std::vector<FXButtonEx*> m_buttons;
    std::vector<int> m_answers;
    FXIcon* m_picture = nullptr;
    FXIcon* m_panel = nullptr;
    FXTimer* m_timer = nullptr;
    bool m_placed = false;
};

// Creates, shows and lists a box (see above). runFlags bit 0 makes it modal; the
// layout word's MBOX_TIMEOUT arms a time-out of max(timeoutMs, 1) ms.
FXTarvoMessageBox* ShowMessageBox(FXObject* target, const std::string& title, const std::string& text,
                                  FXMessageBoxCallback callback, FXuint style, FXint x, FXint y, FXuchar flag,
                                  FXint runFlags, FXuint layoutWord, FXIcon* picture, FXuint timeoutMs);

// The open boxes, newest first (a copy).
std::vector<FXTarvoMessageBox*> OpenMessageBoxes();
// Deletes every listed box (the program's end, and tests).
void DeleteAllMessageBoxes();
// The pictures every box shares, by name (null before the first box or when missing).
FXIcon* MessageBoxPicture(const char* name);
// Forgets the shared pictures (a fresh picture source in tests); they are not owned.
void ResetMessageBoxPictures();
