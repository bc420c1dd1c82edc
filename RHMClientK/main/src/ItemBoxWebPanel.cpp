// Apart from the server calls: the web panel's text list and the call table's share a name.
#include "ItemBoxServices.h"
#include "app/WebPages.h"

void CClientItemBoxGame::LaunchWebPanel(const std::vector<std::string>& texts)
{
    CStringList list;
    for (const std::string& t : texts) list.AddTail(CString(t));
    ::LaunchWebPanel(nullptr, 1, list, 0);
}
