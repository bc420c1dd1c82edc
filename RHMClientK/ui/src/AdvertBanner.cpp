// The advertising banners of the item dialogs: a double click opens the banner's link
// in the browser, in the one edition that has them; their label colour follows the
// main window's setting.
#include <algorithm>
#include <optional>

#include "app/GameContext.h"
#include "app/Strings.h"
#include "app/WebPages.h"
#include "platform/RegistryKey.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXTarvoMainWindow.h"

namespace {

constexpr LONG kAdvertEdition = 2;
std::optional<AdvertLinks> g_links;

// The two addresses are installation settings ("AdvertLink1", "AdvertLink2"); a
// missing one opens nothing.
std::string AdvertAddress(bool first)
{
    if (g_links) return first ? g_links->first : g_links->second;
    CRegistry reg(HKEY_LOCAL_MACHINE);
    const CString keyPath = LoadResString(IDS_REGISTRY_KEY);
    CString value;
    if (!reg.OpenKey(HKEY_LOCAL_MACHINE, keyPath, KEY_READ) ||
        !reg.ReadString(first ? "AdvertLink1" : "AdvertLink2", value))
        return std::string();
    return value.str();
}

} // namespace

void SetAdvertLinks(std::optional<AdvertLinks> links) { g_links = std::move(links); }

void OpenAdvertBanner(const FXLabel* banner, const std::vector<FXIcon*>& pictures, int count, int index)
{
    if (!banner || GetGameContext()->languageIndex != kAdvertEdition) return;
    const int n = count < 0 ? static_cast<int>(pictures.size()) : std::min(count, static_cast<int>(pictures.size()));
    const auto end = pictures.begin() + n;
    const auto at = std::find(pictures.begin(), end, banner->getIcon());
    const int position = at == end ? -1 : static_cast<int>(at - pictures.begin());
    OpenAdvertLink(position == index);
}

void OpenAdvertLink(bool first)
{
    if (GetGameContext()->languageIndex != kAdvertEdition) return;
    const std::string link = AdvertAddress(first);
    // Only an http or https address opens, as one argument of the browser opener.
    if (!link.empty()) OpenUrl(nullptr, link.c_str());
}

void SetLabelColorFromMainWindow(FXLabel* label)
{
    if (FXTarvoMainWindow* window = FXTarvoMainWindow::Instance(); label && window)
        label->setTextColor(window->GetBannerColor());
}
