// The avatars' numbered actions (0 to 78): the rows of the action table, the action
// index players replicate, and what the dialogs, the chat line and the message
// channel ask of the avatar. Here so that every library from the application up
// names them alike.
//
// Only actions the code asks for or tests by what they are have names. The rule
// tables that turn a requested action into the one played keep their numbers, as one
// table each: the tired, seated, lying and emote forms and the riding forms chosen by
// worn items (CYCharacter::MapAction), the jump key's picks by worn item, the status
// icons (CYCharacter::SetActionStatus) and the state class of each action
// (g_actionKinds).
#pragma once

#include "platform/Types.h"

inline constexpr LONG kStandAction = 0;
inline constexpr LONG kWalkAction = 1;
inline constexpr LONG kWalkBackAction = 2;
inline constexpr LONG kRunAction = 3;
inline constexpr LONG kSitAction = 4;
// What a tired avatar (conditions below 50 on average) does instead of 0 to 4.
inline constexpr LONG kTiredStandAction = 5;
inline constexpr LONG kTiredWalkAction = 6;
inline constexpr LONG kTiredWalkBackAction = 7;
inline constexpr LONG kTiredRunAction = 8;
inline constexpr LONG kTiredSitAction = 9;
inline constexpr LONG kJumpAction = 10;
inline constexpr LONG kLieAction = 11;
// A one-shot action that the steering toward the ideal position paces like walking.
inline constexpr LONG kWalkPaceAction = 12;
inline constexpr LONG kSwimAction = 13;
// The collapse of an exhausted avatar (conditions below 20); a standing one plays it
// as 16.
inline constexpr LONG kCollapseAction = 15;
inline constexpr LONG kStandingCollapseAction = 16;
// Made the next action of a lying avatar, it gets the avatar up at once.
inline constexpr LONG kGetUpAction = 19;
inline constexpr LONG kSmileAction = 31;
// The gesture that goes with a spoken line: a non-player character's greeting.
inline constexpr LONG kTalkAction = 39;
// The fishing sequence, one action per step.
inline constexpr LONG kFishReadyAction = 53;
inline constexpr LONG kFishCastAction = 54;
inline constexpr LONG kFishWaitAction = 55;
inline constexpr LONG kFishFightAction = 56;
inline constexpr LONG kFishPullAction = 57;
inline constexpr LONG kPlayInstrumentAction = 58;
// Riding a worn mount. The mount of worn-item flag 0x200000 moves in 71; the tall
// mounts (flags 0x400000 and 0x20000) in 73 to 78, which carry the avatar higher.
inline constexpr LONG kFirstRideAction = 67;
inline constexpr LONG kLowMountAction = 71;
inline constexpr LONG kFirstTallMountAction = 73;
inline constexpr LONG kLastRideAction = 78;
