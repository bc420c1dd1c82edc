// The item templates the item files made, sorted by object kind, with where each kind
// starts: the scene's item loading fills the index and its shut-down frees the
// templates; the objects, the dialogs and the editors look templates up in it.
#pragma once

#include "platform/Types.h"

class CYItemObject;

inline constexpr int kObjectKindCount = 94; // kind codes 0 to 93

struct ItemTemplateIndex {
    CYItemObject** templates = nullptr; // sorted by object kind after loading
    LONG kindStart[kObjectKindCount] = {};
    LONG templateCount = 0;
};
extern ItemTemplateIndex g_itemTemplates;
