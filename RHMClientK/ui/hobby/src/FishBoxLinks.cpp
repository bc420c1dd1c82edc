// The web pages the fishing dialogs open (kept apart: the page opener's header and
// the client core's do not meet in one unit).
#include "app/WebPages.h"
#include "hobby/FishBoxHost.h"

void CFishBoxHost::OpenLink(const char* address) { OpenUrl(nullptr, address); }
