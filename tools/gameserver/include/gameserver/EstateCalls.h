// The estate and room calls as the stand-in answers them from its game state: rooms
// bought, sold and borrowed (the buyer's gold brought in line), room passwords, the
// room profile with its visitors and the purge of one, the environment of a place
// (its owner's change told to the others there), and re-dressed furniture.
#pragma once

#include <string>
#include <vector>

#include "gameserver/InventoryCalls.h"
#include "rpc/Records.h"

namespace gameserver {

// The caller and the place its last warp led to.
struct EstateCaller {
    InventoryCaller who;
    std::string place;
};

void AnswerBuyPrivRoom(const EstateCaller& c, const std::string& building, LONG kind, DWORD& result, std::string& code);
DWORD AnswerSellPrivRoom(const EstateCaller& c, const std::string& code);
void AnswerGetPortalPrice(const EstateCaller& c, const std::string& code, DWORD& result, int& price);
void AnswerBorrowChattel(const EstateCaller& c, const std::string& building, LONG kind, DWORD& result,
                         std::string& code);
BYTE AnswerCheckPrivRoomPassword(const EstateCaller& c, const std::string& code, const std::string& password);

struct ProfileAnswer {
    DWORD result = 4;
    std::string name, title, owner, introduction, password;
    int limit = 0, kind = 0;
    std::vector<std::string> names, nicknames;
};
ProfileAnswer AnswerGetPrivRoomProfile(const EstateCaller& c, const std::string& code);
// The first text is the room's name; the room is the one the caller stands in.
DWORD AnswerSetPrivRoomProfile(const EstateCaller& c, const std::string& name, const std::string& introduction,
                               int limit, int kind, const std::string& password);
// The owner of the place expels a visitor standing there (told with 20037).
bool AnswerPurgePlayer(const EstateCaller& c, SSMACHINEID visitor);
// The owner changes the place's environment; the others there hear of it (20033).
bool AnswerSetPortalEnvironment(const EstateCaller& c, LONG light, LONG saturation, DWORD tint, LONG special,
                                DWORD music);
// Re-dressed furniture of the caller's place: each texture at its price, all or
// nothing; 0 when the gold is short or a change is not the caller's to make.
int AnswerInteriorTotalPrice(const EstateCaller& c, const CInteriorOrder& order);

} // namespace gameserver
