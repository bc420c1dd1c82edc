// The tool tip: a small shell that shows the tip text of the widget under a resting
// pointer.
#pragma once

#include <string>

#include "tarvofox/FXTopWindow.h"

class FXFont;

class FXToolTip : public FXShell {
    TFX_DECLARE(FXToolTip)
public:
    explicit FXToolTip(FXApp* app, FXuint opts = 0);
    ~FXToolTip() override;

    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    // Shows the tip near the pointer, kept inside the screen.
    void popUp(FXint rootX, FXint rootY);
    bool canFocus() const override { return false; }
    bool isContain(FXint, FXint) const override { return false; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdSetStringValue(FXObject*, FXSelector, void*);

protected:
    FXToolTip() = default;
    std::string m_text;
    FXFont* m_font = nullptr;
    FXColor m_textColor = 0;
};
