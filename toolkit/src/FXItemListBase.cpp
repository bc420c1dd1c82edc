/*
 * Gives list widgets their target, their font and colours taken from the application, and shared
 * click reporting.
 */
#include "tarvofox/FXItemListBase.h"

#include "tarvofox/FXApp.h"

FXItemListBase::FXItemListBase(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FXScrollArea(p, opts, x, y, w, h)
{
    m_target = tgt;
    m_message = sel;
    m_font = m_app ? m_app->getNormalFont() : nullptr;
    m_textColor = m_app ? m_app->getForeColor() : 0;
    m_selBackColor = m_app ? m_app->getSelbackColor() : 0;
    m_selTextColor = m_app ? m_app->getSelforeColor() : 0;
}

// One to three clicks send their own notice first; SEL_COMMAND follows for any count, so a double
// click sends SEL_DOUBLECLICKED, then SEL_COMMAND.
void FXItemListBase::notifyClicks(void* row, FXint clickCount)
{
    if (clickCount == 1) notify(SEL_CLICKED, row);
    else if (clickCount == 2) notify(SEL_DOUBLECLICKED, row);
    else if (clickCount == 3) notify(SEL_TRIPLECLICKED, row);
    notify(SEL_COMMAND, row);
}
