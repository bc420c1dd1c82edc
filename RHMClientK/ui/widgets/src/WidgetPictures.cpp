#include "widgets/WidgetPictures.h"

#include "world/InterfaceIcons.h"

namespace {
WidgetPictureLoader g_loader = nullptr;
}

FXIcon* LoadWidgetPicture(const char* name, bool gif)
{
    if (g_loader) return g_loader(name, gif);
    return LoadInterfaceIcon(name, gif);
}

void SetWidgetPictureLoader(WidgetPictureLoader loader) { g_loader = loader; }
