// A skinned button that is a source and a target of the program's drag and drop:
// the inventory's gold button and worn-item slots, the flower and skill buttons, and
// the main window's quick-bar buttons. Its type id gives its place kind.
#pragma once

#include "tarvofox/FXButtonEx.h"

class FXButtonExEnableDND : public FXButtonEx {
    TFX_DECLARE(FXButtonExEnableDND)
public:
    FXButtonExEnableDND(int typeId, FXComposite* p, const std::string& text, FXIcon* icon, FXIcon* pressedIcon,
                        FXIcon* disabledIcon, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                        FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0);

    int getTypeId() const { return m_typeId; }
    bool isDragArmed() const { return (m_flags & FLAG_TRYDRAG) != 0; }
    bool isDraggingItem() const { return (m_flags & FLAG_DODRAG) != 0; }

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onRightBtnRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onAnswerOne(FXObject*, FXSelector, void*);
    long onAnswerZero(FXObject*, FXSelector, void*);

protected:
    FXButtonExEnableDND() = default;
    int m_typeId = 0;
    FXint m_pressX = 0, m_pressY = 0;
};
