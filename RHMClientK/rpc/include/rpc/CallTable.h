// The game's remote-call interface, both ways, as one table. Every proxy method,
// every stub handler, the dispatch, the server-side mirror and the descriptor list
// are generated from these rows.
//
//   CALL(id, Name, (arguments), (results))   blocking call, answered with id + 1
//   SEND(id, Name, (arguments))              one-way call from the client
//   SCALL(id, Name, (arguments))             one-way call from the server
//
// Lists hold Type, name pairs in wire order. Wire `long` is LONG and `ulong` is
// DWORD: both are 32 bits. Ids are odd; 10231 and 10299 do not exist.
#pragma once

#include "rpc/Records.h"

using LongList = std::vector<LONG>;
// A list of texts on the wire (the registry's CStringList is a class of its own).
using CStringVector = std::vector<CString>;

// A user passes two macros, and each row expands through one of them. A row such as 10045 gives a
// descriptor with the arguments (CString) and the results (DWORD, int, int). Names must be unique
// here, because each becomes a struct in one namespace. Result order differs between rows: 10007
// has ok first, 10009 has it last. A type containing a comma would break the Type, name pairs, so
// give it an alias, as LongList shows. Use block comments: after a line comment the backslash
// would swallow the rows that follow.
#define RHM_RPC_CLIENT_CALLS(CALL, SEND)                                                                               \
    /* log-on, options, wear, rooms, chat */                                                                           \
    CALL(10001, Logon, (LOGONRECORD, record), (LOGONRECORD, record, DWORD, result))                                    \
    CALL(10003, Rpc10003, (), (bool, ok, COleDateTime, time))                                                          \
    CALL(10005, Rpc10005, (), (bool, ok, DWORD, value))                                                                \
    CALL(10007, Rpc10007, (), (bool, ok, LOGONRECORD, record))                                                         \
    CALL(10009, GetOptionSound, (), (CSoundOptionRec, options, bool, ok))                                              \
    CALL(10011, SetOptionSound, (CSoundOptionRec, options), (bool, ok))                                                \
    CALL(10013, GetOptionMacro, (), (CSlotTable, macros, bool, ok))                                                    \
    CALL(10015, SetOptionMacro, (CSlotTable, macros), (bool, ok))                                                      \
    SEND(10017, SetWearingItem, (EOOBJECTID, item, int, slot))                                                         \
    SEND(10019, ClearWearingItem, (int, slot))                                                                         \
    CALL(10021, GetPrivRoomCodeOfPlayer, (CString, userName), (DWORD, result, CFLString<10>, roomCode))                \
    CALL(10023, GetRoomInfosOfBuilding, (CString, buildingCode), (DWORD, result, std::vector<CRoomInfoRec>, rooms))    \
    CALL(10025, GetLocalPlayerAppearance, (CString, userName),                                                         \
         (DWORD, result, CString, text, LONG, avatarSex, LONG, skinType, LongList, values))                            \
    SEND(10027, Rpc10027, ())                                                                                          \
    CALL(10029, Rpc10029, (CString, text1, CString, text2), (BYTE, result))                                            \
    CALL(10031, LeaveCurrentPortal, (), (bool, ok))                                                                    \
    CALL(10033, PurgePlayer, (SSMACHINEID, visitor), (bool, ok))                                                       \
    SEND(10035, SetLocalPlayerRole, (CString, role))                                                                   \
    CALL(10037, GetPlayerProfile, (CString, userName),                                                                 \
         (DWORD, result, LONG, v1, float, v2, CString, v3, LONG, v4, LONG, v5, LONG, v6, LONG, v7, LONG, v8, LONG, v9, \
          CString, v10, CString, v11))                                                                                 \
    CALL(10039, GetPortalDensity, (char, zoneCode), (DWORD, result, std::vector<CPortalDensityRec>, places))           \
    CALL(10041, GetPrivRoomProfile, (CString, roomCode),                                                               \
         (DWORD, result, CString, v1, CString, v2, CString, v3, CString, v4, int, v5, int, v6, CString, v7,            \
          CStringVector, list1, CStringVector, list2))                                                                 \
    CALL(10043, Rpc10043, (CString, text), (DWORD, result, int, value))                                                \
    CALL(10045, Rpc10045, (CString, text), (DWORD, result, int, value1, int, value2))                                  \
    CALL(10047, SetPrivRoomProfile, (CString, roomCode, CString, text1, int, value1, int, value2, CString, text2),     \
         (DWORD, result))                                                                                              \
    SEND(10049, SendChatMessage, (CString, text, DWORD, colour))                                                       \
    SEND(10051, Rpc10051, (DWORD, value))                                                                              \
    SEND(10053, SendYellMessage, (CString, text, DWORD, colour))                                                       \
    SEND(10055, SendPartyMessage, (CString, text, DWORD, memberColour, DWORD, otherColour))                            \
    SEND(10057, SendWhisperMessage, (CString, text, SSMACHINEID, target, DWORD, targetColour, DWORD, otherColour))     \
    /* replication carriage */                                                                                         \
    CALL(10059, EOInitialize, (), (bool, ok))                                                                          \
    CALL(10061, EOCreateObjects, (SSMACHINEID, subject, WORD, classId, BYTE, collection, int, count),                  \
         (EOOBJECTIDS, ids))                                                                                           \
    CALL(10063, EOCreateObjectSpecifiedID, (SSMACHINEID, subject, WORD, classId, BYTE, collection, EOOBJECTID, id),    \
         (bool, ok))                                                                                                   \
    CALL(10065, EODestroyObjects, (EOOBJECTIDS, ids), (EODESTROYRESULT, result))                                       \
    SEND(10067, EOSendMessageReliable, (BYTEARRAY, message))                                                           \
    CALL(10069, EOGetObjectData, (EOOBJECTID, id), (CEOClientObjectDataPtr, data))                                     \
    SEND(10071, EOSendMessageDatagram, (BYTEARRAY, message))                                                           \
    /* warps */                                                                                                        \
    CALL(10073, QueryWarpDestination, (CString, destination, DWORD, warpType),                                         \
         (DWORD, state, CString, serverAddress, UINT, serverPort))                                                     \
    CALL(10075, WarpIntoPrivRoom, (CString, originRoom, CString, destination, CString, extra, int, warpArgument),      \
         (BYTE, result))                                                                                               \
    CALL(10077, Rpc10077, (CString, first, CString, second), (BYTE, result))                                           \
    CALL(10079, WarpIntoOutside, (CString, originRoom, CString, destination, int, warpArgument), (BYTE, result))       \
    CALL(10081, Rpc10081, (CString, first, CString, second), (BYTE, result))                                           \
    CALL(10083, WarpIntoChattel, (CString, destination, CString, extra), (BYTE, result))                               \
    CALL(10085, Rpc10085, (CString, first, CString, second), (BYTE, result))                                           \
    CALL(10087, WarpIntoShop, (CString, originRoom, CString, destination, int, warpArgument), (BYTE, result))          \
    CALL(10089, Rpc10089, (CString, text), (BYTE, result))                                                             \
    CALL(10091, WarpIntoVesto, (CString, destination), (BYTE, result))                                                 \
    CALL(10093, Rpc10093, (CString, text), (BYTE, result))                                                             \
    /* room staff and notice board */                                                                                  \
    CALL(10095, GetRoomStaffInfo, (), (std::vector<CNameLongRec>, staff, short, staffGrade, DWORD, result))            \
    CALL(10097, Rpc10097, (CString, text), (DWORD, value))                                                             \
    SEND(10099, Rpc10099, (DWORD, value, bool, flag))                                                                  \
    SEND(10101, Rpc10101, (DWORD, value))                                                                              \
    SEND(10103, Rpc10103, (DWORD, value, CString, text))                                                               \
    CALL(10105, Rpc10105, (), (bool, ok, CStringVector, names))                                                        \
    CALL(10107, Rpc10107, (), (bool, ok, CStringVector, names))                                                        \
    CALL(10109, Rpc10109, (), (bool, ok, CStringVector, names))                                                        \
    CALL(10111, Rpc10111, (), (DWORD, result, CStringVector, names))                                                   \
    CALL(10113, Rpc10113, (CString, first, CString, second), (DWORD, result))                                          \
    CALL(10115, Rpc10115, (CString, text), (DWORD, result))                                                            \
    CALL(10117, Rpc10117, (CString, text), (DWORD, result))                                                            \
    CALL(10119, Rpc10119, (CString, text), (DWORD, result))                                                            \
    CALL(10121, Rpc10121, (), (int, value))                                                                            \
    CALL(10123, GetOfficialBBArticle, (int, article),                                                                  \
         (COleDateTime, date, CString, title, CString, body, char, first, char, second, bool, ok))                     \
    CALL(10125, Rpc10125, (COleDateTime, date), (bool, ok, std::vector<CFreshSales>, lines))                           \
    CALL(10127, Rpc10127, (LONG, value, bool, flag),                                                                   \
         (bool, ok, CString, first, LONG, number, COleDateTime, date, CString, second))                                \
    /* portal, environment, estate */                                                                                  \
    CALL(10129, GetPortalOwner, (), (bool, ok, CString, owner))                                                        \
    CALL(10131, GetBuildingFullName, (CString, placeCode), (DWORD, result, CString, fullName))                         \
    CALL(10133, Rpc10133, (CString, text), (DWORD, result, CString, name))                                             \
    CALL(10135, GetPortalEnvironment, (),                                                                              \
         (bool, ok, DWORD, roomType, CFLString<300>, title, LONG, brightness, LONG, saturation, DWORD, colour, LONG,   \
          switchValue, DWORD, music, int, weather))                                                                    \
    CALL(10137, SetPortalEnvironment,                                                                                  \
         (CString, title, LONG, brightness, LONG, saturation, DWORD, colour, LONG, switchValue, DWORD, music),         \
         (bool, ok))                                                                                                   \
    CALL(10139, GetPortalPrice, (CString, roomCode), (DWORD, result, int, price))                                      \
    CALL(10141, Rpc10141, (CString, text), (DWORD, result, int, value))                                                \
    CALL(10143, SellPrivRoom, (CString, roomCode), (DWORD, result))                                                    \
    CALL(10145, BuyPrivRoom, (CString, buildingCode, LONG, offer), (DWORD, result, CFLString<10>, newRoomCode))        \
    CALL(10147, BorrowChattel, (CString, buildingCode, LONG, kind), (DWORD, result, CFLString<10>, newRoomCode))       \
    CALL(10149, Rpc10149, (CString, text), (bool, ok))                                                                 \
    /* knock, present, trade */                                                                                        \
    CALL(10151, StopKnock, (CString, roomCode), (bool, ok))                                                            \
    SEND(10153, AcceptKnock, (CString, visitor, bool, accept))                                                         \
    CALL(10155, OpenPresentBox, (EOOBJECTID, box), (bool, ok, LONG, first, LONG, amount))                              \
    CALL(10157, AddItemToDealSession, (EOOBJECTID, item, LONG, count), (int, result))                                  \
    SEND(10159, RemoveItemFromDealSession, (EOOBJECTID, item))                                                         \
    SEND(10161, RequestTradeToTarget, (SSMACHINEID, target))                                                           \
    SEND(10163, SendResponseToServer, (SSMACHINEID, requester, int, answer))                                           \
    SEND(10165, CommitTrade, ())                                                                                       \
    SEND(10167, CancelTrade, (SSMACHINEID, partner))                                                                   \
    /* gift, sale, shop, flower */                                                                                     \
    CALL(10169, GiveItem, (SSMACHINEID, target, EOOBJECTID, item, LONG, amount), (int, result))                        \
    CALL(10171, SellItemToServer, (EOOBJECTID, item), (int, result))                                                   \
    CALL(10173, BuyItemFromServer, (DWORD, itemType, int, count), (EOOBJECTID, item, int, result))                     \
    CALL(10175, BuySetItemFromServer, (DWORD, setType, int, zero), (int, result))                                      \
    CALL(10177, BuyFlower, (LONG, flowerType, int, count, int, zero), (DWORD, result))                                 \
    CALL(10179, SendFlowerToTarget, (CString, targetName, LONG, flowerType, CString, message),                         \
         (int, first, DWORD, result))                                                                                  \
    CALL(10181, MoveFlowerToVase, (LONG, flowerType, EOOBJECTID, vase), (DWORD, result))                               \
    CALL(10183, Rpc10183, (EOOBJECTID, first, EOOBJECTID, second), (int, result))                                      \
    CALL(10185, GetShopInfo, (), (DWORD, result, std::vector<CItemPriceRec>, items))                                   \
    CALL(10187, Rpc10187, (EOOBJECTID, object, LONG, value), (CString, text, LONG, number, int, result))               \
    CALL(10189, Rpc10189, (EOOBJECTID, object, LONG, first, CString, text, LONG, second), (int, result))               \
    /* storage, item moves, placement */                                                                               \
    SEND(10191, Rpc10191, (EOOBJECTID, object, float, value, int, number))                                             \
    CALL(10193, Rpc10193, (EOOBJECTID, object), (int, first, int, second))                                             \
    CALL(10195, Rpc10195, (CString, text), (DWORD, result, int, value))                                                \
    CALL(10197, OpenContainerItem, (EOOBJECTID, container), (DWORD, result))                                           \
    CALL(10199, CloseContainerItem, (EOOBJECTID, container), (DWORD, result))                                          \
    CALL(10201, GetInteriorTotalPrice, (CInteriorOrder, order), (int, totalPrice))                                     \
    CALL(10203, MoveItemIntoContainer, (EOOBJECTID, item, EOOBJECTID, container), (DWORD, result))                     \
    CALL(10205, PlaceObject, (EOOBJECTID, item, C3DVector, position, float, angle), (DWORD, result))                   \
    CALL(10207, MoveItemIntoInventory, (EOOBJECTID, item, CString, userId), (DWORD, result))                           \
    /* fishing */                                                                                                      \
    CALL(10209, CastFishingRod, (C3DVector, castPoint, short, tackle, short, lastFish),                                \
         (DWORD, result, short, biteKind, short, fish, float, length, short, strength, short, waitTime, short,         \
          biteTime, short, variant, short, grade))                                                                     \
    CALL(10211, PutCaughtFishIntoInventory, (int, fish, float, length, LONG, grade),                                   \
         (DWORD, result, int, amount, float, rate))                                                                    \
    CALL(10213, SellCaughtFish, (int, fish, float, length, LONG, grade),                                               \
         (DWORD, result, int, earned, int, amount, float, rate))                                                       \
    CALL(10215, GetCaughtLongFishesRecord, (CString, userId), (DWORD, result, std::vector<CFishCatch>, records))       \
    CALL(10217, GetCaughtExpensiveFishesRecord, (CString, userId), (DWORD, result, std::vector<CFishCatch>, records))  \
    CALL(10219, GetCaughtNoofFishesRecord, (CString, userId), (DWORD, result, std::vector<CFishCatch>, records))       \
    CALL(10221, Rpc10221, (DWORD, value), (DWORD, result))                                                             \
    /* privilege, location, room password */                                                                           \
    CALL(10223, GetPlayerPrivilege, (CString, userId), (DWORD, result, bool, placeAnywhere))                           \
    CALL(10225, SendPlayerLocation,                                                                                    \
         (CString, requester, CString, placeCode, C3DVector, position, CString, text, int, warpArgument),              \
         (DWORD, result))                                                                                              \
    CALL(10227, GetPlayerLocation, (CString, userId), (CFLString<10>, placeCode, C3DVector, position, DWORD, result))  \
    SEND(10229, Rpc10229, (CString, name, CString, text, int, value))                                                  \
    /* public sign, tarot */                                                                                           \
    SEND(10233, SetupPublicInformation, (CString, text))                                                               \
    SEND(10235, ShutdownPublicInformation, ())                                                                         \
    SEND(10237, SendTaroCardToTarget, (SSMACHINEID, target, int, card, bool, flag, int, side, CString, text))          \
    SEND(10239, SendOKSignalToOrigin, (SSMACHINEID, origin))                                                           \
    /* hand phone */                                                                                                   \
    CALL(10241, HP_GetHandPhoneData, (), (std::vector<CFriendGroup>, groups))                                          \
    CALL(10243, HP_GetNewMessageAndOldMessageList, (),                                                                 \
         (std::vector<CPhoneMessage>, newMessages, std::vector<CPhoneMessage>, oldMessages))                           \
    CALL(10245, Rpc10245, (int, value), (CString, text, DWORD, result))                                                \
    SEND(10247, HP_DeleteMessage, (int, messageId))                                                                    \
    SEND(10249, HP_UpdateMessage, (int, messageId))                                                                    \
    CALL(10251, HP_AddFriendGroup, (CString, name), (int, groupId, DWORD, result))                                     \
    CALL(10253, HP_RenameFriendGroup, (int, groupId, CString, name), (DWORD, result))                                  \
    CALL(10255, HP_DeleteFriendGroup, (int, groupId), (DWORD, result))                                                 \
    SEND(10257, HP_RequestInsertingFriendList, (SSMACHINEID, target))                                                  \
    SEND(10259, HP_ResponseInsertingFriendList, (SSMACHINEID, requester, bool, accept))                                \
    CALL(10261, HP_MoveFriendToGroup, (int, groupId, CString, userId), (DWORD, result))                                \
    CALL(10263, HP_DeleteFriend, (CString, userId), (DWORD, result))                                                   \
    SEND(10265, HP_MakeHandPhoneCall, (CString, callee))                                                               \
    SEND(10267, HP_ReceiveHandPhoneCall, (CString, caller, bool, accept))                                              \
    SEND(10269, HP_HangUpHandPhone, (CString, other))                                                                  \
    SEND(10271, HP_SendMessageOnPhone, (CString, receiver, CString, text))                                             \
    SEND(10273, HP_LeaveMessage, (CString, receiver, CString, text))                                                   \
    /* jail, union, repair */                                                                                          \
    CALL(10275, SendPlayerToJail, (CString, userId, CString, roomCode, C3DVector, position, LONG, count, LONG, hours), \
         (LONG, result))                                                                                               \
    CALL(10277, UnionItems, (EOOBJECTIDSET, items), (DWORD, newItem, int, result))                                     \
    CALL(10279, RepairItems, (EOOBJECTIDSET, items), (int, result))                                                    \
    SEND(10281, AnswerGoToJail,                                                                                        \
         (CString, requestText, CString, userId, CString, nickName, CString, requestText2, int, requestValue, bool,    \
          accept))                                                                                                     \
    /* party */                                                                                                        \
    SEND(10283, PT_MakeParty, (CString, userId))                                                                       \
    SEND(10285, PT_ReceiveParty, (CString, inviter, bool, accept))                                                     \
    CALL(10287, PT_GetPartyInfo, (), (std::vector<CPartyMember>, members))                                             \
    SEND(10289, PT_SetPartyInfo, (CString, userId, int, mode))                                                         \
    /* level, skill, food, player-item answers (with 10295, 10301, 10307 of other families) */                         \
    CALL(10291, GetPlayerLevel, (CString, userId), (DWORD, result, LONG, level))                                       \
    CALL(10293, UseTonicForLevelUp, (EOOBJECTID, item), (int, result))                                                 \
    CALL(10295, CheckPrivRoomPassword, (CString, roomCode, CString, password), (BYTE, result))                         \
    SEND(10297, ConfirmLevelUpTip, ())                                                                                 \
    SEND(10301, SetFishingMode, (bool, on))                                                                            \
    CALL(10303, UseSkill, (SSMACHINEID, target, DWORD, skill), (int, amount, DWORD, result))                           \
    CALL(10305, UseFoodItem, (EOOBJECTID, item), (DWORD, result))                                                      \
    SEND(10307, PrepareToFish, ())                                                                                     \
    SEND(10309, AddPlayerItemFromClient,                                                                               \
         (int, value1, DWORD, value2, float, value3, int, value4, int, value5, int, value6, _GUID, uuid, int, value7,  \
          CString, text))                                                                                              \
    SEND(10311, SubPlayerItemFromClient, (int, value1, _GUID, uuid, int, value2, int, value3, int, value4))            \
    SEND(10313, AddPlayerMoneyFromClient, (CString, text, int, value1, int, value2, int, value3, int, value4))

// One macro is enough here, since server calls have no results; their descriptors get an empty
// result list. The ids start at 20001, clear of the client calls and of their answers, the highest
// of which is 10313 + 1 = 10314. Rows 20141, 20143 and 20145 carry the same argument types in the
// same order as client calls 10309, 10311 and 10313, so compare both when changing one. The
// message rows 20015 and 20025 likewise match 10067 and 10071. An empty argument list is still
// written as (), because the row macros expect three parameters.
#define RHM_RPC_SERVER_CALLS(SCALL)                                                                                    \
    SCALL(20001, InformNotice, (CString, sender, DWORD, kind, CString, text))                                          \
    SCALL(20003, RecvChatLine, (SSMACHINEID, speaker, CFLString<300>, text, DWORD, kind))                              \
    SCALL(20005, RecvObjectChatLine, (EOOBJECTID, object, CString, text, DWORD, kind))                                 \
    SCALL(20007, PlayMusic, (EOOBJECTID, object, DWORD, soundId))                                                      \
    SCALL(20009, RecvChatLineAt, (SSMACHINEID, speaker, C3DVector, position, CFLString<300>, text, DWORD, kind))       \
    SCALL(20011, RecvColoredChatLine, (SSMACHINEID, speaker, CFLString<300>, text, DWORD, colour))                     \
    SCALL(20013, Rpc20013, (CFLString<300>, text))                                                                     \
    SCALL(20015, EORecvMessageReliable, (BYTEARRAY, message))                                                          \
    SCALL(20017, Rpc20017, (DWORD, value, CFLString<300>, text))                                                       \
    SCALL(20019, Rpc20019, (DWORD, value, CFLString<300>, text))                                                       \
    SCALL(20021, Rpc20021, (DWORD, value))                                                                             \
    SCALL(20023, Rpc20023, (DWORD, value))                                                                             \
    SCALL(20025, EORecvMessageDatagram, (BYTEARRAY, message))                                                          \
    SCALL(20027, SetServerTime, (COleDateTime, time))                                                                  \
    SCALL(20029, SetLoginInfoCount, (DWORD, count))                                                                    \
    SCALL(20031, PortalLoaded, ())                                                                                     \
    SCALL(20033, PortalEnvironmentChanged, ())                                                                         \
    SCALL(20035, PortalOwnerUserChanged, ())                                                                           \
    SCALL(20037, Purged, ())                                                                                           \
    SCALL(20039, Disconnected, (DWORD, reason))                                                                        \
    SCALL(20041, Rpc20041, ())                                                                                         \
    SCALL(20043, Rpc20043, ())                                                                                         \
    SCALL(20045, Rpc20045, ())                                                                                         \
    SCALL(20047, Rpc20047, ())                                                                                         \
    SCALL(20049, OpenWebPage, (CString, url))                                                                          \
    SCALL(20051, Rpc20051, (SSMACHINEID, player))                                                                      \
    SCALL(20053, Rpc20053, (SSMACHINEID, player))                                                                      \
    SCALL(20055, KnockStarted, (CFLString<300>, knocker))                                                              \
    SCALL(20057, KnockStopped, (CFLString<300>, knocker))                                                              \
    SCALL(20059, KnockAnswered, (CFLString<10>, roomCode, bool, accepted))                                             \
    SCALL(20061, PresentArrived, (EOOBJECTID, object, LONG, kind))                                                     \
    SCALL(20063, Rpc20063, (float, value))                                                                             \
    SCALL(20065, Rpc20065, (float, value))                                                                             \
    SCALL(20067, Rpc20067, (float, value))                                                                             \
    SCALL(20069, SetPositionAnnounceThreshold, (float, distance))                                                      \
    SCALL(20071, SetSendDelay, (DWORD, milliseconds))                                                                  \
    SCALL(20073, Rpc20073, (float, value))                                                                             \
    SCALL(20075, Rpc20075, (EOOBJECTID, object))                                                                       \
    SCALL(20077, BoardUpdated, ())                                                                                     \
    SCALL(20079, RequestTradeFromServer, (SSMACHINEID, requester))                                                     \
    SCALL(20081, SendResponseToOrigin, (int, answer))                                                                  \
    SCALL(20083, TradeStarted, ())                                                                                     \
    SCALL(20085, AbortTrade, (int, reason))                                                                            \
    SCALL(20087, InformTradeResult, (int, code))                                                                       \
    SCALL(20089, InformRecvPresentInfo, (CString, giver, DWORD, present, int, code))                                   \
    SCALL(20091, InformItemBalloon, (CString, text, LONG, itemIndex, CString, text2))                                  \
    SCALL(20093, WarpToLocation,                                                                                       \
          (CFLString<10>, placeCode, LONG, zone, C3DVector, position, CString, text, int, value))                      \
    SCALL(20095, GoToJailRequested, (CString, text1, CString, name, CString, text2, int, value))                       \
    SCALL(20097, OfficialBBArticleArrived,                                                                             \
          (int, articleId, COleDateTime, date, CString, title, CString, body, char, kind1, char, kind2, bool, flag))   \
    SCALL(20099, TaroCardReceived, (CString, sender, CString, text, int, card, bool, flag, int, side, CString, text2)) \
    SCALL(20101, OKSignalReceived, (CString, name))                                                                    \
    SCALL(20103, HP_InsertingFriendListRequested, (SSMACHINEID, requester, CString, name))                             \
    SCALL(20105, HP_InsertingFriendListResponded, (SSMACHINEID, player, CString, name, bool, accepted))                \
    SCALL(20107, HP_HandPhoneCallArrived, (CString, caller, CString, text))                                            \
    SCALL(20109, HP_HandPhoneCallAnswered, (CString, name1, CString, name2, bool, accepted))                           \
    SCALL(20111, HP_HandPhoneHungUp, (CString, name))                                                                  \
    SCALL(20113, HP_MessageOnPhoneArrived, (CString, sender, CString, receiver, CString, text))                        \
    SCALL(20115, HP_LeftMessageArrived, (CPhoneMessage, message))                                                      \
    SCALL(20117, HP_CallStatusChanged, (CString, name, DWORD, status))                                                 \
    SCALL(20119, PlayerLocationRequested,                                                                              \
          (CString, requester, CString, name, CString, text, int, value, bool, allowed))                               \
    SCALL(20121, PT_PartyRequested, (CString, inviter, CString, text))                                                 \
    SCALL(20123, PT_PartyResponded, (CString, name, CString, text, bool, accepted))                                    \
    SCALL(20125, PT_PartyResult, (DWORD, code))                                                                        \
    SCALL(20127, PT_PartyChanged, (CString, name1, CString, name2, int, value))                                        \
    SCALL(20129, ShowLevelUpTip, (LONG, value))                                                                        \
    SCALL(20131, PlayerLevelUp, (SSMACHINEID, player))                                                                 \
    SCALL(20133, HP_FriendLoggedOn, (CString, friendName, bool, notice))                                               \
    SCALL(20135, HP_FriendLoggedOff, (CString, friendName))                                                            \
    SCALL(20137, FishingResultNotice, (DWORD, flags, CString, text))                                                   \
    SCALL(20139, ShowPlayerBalloon, (SSMACHINEID, player, LONG, kind))                                                 \
    SCALL(20141, RequestAddPlayerItem,                                                                                 \
          (int, value1, DWORD, value2, float, value3, int, value4, int, value5, int, value6, _GUID, uuid, int, value7, \
           CString, text))                                                                                             \
    SCALL(20143, RequestSubPlayerItem, (int, value1, _GUID, uuid, int, value2, int, value3, int, value4))              \
    SCALL(20145, RequestAddPlayerMoney, (CString, text, int, value1, int, value2, int, value3, int, value4))
