// A list of chat lines whose rows have different heights: each row wraps its text to
// the list's width and is as tall as its lines. The chat history and the hand phone's
// conversation show their lines in it, each row in its own colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tarvofox/FXList.h"

class FXFont;
class FXFontService;
struct FXTimer;

namespace chat {
class UMemo;
}

class FXMemoList;

// A chat line: its text, who sent it to whom and when. A line from someone (not a
// notice) to nobody in particular shows as "sender : text".
class FXListMemoItem : public FXListItem {
    TFX_DECLARE(FXListMemoItem)
public:
    FXListMemoItem(const std::string& sender, const std::string& receiver, int32_t time, const std::string& text);

    const std::string& getSender() const { return m_sender; }
    const std::string& getReceiver() const { return m_receiver; }
    int32_t getTime() const { return m_time; }
    FXColor getColor() const { return m_colour; }
    void setColor(FXColor c) { m_colour = c; }

    FXint getWidth(const FXList* list) const override;
    // Two header lines for a line to someone, then one line per wrapped piece of
    // every paragraph; the list is taken as at least 120 pixels wide.
    FXint getHeight(const FXList* list) const override;
    void draw(const FXList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const override;

    // The header of a line to someone: the sender padded to 13 characters and the
    // time as "yy/mm/dd hh:mmA" on a 12-hour clock (local time).
    std::string headerText() const;

    // One line of the wrapped label: its bytes' offset and length in the label.
    struct Line {
        uint32_t start = 0;
        uint32_t length = 0;
    };
    // The label wrapped to the width: every paragraph cut into the pieces that fit.
    // Worked out once and kept until the width, the list's font (or the font service
    // measuring it) or the label changes; the last two widths asked for are kept, as
    // a list narrower than its least wrap width measures and draws at two.
    const std::vector<Line>& wrappedLines(const FXMemoList* list, FXint width) const;

protected:
    FXListMemoItem() = default;
    // The label's lines, wrapped to the width, from the top at y; lines wholly
    // outside the list's view are not drawn.
    void drawLabel(const FXMemoList* list, FXDCWindow& dc, FXint x, FXint y) const;

    std::string m_sender;
    std::string m_receiver;
    int32_t m_time = 0;
    FXColor m_colour = 0;

private:
    struct Wrap {
        FXint width = -1; // -1: nothing kept
        const FXFont* font = nullptr;
        const FXFontService* service = nullptr;
        uint32_t revision = 0;
        std::vector<Line> lines;
    };
    mutable Wrap m_wraps[2];
    mutable uint8_t m_newerWrap = 0;
};

// The rows this program makes: a history record, or a bare text, in a row colour.
class SorvikListMemoItem : public FXListMemoItem {
    TFX_DECLARE(SorvikListMemoItem)
public:
    SorvikListMemoItem(const chat::UMemo& record, FXColor colour);
    SorvikListMemoItem(const std::string& text, FXColor colour);

    FXColor getRowColor() const { return m_rowColour; }
    void draw(const FXList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const override;

protected:
    SorvikListMemoItem() = default;
    FXColor m_rowColour = 0;
};

// Both option bits of the list style: rows wrap to the list's width (the list never
// scrolls sideways then).
inline constexpr FXuint MEMOLIST_WRAP = 0x18000;
// Option bits of the memo list itself.
inline constexpr FXuint MEMOLIST_SHOW_LAST = 0x1;   // after every layout the last row is in view
inline constexpr FXuint MEMOLIST_KEEP_ANCHOR = 0x2; // remember the anchor row while dragging

class FXMemoList : public FXList {
    TFX_DECLARE(FXMemoList)
public:
    // The held arrows' repeat timers.
    enum { ID_STEP_UP = FXScrollArea::ID_LAST, ID_STEP_DOWN, ID_LAST };
    // How often a held scroll-bar arrow steps again, in milliseconds.
    static constexpr FXuint kRepeatDelay = 80;
    // Rows wrap as if the list were at least this wide.
    static constexpr FXint kMinWrapWidth = 120;

    FXMemoList(FXComposite* p, FXint visibleRows, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
               FXint h, bool passive, FXuint optionBits);
    ~FXMemoList() override;

    bool isPassive() const { return m_passive; }
    bool wraps() const { return m_wrap; }
    // One line of text: the font's height + 1.
    FXint lineHeight() const;
    // The width rows wrap to: max(list width, 120) minus the scroll bar.
    FXint wrapWidth() const;
    // Cuts a paragraph into pieces that fit the width (at least one character each).
    // A piece ends after a space or beside a double-byte character or an icon where
    // one fits; only a word longer than the width is cut inside. The spaces at a cut
    // end the piece before it, so that no line starts with one.
    std::vector<std::string_view> wrapParagraph(std::string_view paragraph, FXint width) const;

    // The height of row n counted from 1, n taken as at most the row count; 0 for an
    // empty list.
    FXint rowHeight(FXint n);
    // The top of a row (index from 0) in content coordinates.
    FXint rowTop(FXint index);
    // The row at a content y, or -1.
    FXint rowAtContentY(FXint y);
    void makeRowVisible(FXint index);
    void scrollToEnd();
    // The scroll bar's arrows: one whole row up or down; true while there is more.
    bool stepUp();
    bool stepDown();
    FXint scrollPosition() const { return -m_posY; }

    // Each row is measured when it comes into the list, and all of them again at a
    // layout or when the list's width or font changes; a row keeps its wrapped lines
    // (FXListMemoItem::wrappedLines), so measuring again costs a wrap only where the
    // width, font or text has changed.
    FXint insertItem(FXint index, FXListItem* item) override;
    void removeItem(FXint index) override;
    void clearItems() override;

    void layout() override;
    FXint getContentHeight() override;
    FXint getContentWidth() override;

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onBarPress(FXObject*, FXSelector, void*);
    long onBarRelease(FXObject*, FXSelector, void*);
    long onStepTimer(FXObject*, FXSelector, void*);

protected:
    FXMemoList() = default;
    void measureRows();
    // True while m_heights holds every row measured for the present width and font.
    bool measured() const;
    void stopRepeat();

    std::vector<FXint> m_heights;
    FXint m_contentHeight = 0; // the sum of m_heights
    FXint m_measuredWidth = -1;
    const FXFont* m_measuredFont = nullptr;
    FXint m_measuredLine = -1;
    bool m_passive = false;
    bool m_wrap = false;
    bool m_dragging = false;
    FXuint m_memoOptions = 0;
    FXint m_memoAnchor = -1;
    FXint m_memoExtent = -1;
    FXint m_visibleRows = 0;
};
