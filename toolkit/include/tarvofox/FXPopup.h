// Pop-up windows and what uses them: options in an option menu, and the combo box
// with its drop-down list.
#pragma once

#include <string>

#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTopWindow.h"

// Provides windows that open briefly over others, and two controls that offer a choice through
// them. An option menu points to a popup and remembers one option as current; a combo box holds a
// text field, a button, a popup pane and a list. Input reaches them through message handlers that
// take a sender, a selector and untyped data, while the index and text methods let code read or
// set the choice directly. The objects refer to each other by raw pointers that start out null, so
// lifetimes matter when one of them goes first.
class FXList;
class FXTextField;

// A borderless shell that opens over everything and closes when the pointer is
// pressed outside it.
class FXPopup : public FXShell {
    TFX_DECLARE(FXPopup)
public:
    explicit FXPopup(FXWindow* owner, FXuint opts = FRAME_RAISED | FRAME_THICK, FXint w = 0, FXint h = 0);
    ~FXPopup() override;
    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    // Opens at (x, y) of the screen; a size of 0 takes the default.
    virtual void popup(FXWindow* grabOwner, FXint x, FXint y, FXint w = 0, FXint h = 0);
    virtual void popdown();
    FXWindow* getOwner() const { return m_owner; }
    FXWindow* getGrabOwner() const { return m_grabOwner; }
    // Refusing the focus lets it stay with the window that had it, so a popup can open without
    // taking the keyboard focus away.
    bool canFocus() const override { return false; }
    // Clears the owner alone; m_grabOwner keeps its value. getOwner() returns null from here on,
    // so its callers must allow for that.
    void forgetOwner() { m_owner = nullptr; }

    long onPaint(FXObject*, FXSelector, void*);
    long onButtonPress(FXObject*, FXSelector, void*);
    long onButtonRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);

protected:
    FXPopup() = default;
    FXWindow* m_owner = nullptr;
    // Kept apart from m_owner because popup() receives it on each opening, while the owner is
    // given once, to the constructor.
    FXWindow* m_grabOwner = nullptr;
    FXint m_prevModal = 0;
};

class FXOptionMenu;

class FXOption : public FXLabel {
    TFX_DECLARE(FXOption)
public:
    FXOption(FXComposite* p, const std::string& text, FXIcon* icon = nullptr, FXObject* tgt = nullptr,
             FXSelector sel = 0, FXuint opts = JUSTIFY_LEFT);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onEnter(FXObject*, FXSelector, void*);
    long onLeave(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXOption() = default;
    bool m_hover = false;
};

class FXOptionMenu : public FXLabel {
    TFX_DECLARE(FXOptionMenu)
public:
    FXOptionMenu(FXComposite* p, FXPopup* pup = nullptr, FXuint opts = JUSTIFY_LEFT | FRAME_RAISED | FRAME_THICK,
                 FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    // Stores the pointer and leaves m_current as it was. After changing popups, also choose a
    // current option, or getCurrent() still returns the earlier one.
    void setPopup(FXPopup* pup) { m_popup = pup; }
    FXPopup* getPopup() const { return m_popup; }
    void setCurrent(FXOption* option, bool notify = false);
    void setCurrentNo(FXint index, bool notify = false);
    FXint getCurrentNo() const;
    FXOption* getCurrent() const { return m_current; }
    FXint getNumOptions() const;

    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onCmdPicked(FXObject*, FXSelector, void*);

protected:
    FXOptionMenu() = default;
    FXPopup* m_popup = nullptr;
    FXOption* m_current = nullptr;
};

inline constexpr FXuint COMBOBOX_NORMAL = 0;
// Option bits have meaning only within their class: SLIDER_VERTICAL and SCROLLBAR_HORIZONTAL use
// this same value for other purposes.
inline constexpr FXuint COMBOBOX_STATIC = 0x20000; // choose only, no typing

class FXComboBox : public FXPacker {
    TFX_DECLARE(FXComboBox)
public:
    // Numbering starts 50 past the base window's ids, so the list, text and button get offsets 50,
    // 51 and 52, and a subclass can start its own ids at ID_LAST, offset 53.
    enum { ID_LIST = FXWindow::ID_LAST + 50, ID_TEXT, ID_BUTTON, ID_LAST };
    FXComboBox(FXComposite* p, FXint cols, FXObject* tgt = nullptr, FXSelector sel = 0,
               FXuint opts = COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK, FXint x = 0, FXint y = 0, FXint w = 0,
               FXint h = 0);
    ~FXComboBox() override;
    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;

    FXint appendItem(const std::string& text, void* data = nullptr);
    void clearItems();
    FXint getNumItems() const;
    // Keeps the count at 1 or more: 8 is stored as 8, but 0 or -3 becomes 1.
    void setNumVisible(FXint n) { m_numVisible = n > 0 ? n : 1; }
    FXint getCurrentItem() const;
    void setCurrentItem(FXint index, bool notify = false);
    std::string getText() const;
    void setText(const std::string& text);
    void* getItemData(FXint index) const;
    bool isPaneShown() const;
    FXList* getList() const { return m_list; }
    FXTextField* getField() const { return m_field; }
    // The pane went first (the application is closing).
    void paneGone() { m_pane = nullptr; }

    long onButtonPress(FXObject*, FXSelector, void*);
    long onListCommand(FXObject*, FXSelector, void*);
    long onTextCommand(FXObject*, FXSelector, void*);

protected:
    FXComboBox() = default;
    FXTextField* m_field = nullptr;
    FXButton* m_button = nullptr;
    FXPopup* m_pane = nullptr;
    FXList* m_list = nullptr;
    FXint m_numVisible = 5;
};
