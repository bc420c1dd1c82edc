// The client's multi-column text table: fixed-height rows, fixed-width columns, its
// own vertical slider, selection told to the target by command and double-click
// messages (the selected index as data). Dialogs pick one of the row looks by the
// table options below.
//
// Breaking the table's contract (a missing row, a wrong column count, an index out of
// range) throws FXTableListError with the message the table reports ("<class>::<call>:
// ..."); selectItem only warns and answers 0.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tarvofox/FXSlider.h"
#include "tarvofox/FXWindow.h"

class FXTableList;
class FXFont;
class FXIcon;

class FXTableListError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Table options.
inline constexpr FXuint TABLE_FULL_SELECTION = 0x1;
inline constexpr FXuint TABLE_GREY_RULED = 0x2;
inline constexpr FXuint TABLE_SIGN_ICON = 0x4;
inline constexpr FXuint TABLE_SELECTION_MARKER = 0x8;
inline constexpr FXuint TABLE_FIXED = 0x10;
inline constexpr FXuint TABLE_ROOMS = 0x20;
inline constexpr FXuint TABLE_ROOMS_TWO_LINE = 0x40;

// One row: columnCount owned texts, a selected bit and owned data words.
class FXTableItem : public FXObject {
    TFX_DECLARE(FXTableItem)
public:
    static constexpr int kTextField = 30; // bytes of one text in a block of texts
    // texts: columnCount consecutive 30-byte fields, each zero-terminated (a missing
    // block gives empty texts).
    FXTableItem(int columnCount, const char* texts, int dataCount = 0, const std::uint32_t* data = nullptr);
    // One column.
    FXTableItem(const std::string& text, int dataCount = 0, const std::uint32_t* data = nullptr);
    // Columns from a list of texts (each used whole).
    FXTableItem(const std::vector<std::string>& texts, int dataCount = 0, const std::uint32_t* data = nullptr);
    ~FXTableItem() override = default;

    virtual void draw(FXTableList* table, FXint x, FXint y);
    // Hooks: when the table is created, when it is detached, and a third one.
    virtual void onCreate() {}
    virtual void onDetach() {}
    virtual void onOther() {}

    int getColumnCount() const { return static_cast<int>(m_texts.size()); }
    // "" for a column outside the row.
    const std::string& getText(int column) const;
    // Stores length bytes of text (all of it when length < 0); null gives "".
    void setText(int column, int length, const char* text);
    // 0 for an index outside the data words.
    std::uint32_t getData(int index) const;
    void setData(int index, std::uint32_t word);
    int getDataCount() const { return static_cast<int>(m_data.size()); }
    bool isSelected() const { return (m_state & 0x1) != 0; }
    FXuchar getState() const { return m_state; }
    void setState(FXuchar s) { m_state = s; }

protected:
    FXTableItem() = default;

private:
    std::vector<std::string> m_texts;
    FXuchar m_state = 0;
    std::vector<std::uint32_t> m_data;
};

class FXTableList : public FXComposite {
    TFX_DECLARE(FXTableList)
public:
    enum { ID_SLIDER = 16 };

    FXTableList(FXComposite* parent, const FXint* columnWidths, int columnCount, FXint rowHeight, FXObject* target,
                FXSelector messageId, FXuint layoutOptions, FXint x, FXint y, FXint w, FXint h, FXuint tableOptions);
    ~FXTableList() override;

    void create() override;
    void detach() override;
    void recalc() override;
    void layout() override;
    bool canFocus() const override { return true; }
    virtual FXint getContentWidth() const { return m_totalWidth; }
    virtual FXint getContentHeight() const { return m_rowHeight * rowCount(); }

    void appendItem(FXTableItem* row);
    void insertItem(int index, FXTableItem* row);
    void replaceItem(int index, FXTableItem* row);
    void removeItem(int index);
    void clearItems();
    FXTableItem* retrieveItem(int index) const;
    FXTableItem* getCurrentItem() const;
    int selectItem(int index);
    int deselectItem(int index);
    bool isItemSelected(int index) const;
    void setCurrentItem(int index);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int getSelected() const { return m_selected; }
    int getTopRow() const { return m_topRow; }
    int getFirstShown() const { return m_firstShown; }
    // The first row shown now: firstShown in fixed mode, else topRow.
    int firstRowShown() const { return (m_tableOptions & TABLE_FIXED) ? m_firstShown : m_topRow; }
    int visibleRows() const { return m_rowHeight > 0 ? m_height / m_rowHeight : 0; }
    int getDrawingRow() const { return m_drawingRow; }
    FXuint getTableOptions() const { return m_tableOptions; }
    FXint getRowHeight() const { return m_rowHeight; }
    const std::vector<FXint>& getColumnWidths() const { return m_columnWidths; }
    FXSlider* getSlider() const { return m_slider; }
    FXFont* getFont() const { return m_font; }
    void setFont(FXFont* f) { m_font = f; }
    FXColor getSelBackColour() const { return m_selBackColour; }
    FXColor getLineColour() const { return m_lineColour; }
    FXColor getTextColour() const { return m_textColour; }
    // The three list colours, the application's at construction: the selected row's
    // fill (its text colour in the room looks), the rules and frames, the text.
    void setSelBackColour(FXColor c)
    {
        m_selBackColour = c;
        update();
    }
    void setLineColour(FXColor c)
    {
        m_lineColour = c;
        update();
    }
    void setTextColour(FXColor c)
    {
        m_textColour = c;
        update();
    }
    // The height of the column header its dialog draws over the table (0 at
    // construction). The table keeps it for the dialog: rows start at the table's top
    // whatever it is.
    void setHeaderHeight(FXint h) { m_headerHeight = h > 0 ? h : 0; }
    FXint getHeaderHeight() const { return m_headerHeight; }
    // The pictures some looks draw (none by default): the selection marker (option
    // 0x8), the three room-state icons (0x20) and the 37 icons of option 0x40.
    void setMarkerIcon(FXIcon* icon) { m_marker = icon; }
    FXIcon* getMarkerIcon() const { return m_marker; }
    void setStateIcons(std::vector<FXIcon*> icons) { m_stateIcons = std::move(icons); }
    void setRoomIcons(std::vector<FXIcon*> icons) { m_roomIcons = std::move(icons); }
    FXIcon* stateIcon(int i) const;
    FXIcon* roomIcon(int i) const;

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onSliderChanged(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onKeyRelease(FXObject*, FXSelector, void*);

    // The bytes of text that fit a column of width w (ending ".." when cut), measured
    // with font character width fw; offset is taken off the column first (44 for the
    // numbered look).
    static std::string FitText(const std::string& text, FXint textWidth, FXint w, FXint fw, FXint offset = 0);

protected:
    FXTableList() = default;

private:
    [[noreturn]] void fail(const char* what) const;
    void checkRow(const FXTableItem* row, const char* nullMessage) const;
    void placeSlider();

    int m_drawingRow = 0;
    std::vector<FXTableItem*> m_rows;
    int m_selected = -1;
    int m_topRow = 0;
    FXint m_totalWidth = 0;
    FXint m_rowHeight = 1;
    FXColor m_selBackColour = 0, m_lineColour = 0, m_textColour = 0;
    FXSlider* m_slider = nullptr;
    std::vector<FXint> m_columnWidths;
    FXuint m_tableOptions = 0;
    FXFont* m_font = nullptr;
    int m_firstShown = 0;
    bool m_pressed = false;
    FXColor m_ruleLight = 0, m_ruleDark = 0;
    FXIcon* m_marker = nullptr;
    std::vector<FXIcon*> m_stateIcons;
    std::vector<FXIcon*> m_roomIcons;
    FXint m_headerHeight = 0;
};
