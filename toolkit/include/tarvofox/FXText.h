// A multi-line text editor, and the rich-text editor that shows inline icon codes as
// pictures. Text is code-page bytes; the cursor steps over a double-byte character (and,
// in the rich editor, over an icon code) as one character.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXScrollArea.h"

class FXFont;

inline constexpr FXuint TEXT_READONLY = 0x100000;
inline constexpr FXuint TEXT_WORDWRAP = 0x200000;
inline constexpr FXuint TEXT_AUTOSCROLL = 0x800000;

// What an edit changed, the data of SEL_INSERTED, SEL_DELETED and SEL_REPLACED.
struct FXTextChange {
    FXint pos = 0;
    FXint ndel = 0;
    FXint nins = 0;
};

class FXText : public FXScrollArea {
    TFX_DECLARE(FXText)
public:
    enum {
        ID_REMOVE_FIRST_LINE = 83, // drops the oldest line (logs that only keep the latest lines)
        ID_APPEND_TEXT = 94,       // data: a NUL-terminated string appended at the end
        ID_INSERT_NEWLINE = 95,
        ID_INSERT_STRING = 65, // data: a NUL-terminated string (one typed character) at the cursor
        ID_LAST = 120
    };

    FXText(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
           FXint w = 0, FXint h = 0);
    ~FXText() override;

    bool canFocus() const override { return true; }
    void layout() override;
    FXint getContentWidth() override;
    FXint getContentHeight() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;

    void setText(const std::string& text, bool notify = false);
    const std::string& getText() const { return m_text; }
    FXint getLength() const { return static_cast<FXint>(m_text.size()); }
    void insertText(FXint pos, const std::string& text, bool notify = false);
    void appendText(const std::string& text, bool notify = false);
    void removeText(FXint pos, FXint n, bool notify = false);
    // The buffer is always contiguous; kept for callers written against a gap buffer.
    void squeezegap() {}

    void setCursorPos(FXint pos, bool notify = false);
    FXint getCursorPos() const { return m_cursor; }
    FXint getNumRows() const { return static_cast<FXint>(m_rows.size()); }
    FXint rowStart(FXint row) const;
    FXint rowEnd(FXint row) const;
    FXint rowOf(FXint pos) const;
    void makePositionVisible(FXint pos);
    bool isEditable() const { return !(m_options & TEXT_READONLY); }
    void setEditable(bool e)
    {
        if (e) m_options &= ~TEXT_READONLY;
        else m_options |= TEXT_READONLY;
    }
    void setTextStyle(FXuint style);
    FXuint getTextStyle() const { return m_options & (TEXT_READONLY | TEXT_WORDWRAP | TEXT_AUTOSCROLL | 0x2000000u); }
    void setFont(FXFont* f)
    {
        m_font = f;
        recalc();
    }
    FXFont* getFont() const { return m_font; }
    void setTextColor(FXColor c) { m_textColor = c; }
    FXColor getTextColor() const { return m_textColor; }
    void setMarginLeft(FXint m)
    {
        m_marginLeft = m;
        recalc();
    }
    void setMarginTop(FXint m)
    {
        m_marginTop = m;
        recalc();
    }
    void setMarginBottom(FXint m)
    {
        m_marginBottom = m;
        recalc();
    }
    void setLineSpacing(FXint s)
    {
        m_lineSpacing = s;
        recalc();
    }
    FXint getLineHeight() const;
    const std::string& getCompositionText() const { return m_composition; }

    // Character stepping (the rich editor steps over icon codes).
    virtual FXint nextChar(FXint pos) const;
    FXint prevChar(FXint pos) const;
    // Widths of text as drawn.
    FXint textWidth(FXint from, FXint to) const;

    long onPaint(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onFocusIn(FXObject*, FXSelector, void*);
    long onFocusOut(FXObject*, FXSelector, void*);
    long onComposition(FXObject*, FXSelector, void*);
    long onCmdInsertString(FXObject*, FXSelector, void*);
    long onCmdInsertNewline(FXObject*, FXSelector, void*);
    long onCmdAppendText(FXObject*, FXSelector, void*);
    long onCmdRemoveFirstLine(FXObject*, FXSelector, void*);
    long onCmdSetStringValue(FXObject*, FXSelector, void*);
    long onCmdGetStringValue(FXObject*, FXSelector, void*);

protected:
    FXText() = default;
    void reflow();
    // The rows and layout again after the text changed, and an update pass asked for.
    void textChanged();
    FXint positionAt(FXint x, FXint y) const;
    std::string m_text;
    std::string m_composition;
    std::vector<FXint> m_rows; // start of every row
    FXint m_cursor = 0;
    FXFont* m_font = nullptr;
    FXColor m_textColor = 0;
    FXint m_marginLeft = 2, m_marginTop = 2, m_marginBottom = 2, m_lineSpacing = 0;
};

class FXRichFont;
class FXIcon;

class FXRichText : public FXText {
    TFX_DECLARE(FXRichText)
public:
    FXRichText(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0);
    // Inserts the inline code of a registered icon at the cursor; false for an index
    // the font does not know.
    bool insertIcon(FXint index, bool notify = false);
    FXRichFont* getRichFont() const;
    FXint nextChar(FXint pos) const override;

protected:
    FXRichText() = default;
};
