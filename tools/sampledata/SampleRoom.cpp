/*
 * Builds the server configuration as one string of newline-ended lines: the accounts and places,
 * the room's furniture and resident, then the studio's own lines. The room's code and world come
 * from the header's constants, so every line naming the room agrees.
 */
#include "SampleRoom.h"

#include <cstdio>

#include "SampleActingFurniture.h"

namespace sampledata {

std::string SampleRoomServerConfig()
{
    char furniture[512];
    // Formatted apart for the hexadecimal template numbers; snprintf would silently cut text
    // beyond the buffer.
    std::snprintf(furniture, sizeof furniture,
                  "furniture %s 0x%X at=230,-200,0 az=4.7124 owner=player appearance=0,1 link=http://127.0.0.1/\n"
                  "furniture %s 0x%X at=290,-220,0 owner=player type2=1\n",
                  kSampleRoomCode, kSampleSofaTemplate, kSampleRoomCode, kSampleLampTemplate);
    return std::string("# the worlds of the places, and the player's room furnished\n"
                       "account anna anna\n"
                       "appearance anna nick=Anna sex=2 at=260,-280,0 az=3.14\n"
                       "environment 1010100001 world=0 title=Town_Square\n"
                       "environment ") +
           kSampleRoomCode + " world=" + std::to_string(kSampleRoomWorld) + " title=Sea_view owner=player\n" +
           furniture + "resident anna " + kSampleRoomCode + "\n" + SampleStudioServerConfig();
}

} // namespace sampledata
