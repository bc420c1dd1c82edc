/*
 * Looks up item templates by id, name or position in the shared g_itemTemplates, clones them, and
 * walks those of one kind. Searches by id or name scan from the front, skip empty slots and take
 * the first match. A walk needs SetTemplateKindFilter, then FirstTemplateOfKind, then
 * NextTemplateOfKind until IsTemplateWalkDone; filter and cursor are file-wide, so a second walk
 * begun inside the first would move its cursor.
 */
#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "platform/CString.h"

ItemTemplateIndex g_itemTemplates;

namespace {

LONG g_kindFilter = 0;
LONG g_templateCursor = 0;

LONG Count() { return g_itemTemplates.templates ? g_itemTemplates.templateCount : 0; }

// No checks here: the index must be from 0 to Count() - 1, and the slot may be null.
CYItemObject* At(LONG i) { return g_itemTemplates.templates[i]; }

} // namespace

CYItemObject* FindItemTemplate(LONG id)
{
    for (LONG i = 0; i < Count(); ++i)
        if (At(i) && At(i)->id == id) return At(i);
    return nullptr;
}

CYItemObject* GetItemTemplate(LONG id)
{
    if (CYItemObject* t = FindItemTemplate(id)) return t;
    // The throw takes the place of a null result, so callers use the pointer without a check.
    ThrowYException("There is no item whose id is %d...", static_cast<int>(id));
}

CYItemObject* CloneItemObject(const CYItemObject& itemTemplate) { return itemTemplate.Clone(); }
CYItemObject* CloneItemById(LONG id) { return CloneItemObject(*GetItemTemplate(id)); }

LONG FindItemIdByName(const char* name)
{
    if (!name) return 0;
    for (LONG i = 0; i < Count(); ++i)
        if (At(i) && At(i)->name.CompareNoCase(name) == 0) return At(i)->id;
    return 0;
}

CYItemObject* GetTemplateByIndex(LONG index) { return index >= 0 && index < Count() ? At(index) : nullptr; }

LONG GetTemplateIndexById(LONG id)
{
    for (LONG i = 0; i < Count(); ++i)
        if (At(i) && At(i)->id == id) return i;
    // 0 also comes back for an unknown id, the same as for the first slot.
    return 0;
}

LONG GetTemplateIdByIndex(LONG index)
{
    const CYItemObject* t = GetTemplateByIndex(index);
    return t ? t->id : 0;
}

void SetTemplateKindFilter(LONG code) { g_kindFilter = code; }

namespace {

void SkipToMatch()
{
    while (g_templateCursor < Count() && !(At(g_templateCursor) && At(g_templateCursor)->IsKindOf(g_kindFilter)))
        ++g_templateCursor;
}

} // namespace

CYItemObject* FirstTemplateOfKind()
{
    g_templateCursor = 0;
    SkipToMatch();
    return CurrentTemplate();
}

CYItemObject* NextTemplateOfKind()
{
    if (g_templateCursor < Count()) ++g_templateCursor;
    SkipToMatch();
    return CurrentTemplate();
}

bool IsTemplateWalkDone() { return g_templateCursor >= Count(); }
CYItemObject* CurrentTemplate() { return IsTemplateWalkDone() ? nullptr : At(g_templateCursor); }
