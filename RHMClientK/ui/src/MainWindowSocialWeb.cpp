// The social dialogs' web pages and the block-report page's setting, apart from the
// client connection's headers (whose text list is another type).
#include "app/Strings.h"
#include "app/WebPages.h"
#include "platform/RegistryKey.h"
#include "ui/MainWindowSocial.h"

void CProgramSocialHost::LaunchWebPanel(int page, const std::vector<std::string>& texts)
{
    CStringList list;
    for (const std::string& t : texts) list.AddTail(CString(t.c_str()));
    ::LaunchWebPanel(nullptr, page, list, 0);
}

void CProgramSocialHost::OpenUrl(const std::string& address) { ::OpenUrl(nullptr, address.c_str()); }

// The block-report page is an installation setting ("BlockReportPage").
std::string CProgramSocialHost::ReportPage()
{
    CRegistry reg(HKEY_LOCAL_MACHINE);
    CString value;
    if (!reg.OpenKey(HKEY_LOCAL_MACHINE, LoadResString(IDS_REGISTRY_KEY), KEY_READ) ||
        !reg.ReadString("BlockReportPage", value))
        return std::string();
    return value.str();
}
