// Shells, top windows, the main window and dialog boxes.
#pragma once

#include <string>

#include "tarvofox/FXWindow.h"

class FXIcon;
class FXAccelTable;

class FXShell : public FXComposite {
    TFX_DECLARE(FXShell)
public:
    FXShell(FXApp* app, FXuint opts, FXint x, FXint y, FXint w, FXint h);
    ~FXShell() override;
    void show() override;
    void hide() override;
    void setFocus() override;
    bool canFocus() const override { return true; }

protected:
    FXShell() = default;
};

class FXTopWindow : public FXShell {
    TFX_DECLARE(FXTopWindow)
public:
    enum { ID_MAXIMIZE = FXWindow::ID_LAST, ID_MINIMIZE, ID_RESTORE, ID_CLOSE, ID_QUERY_DOCK, ID_LAST };

    FXTopWindow(FXApp* app, const std::string& title, FXIcon* icon, FXIcon* miniIcon, FXuint opts, FXint x, FXint y,
                FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs);
    ~FXTopWindow() override;

    void create() override;
    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    void show() override;
    virtual void show(FXuint placement);
    void place(FXuint placement);

    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& t) { m_title = t; }
    FXIcon* getIcon() const { return m_icon; }
    void setIcon(FXIcon* i) { m_icon = i; }
    FXIcon* getMiniIcon() const { return m_miniIcon; }
    void setMiniIcon(FXIcon* i) { m_miniIcon = i; }
    FXint getPadLeft() const { return m_padLeft; }
    FXint getPadTop() const { return m_padTop; }
    bool isTitleDragging() const { return m_titleDrag; }

    // Title dragging: map a client widget's (motion, press, release) to these and
    // dragging that widget moves the whole window.
    long onTitleMotion(FXObject*, FXSelector, void*);
    long onTitleLeftBtnPress(FXObject*, FXSelector, void*);
    long onTitleLeftBtnRelease(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onClose(FXObject*, FXSelector, void*);

protected:
    FXTopWindow() = default;
    std::string m_title;
    FXIcon* m_icon = nullptr;
    FXIcon* m_miniIcon = nullptr;
    FXint m_padLeft = 0, m_padRight = 0, m_padTop = 0, m_padBottom = 0, m_hSpacing = 0, m_vSpacing = 0;
    bool m_titleDrag = false;
    FXint m_dragOffX = 0, m_dragOffY = 0;
    FXAccelTable* m_ownAccel = nullptr;
};

// Placements for show(placement).
inline constexpr FXuint PLACEMENT_DEFAULT = 0;
inline constexpr FXuint PLACEMENT_VISIBLE = 1;
inline constexpr FXuint PLACEMENT_CURSOR = 2;
inline constexpr FXuint PLACEMENT_OWNER = 3;
inline constexpr FXuint PLACEMENT_SCREEN = 4;
inline constexpr FXuint PLACEMENT_MAXIMIZED = 5;

class FXMainWindow : public FXTopWindow {
    TFX_DECLARE(FXMainWindow)
public:
    FXMainWindow(FXApp* app, const std::string& title, FXIcon* icon = nullptr, FXIcon* miniIcon = nullptr,
                 FXuint opts = DECOR_ALL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0,
                 FXint pr = 0, FXint pt = 0, FXint pb = 0, FXint hs = 0, FXint vs = 0);
    ~FXMainWindow() override;
    void create() override;
    // The main window owns the application's other top windows (dialogs, message
    // boxes, the chat bar): they stay above it however often it is shown or raised.
    FXint stackingLayer() const override { return 0; }

protected:
    FXMainWindow() = default;
};

class FXDialogBox : public FXTopWindow {
    TFX_DECLARE(FXDialogBox)
public:
    enum { ID_CANCEL = FXTopWindow::ID_LAST, ID_ACCEPT, ID_LAST };

    // The plain form.
    FXDialogBox(FXApp* app, const std::string& title, FXuint opts = DECOR_TITLE | DECOR_BORDER, FXint x = 0,
                FXint y = 0, FXint w = 0, FXint h = 0);
    // The extended form: three margins (left/right, top/bottom, spacing), the header
    // picture, the minimised-title picture, the close picture, a flag byte (1 for a
    // skinned dialog that paints its header picture), a number for the creator, then
    // the pressed close picture and two more skin pictures.
    FXDialogBox(FXApp* app, const std::string& title, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint marginX,
                FXint marginY, FXint spacing, FXIcon* header, FXIcon* miniTitle, FXIcon* close, FXuchar flag,
                FXint number, FXIcon* closePressed, FXIcon* extra1, FXIcon* extra2);
    ~FXDialogBox() override;

    FXIcon* getHeaderIcon() const { return m_skin[0]; }
    FXIcon* getSkinIcon(int i) const { return (i >= 0 && i < 6) ? m_skin[i] : nullptr; }
    FXuchar getFlag() const { return m_flag; }
    FXint getNumber() const { return m_number; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdAccept(FXObject*, FXSelector, void*);
    long onCmdCancel(FXObject*, FXSelector, void*);
    long onClose(FXObject*, FXSelector, void*);

protected:
    FXDialogBox() = default;
    FXIcon* m_skin[6] = {};
    FXuchar m_flag = 0;
    FXint m_number = 0;
};
