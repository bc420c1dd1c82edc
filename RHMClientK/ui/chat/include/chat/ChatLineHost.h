// What the chat line and the chat bar need of the rest of the client: the main
// window (focus, selection, message boxes, party name, travel map), the local avatar
// (name, body, rod, actions, balloons), the world, sounds and language strings. The
// main window installs the real one; tests record.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

namespace chat {

class IChatLineHost {
public:
    virtual ~IChatLineHost() = default;

    virtual std::string UiString(int index) = 0;
    virtual void PlayUiSound(int id) = 0;
    // An OK message box.
    virtual void MessageBox(const std::string& title, const std::string& text) = 0;
    // The error box of a failed call: "<call> rpc error".
    virtual void ErrorBox(const std::string& text) = 0;
    virtual void FocusMainWindow() = 0;
    // Right-button presses and releases on the line belong to the main window.
    virtual void RightButton(bool press, void* event) = 0;
    virtual void SetDebugLevel(int level) = 0;

    // The local avatar.
    virtual bool HasAvatar() = 0;
    virtual std::string AvatarName() = 0;
    // The log-on's user id, which stands for the name while no avatar exists.
    virtual std::string LogonUserId() = 0;
    // 0 male, 1 female.
    virtual int AvatarBody() = 0;
    virtual bool HoldingFishRod() = 0;
    virtual void ChangeAction(int action) = 0;
    // A balloon of a kind (the chat mode) over the avatar.
    virtual void ShowOwnBalloon(int kind, const std::string& text) = 0;
    // The avatar's yell sign (a balloon of kind 0): whether it shows, and removing it.
    virtual bool HasYellSign() = 0;
    virtual void RemoveYellSign() = 0;

    // The selected avatar that a whisper goes to; false without one.
    virtual bool WhisperTarget(SSMACHINEID& target) = 0;
    // The party dialog's party name; empty outside a party.
    virtual std::string PartyName() = 0;

    // The world.
    virtual int WorldNumber() = 0;
    virtual int64_t AreaCode() = 0;
    // The travel map in taxi mode: taxi flag 1, portal flag 0, travel flag 1, the warp
    // origin set to the current area's room code, the page and sub-page shown.
    virtual void OpenTaxiMap(const std::string& page, int subPage) = 0;

    // Seconds since 1970.
    virtual int32_t Now() = 0;
    // The game window's size, for placing the pickers.
    virtual void GameWindowSize(int& width, int& height) = 0;
};

} // namespace chat
