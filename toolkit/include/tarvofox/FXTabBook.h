// Tab books: tab items (text and/or picture) each followed by their page; one page is
// shown at a time.
#pragma once

#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"

inline constexpr FXuint TABBOOK_TOPTABS = 0;
inline constexpr FXuint TABBOOK_LEFTTABS = 0x20000;

class FXTabItem;

class FXTabBook : public FXPacker {
    TFX_DECLARE(FXTabBook)
public:
    enum { ID_OPEN_ITEM = FXWindow::ID_LAST + 40, ID_LAST };
    FXTabBook(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = TABBOOK_TOPTABS, FXint x = 0,
              FXint y = 0, FXint w = 0, FXint h = 0);
    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    void setCurrent(FXint index, bool notify = false);
    FXint getCurrent() const { return m_current; }
    FXint numTabs() const;
    FXTabItem* tabAt(FXint index) const;
    FXWindow* pageAt(FXint index) const;

    long onCmdOpenItem(FXObject*, FXSelector, void*);

protected:
    FXTabBook() = default;
    FXint m_current = 0;
};

class FXTabItem : public FXLabel {
    TFX_DECLARE(FXTabItem)
public:
    FXTabItem(FXTabBook* p, const std::string& text, FXIcon* icon = nullptr, FXuint opts = FRAME_RAISED | FRAME_THICK,
              FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    // The pictures of a chosen and a not chosen tab (the icon tabs of the skinned dialogs).
    void setActiveIcon(FXIcon* i) { m_activeIcon = i; }
    FXIcon* getActiveIcon() const { return m_activeIcon; }
    bool isCurrent() const;
    FXint indexInBook() const;
    bool canFocus() const override { return true; }

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);

protected:
    FXTabItem() = default;
    FXIcon* m_activeIcon = nullptr;
};
