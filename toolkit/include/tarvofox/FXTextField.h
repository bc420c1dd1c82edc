// A one-line text editor. Text stays in the code page as bytes; a byte of 0x80 or
// more starts a two-byte character, which the cursor, the editing keys and the
// length limit never split.
#pragma once

#include <string>

#include "tarvofox/FXFrame.h"

class FXFont;

class FXTextField : public FXFrame {
    TFX_DECLARE(FXTextField)
public:
    enum { ID_INSERT_STRING = FXWindow::ID_LAST + 25, ID_SELECT_ALL, ID_LAST };

    FXTextField(FXComposite* p, FXint ncols, FXObject* tgt = nullptr, FXSelector sel = 0,
                FXuint opts = TEXTFIELD_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
                FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD, FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
    ~FXTextField() override;

    bool canFocus() const override { return true; }
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    void layout() override;
    void setFocus() override;
    void killFocus() override;

    // Sets the text (cut at a character boundary to the limit); notify sends SEL_CHANGED.
    void setText(const std::string& text, bool notify = false);
    const std::string& getText() const { return m_text; }
    void setCursorPos(FXint pos);
    FXint getCursorPos() const { return m_cursor; }
    // Byte limit; negative for none. TEXTFIELD_LIMITED without a limit uses the columns.
    void setMaxLength(FXint bytes) { m_maxLength = bytes; }
    FXint getMaxLength() const;
    void setNumColumns(FXint n)
    {
        m_columns = n;
        recalc();
    }
    FXint getNumColumns() const { return m_columns; }
    void setEditable(bool e)
    {
        if (e) m_options &= ~TEXTFIELD_READONLY;
        else m_options |= TEXTFIELD_READONLY;
    }
    bool isEditable() const { return !(m_options & TEXTFIELD_READONLY); }
    void setPasswordMode(bool on)
    {
        if (on) m_options |= TEXTFIELD_PASSWD;
        else m_options &= ~TEXTFIELD_PASSWD;
    }
    bool isPasswordMode() const { return (m_options & TEXTFIELD_PASSWD) != 0; }
    void setFont(FXFont* f)
    {
        m_font = f;
        recalc();
    }
    FXFont* getFont() const { return m_font; }
    void setTextColor(FXColor c) { m_textColor = c; }
    FXColor getTextColor() const { return m_textColor; }
    // The selected text's background and text colours (the application's at
    // construction).
    void setSelBackColor(FXColor c)
    {
        m_selBackColor = c;
        update();
    }
    FXColor getSelBackColor() const { return m_selBackColor; }
    void setSelTextColor(FXColor c)
    {
        m_selTextColor = c;
        update();
    }
    FXColor getSelTextColor() const { return m_selTextColor; }
    void selectAll();
    bool hasSelection() const { return m_anchor != m_cursor; }
    const std::string& getComposition() const { return m_composition; }
    // What is drawn: the text, or one '*' a character in password mode.
    std::string displayText() const;

    // Inserts typed text at the cursor within the limit; returns the bytes inserted.
    FXint insertText(const std::string& text);

    long onPaint(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onKeyRelease(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onFocusIn(FXObject*, FXSelector, void*);
    long onFocusOut(FXObject*, FXSelector, void*);
    long onComposition(FXObject*, FXSelector, void*);
    long onCmdSetStringValue(FXObject*, FXSelector, void*);
    long onCmdGetStringValue(FXObject*, FXSelector, void*);
    long onCmdSetIntValue(FXObject*, FXSelector, void*);
    long onCmdGetIntValue(FXObject*, FXSelector, void*);
    long onCmdInsertString(FXObject*, FXSelector, void*);
    long onCmdSelectAll(FXObject*, FXSelector, void*);

protected:
    FXTextField() = default;
    void deleteRange(FXint from, FXint to);
    void deleteSelection();
    void changed();
    FXint positionAt(FXint x) const;
    FXint xOf(FXint pos) const;
    void makeCursorVisible();

    std::string m_text;
    std::string m_composition;
    FXint m_cursor = 0;
    FXint m_anchor = 0;
    FXint m_columns = 10;
    FXint m_maxLength = -1;
    FXint m_shift = 0;
    FXFont* m_font = nullptr;
    FXColor m_textColor = 0;
    FXColor m_selBackColor = 0;
    FXColor m_selTextColor = 0;
};
