// Named shared-memory areas shared with the web board panel, the shared log-on
// record, and the outside messenger's copy-data messages.
#pragma once

#include <string>

#include <filesystem>
#include <functional>

#include "platform/CString.h"
#include "platform/Exception.h"
#include "platform/LocalDoor.h"
#include "platform/SharedMemory.h"
#include "platform/Types.h"

// One named area and the number of views mapped from it.
class CYSharedMemory {
public:
    CYSharedMemory() = default;
    CYSharedMemory(const char* name, LONG size, bool create);
    virtual ~CYSharedMemory() { Close(); }

    void Reset();
    bool Create(const char* name, LONG size, bool* existed = nullptr);
    bool Open(const char* name, LONG size);
    void* Map();
    bool Unmap(void* address);
    LONG GetSize() const { return mappingSize; }
    void Close(bool remove = false);
    bool IsOpen() const { return m_area.IsOpen(); }

    LONG mappingSize = 0;
    LONG viewCount = 0;

protected:
    platform::SharedMemory m_area;
};

// Waits before the second try of a mapping; tests replace it.
using ChannelSleep = std::function<void(DWORD ms)>;
void SetChannelSleep(ChannelSleep sleep);

inline constexpr const char* kVaruChannelName = "QVClient_shared_VARU_channel";
inline constexpr LONG kVaruChannelSize = 4096;
inline constexpr const char* kKwbmChannelName = "RHMClient_shared_KWBM_for_friendship_between_qv_and_greywolf";
inline constexpr LONG kKwbmChannelSize = 200;
inline constexpr const char* kSharedLogonName = "QV_Shared_Login_Info";
inline constexpr LONG kSharedLogonSize = 64;
// The record is followed in its area by the nonce its password field was protected
// with (a fresh one for every record).
inline constexpr LONG kSharedLogonNonceOffset = kSharedLogonSize;
inline constexpr LONG kSharedLogonAreaSize = kSharedLogonNonceOffset + 24;

// The 4096-byte text channel. Construction throws CYChannelError with
// "VARUKeeper initialization failure" when the area cannot be made.
class CYVaruKeeper {
public:
    CYVaruKeeper();
    ~CYVaruKeeper() { m_memory.Close(); }
    bool Write(const char* text);
    bool Read(char* buffer, LONG length);

private:
    void* MapWithRetry();
    CYSharedMemory m_memory;
};

// The 200-byte area of two 100-byte texts.
class CYKwbmChannel {
public:
    CYKwbmChannel();
    ~CYKwbmChannel() { m_memory.Close(); }
    bool Write(const char* textA, const char* textB);
    bool Read(char* bufferA, LONG lengthA, char* bufferB, LONG lengthB);

private:
    CYSharedMemory m_memory;
};

class CYChannelError : public CException {
public:
    explicit CYChannelError(std::string text) : m_text(std::move(text)) {}
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

// Publishes the user id (offset 0) and the password, protected for this login
// session (offset 32), in the 64-byte log-on record, its nonce after it;
// CloseSharedLogon removes it.
bool PublishSharedLogon(const char* userId, const char* password);
void CloseSharedLogon();
// Reads the record another program of this user published: false when there is none
// or its password cannot be recovered.
bool ReadSharedLogon(CString& userId, CString& password);

// The outside messenger. Its window is a datagram door "messenger" in the user's
// runtime folder; the client's own door "qvld-copydata" there takes the messenger's
// copy-data records ([DWORD code][data]), which the message pump hands to the game
// window as WM_COPYDATA. No messenger program exists for this platform, so
// StartMessenger never starts one.
std::filesystem::path MessengerDoorPath();
std::filesystem::path CopyDataDoorPath();
// Non-null while the messenger's door takes datagrams: the door found last is kept
// while its socket file stays the same, and looked for again after a failed send.
void* FindMessengerWindow();
// Sends [DWORD code][64-bit wParam] to the messenger when it runs; nothing reads an
// answer, so the result is 0.
LONG NotifyMessenger(WPARAM wParam, DWORD code);
bool StartMessenger();

// What the copy-data codes act on: the local character and the main window. The main
// window answers them while it lives; the program installs it.
class IMessengerTargets {
public:
    virtual ~IMessengerTargets() = default;
    virtual bool HasLocalCharacter() = 0;
    virtual bool LocalCharacterHoldsFishingRod() = 0;
    virtual void LocalCharacterChangeAction(int action, int argument) = 0;
    virtual bool HasMainWindow() = 0;
    virtual void MainWindowMessengerNotify(DWORD code, void* data) = 0;
    virtual void MainWindowRefreshHookA() = 0;
    virtual void MainWindowRefreshHookB() = 0;
    virtual void MainWindowRefreshHookC() = 0;
};
// Before the main window is built (the front window, the loading) and after it has
// gone, a record finds neither a window nor an avatar of the player's own to act on:
// the loading's placeholder avatar is nobody's yet. The codes are taken and do nothing.
class NoMainWindowMessengerTargets final : public IMessengerTargets {
public:
    bool HasLocalCharacter() override { return false; }
    bool LocalCharacterHoldsFishingRod() override { return false; }
    void LocalCharacterChangeAction(int, int) override {}
    bool HasMainWindow() override { return false; }
    void MainWindowMessengerNotify(DWORD, void*) override {}
    void MainWindowRefreshHookA() override {}
    void MainWindowRefreshHookB() override {}
    void MainWindowRefreshHookC() override {}
};
// The installed targets; asked for before any was installed, it stops the program
// naming the seam (platform/Seam.h).
IMessengerTargets& MessengerTargets();
void SetMessengerTargets(IMessengerTargets* targets);
LONG HandleMessengerCopyData(WPARAM wParam, const COPYDATASTRUCT* record);
