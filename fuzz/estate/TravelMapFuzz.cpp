// The travel map's outside bytes: the portal list file as the travel box reads it, and
// the page names and place codes the box reads numbers from.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "app/PortalList.h"
#include "estate/TravelCodes.h"
#include "platform/PathResolver.h"

namespace {

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::string name = (std::filesystem::temp_directory_path() / "rhm-fuzz-travel-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        std::filesystem::create_directories(std::filesystem::path(name) / "Interface");
        platform::SetInstallationRoot(name);
        return std::filesystem::path(name);
    }();
    return folder;
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Unsigned sums: the parsers saturate, and the sink only keeps the calls alive.
    volatile std::uint64_t sink = static_cast<std::uint64_t>(PageNumber(text)) +
                                  static_cast<std::uint64_t>(PlaceCodeNumber(text)) +
                                  static_cast<std::uint64_t>(ZoneDigit(static_cast<int>(size)));
    (void)sink;

    {
        std::ofstream out(Folder() / "Interface" / "portal_list.yb", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    PortalList list;
    LoadPortalList("interface\\portal_list.yb", list, false);
    for (const auto& p : list) {
        sink = static_cast<std::uint64_t>(PageNumber(PortalKeyField(p->key, 1))) +
               static_cast<std::uint64_t>(PlaceCodeNumber(p->placeCode));
        (void)FindPortalByKey(list, p->key);
    }
    return 0;
}
