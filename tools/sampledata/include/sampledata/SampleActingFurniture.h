// The sample furniture that acts, one template of each kind with the shape its tests
// use (a wall set of three variants, a wardrobe, a chest, a notice board and a shop
// counter, a menu of four sets, a piano with two seats, a picture with a link, chairs
// with one and three seats, a lamp with two bulbs, a jukebox with three songs), the
// studio room (world 10002) whose object file holds a portal of each type, and the
// stand-in server's lines that furnish the studio with every kind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SampleFiles.h"

namespace sampledata {

// One item record as the furniture file stores it after its kind byte, with the icons
// and textures it names (installation names).
struct SampleRecordBytes {
    int kind = 0;
    std::string name;
    Bytes bytes;
    std::vector<std::string> icons;
    std::vector<std::string> textures;
};

// The records, in file order after the furniture file's own.
std::vector<SampleRecordBytes> ActingFurnitureRecords();

// The studio: a room of the player's building (Harbour Flats' 104) that holds one
// furniture of each kind.
inline constexpr const char* kSampleStudioCode = "1010110004";
inline constexpr int kSampleStudioWorld = 10002;
// Where furniture may stand in the sample's rooms (512 cm square from the origin
// eastwards and southwards): within the walls, as the stand-in server's floor option
// gives it (west, south, east, north). The client keeps each item's whole box inside
// the walls, so whatever it puts down the server takes.
inline constexpr const char* kSampleRoomFloor = "0,-512,512,0";
// The item templates of the acting furniture (kind 12 ids follow the furniture file's
// own twenty).
inline constexpr unsigned kSampleWallSet3Template = 0xC0015;
inline constexpr unsigned kSampleWardrobeTemplate = 0xC0016;
inline constexpr unsigned kSampleChestTemplate = 0xC0017;
inline constexpr unsigned kSampleNoticeStandTemplate = 0xC0018;
inline constexpr unsigned kSampleShopCounterTemplate = 0xC0019;
inline constexpr unsigned kSampleMenuSignTemplate = 0xC001A;
inline constexpr unsigned kSampleGrandPianoTemplate = 0xC001B;
inline constexpr unsigned kSampleUrlPictureTemplate = 0xC001C;
inline constexpr unsigned kSampleBenchTemplate = 0xC001D;
inline constexpr unsigned kSampleTwinLampTemplate = 0xC001E;
inline constexpr unsigned kSampleJukeboxTemplate = 0xC001F;
// After the organ (0xC0020): the chair that opens the hair shop.
inline constexpr unsigned kSampleStylingChairTemplate = 0xC0021;

// The stand-in server's lines for the studio.
std::string SampleStudioServerConfig();
// World_Common\world10002.yb: the studio's portals (types 0, 30000, 40000 and a room exit).
bool WriteStudioWorldSample(const std::filesystem::path& folder, std::string* error);

} // namespace sampledata
