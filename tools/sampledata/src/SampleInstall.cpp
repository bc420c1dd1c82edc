/*
 * Writes a complete sample installation into a folder and puts together the matching server
 * configuration. WriteInstallation first makes the folder and its absolute path, then writes the
 * settings, the strings, the portal list and the panel skin, which need more than the folder or
 * come from plain text makers, and then runs a table of part writers that share one signature. The
 * first failure ends the run. ServerConfig stands apart and only returns text.
 */
#include "SampleInstall.h"
#include "AvatarSample.h"
#include "SampleAnimationList.h"
#include "SampleEffectIcons.h"
#include "SampleFiles.h"
#include "SampleFishing.h"
#include "SampleIconTable.h"
#include "SampleLoadingPictures.h"
#include "SampleModels.h"

#include "ChatSample.h"
#include "EstateSample.h"
#include "HandPhoneSample.h"
#include "HobbySample.h"
#include "InventorySample.h"
#include "PanelSkin.h"
#include "SampleActingFurniture.h"
#include "SampleCharacters.h"
#include "SampleCreatureSounds.h"
#include "SampleDataTables.h"
#include "SampleItemGrammar.h"
#include "SampleItems.h"
#include "SampleMainWindow.h"
#include "SampleRoom.h"
#include "SampleStudioModels.h"
#include "SampleTravel.h"
#include "SampleTreeInfo.h"
#include "SampleTrees.h"
#include "SampleWorldFiles.h"
#include "SampleWorlds.h"
#include "ShopSample.h"
#include "SocialSample.h"

#include "WallSetIcons.h"
#include <cstdio>
#include <fstream>
#include <vector>

namespace sampledata {
namespace {

// The settings file behind the installation's registry key.
std::string Settings(const std::filesystem::path& folder, const Options& o)
{
    // Backslash and quote get a backslash in front, because both have a meaning of their own in
    // the settings text: C:\Game is written as C:\\Game.
    auto escape = [](const std::string& s) {
        std::string r;
        for (char c : s) {
            if (c == '\\' || c == '"') r += '\\';
            r += c;
        }
        return r;
    };
    // A dword is written as eight hex digits, so port 5000 becomes 00001388. With the closing zero
    // that takes 9 of the 16 characters.
    char port[16];
    std::snprintf(port, sizeof port, "%08x", static_cast<unsigned>(o.serverPort));
    // The one server address is stored under three value names, so a change to how it is written
    // has to be made in all three places.
    return "[SOFTWARE\\Brimvale\\VIDaziv_A]\n"
           "\"CommonDir\"=sz:" +
           escape(folder.string()) +
           "\n"
           "\"ServerAddr2\"=sz:" +
           escape(o.serverAddress) +
           "\n"
           "\"ServerPort2\"=dword:" +
           port +
           "\n"
           "\"ServerAddr2a\"=sz:" +
           escape(o.serverAddress) +
           "\n"
           "\"ServerAddr2b\"=sz:" +
           escape(o.serverAddress) +
           "\n"
           "\"Pellow\"=dword:00000000\n";
}

} // namespace

// Returns true only when every writer succeeded. On false, the files written before the failure
// stay in the folder; error is handed to each writer as it came.
bool WriteInstallation(const std::filesystem::path& folderIn, const Options& options, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(folderIn, ec);
    // The settings record this path as CommonDir, and a relative one would depend on the directory
    // the reader is started from.
    const auto folder = std::filesystem::absolute(folderIn, ec);
    // The || chain stops at the first write that fails, so no later writer runs after it.
    if (!WriteBytes(folder / "settings.reg", Settings(folder, options), error) ||
        !WriteBytes(folder / "Interface" / "strings.lst", SampleStringsFile(), error) ||
        !WriteBytes(folder / "Interface" / "portal_list.yb", TravelPortalList(), error) ||
        !WritePanelSkin(folder, options.boardAddress, error))
        return false;
    // Each part of the sample writes its own files; one line each, in this order.
    using PartWriter = bool (*)(const std::filesystem::path&, std::string*);
    // clang-format off
    static const PartWriter kWriters[] = {
        WriteGraphics,
        WriteWorldSample,
        WriteWorldFilesSample,
        WriteItemSample,
        WriteDataTablesSample,
        WriteCharacterSample,
        WriteAnimationListSample,
        WriteStudioModelSample,
        WriteEffectIconSample,
        WriteMainWindowSample,
        WriteTravelSkins,
        WriteLoadingPictures,
        WriteChatSample,
        WriteAvatarSample,
        WriteTreeInfoSample,
        WriteTreeSample,
        WriteItemGrammarSample,
        WriteCreatureSoundSample,
        WriteSoundSample,
        WriteHandPhoneSample,
        WriteInventorySkins,
        WriteStudioWorldSample,
        WriteHobbySkins,
        WriteHobbySounds,
        WriteEstateSkins,
        WriteShopSkins,
        WriteSocialSample,
        WriteWallSetIcons,
        WriteIconTable, // last: it reads the sizes of the pictures written before
    };
    // clang-format on
    for (PartWriter write : kWriters)
        if (!write(folder, error)) return false;
    // Reached only after WriteIconTable, the last entry, has succeeded too. A new writer that
    // makes pictures belongs above that entry, or their sizes would be missing when it reads them.
    return true;
}

// Joins the six parts in a fixed order with nothing put between them, so a part that does not end
// its last line would run into the next one.
std::string ServerConfig()
{
    return TravelServerConfig() + SampleRoomServerConfig() + EstateServerConfig() + ShopServerConfig() +
           SampleFishingServerConfig() + SocialServerConfig();
}

} // namespace sampledata
