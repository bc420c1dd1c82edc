/*
 * Wraps a named shared memory area in a class that counts its mapped views, and builds on it two
 * fixed-size text channels, a log-on record and a link to a messenger. The channels create their
 * area in the constructor, and each Write or Read then maps it, copies and unmaps it again. The
 * log-on record is published from one file-level area and read back through a separate local one.
 * The messenger link does not use shared memory: it sends small datagrams to a door in the runtime
 * folder, and incoming records are passed on to the installed targets.
 */
#include "app/SharedChannels.h"

#include <algorithm>
#include <cstring>

#include "app/AvatarActions.h"
#include "platform/AppFolders.h"
#include "platform/Clock.h"
#include "platform/Protect.h"
#include "platform/Seam.h"
#include "platform/Trace.h"
#include "tarvofox/FXObject.h"

// ---- one area ------------------------------------------------------------------

CYSharedMemory::CYSharedMemory(const char* name, LONG size, bool create)
{
    if (create) Create(name, size);
    else Open(name, size);
}

void CYSharedMemory::Reset()
{
    m_area.Close();
    mappingSize = 0;
    viewCount = 0;
}

// The size must be positive because it is cast to size_t, where a negative LONG would become a
// huge number. mappingSize changes only on success, so a failed call leaves the earlier value
// standing.
bool CYSharedMemory::Create(const char* name, LONG size, bool* existed)
{
    if (!name || size <= 0 || !m_area.Create(name, static_cast<size_t>(size), existed)) return false;
    mappingSize = size;
    return true;
}

bool CYSharedMemory::Open(const char* name, LONG size)
{
    if (!name || size <= 0 || !m_area.Open(name, static_cast<size_t>(size))) return false;
    mappingSize = size;
    return true;
}

void* CYSharedMemory::Map()
{
    void* view = m_area.Map();
    // Only a successful mapping is counted, which lets Unmap take one off for each view it gives
    // back.
    if (view) ++viewCount;
    return view;
}

bool CYSharedMemory::Unmap(void* address)
{
    // An address the area rejects leaves the count alone, so a failed call cannot unbalance it.
    if (!m_area.Unmap(address)) return false;
    --viewCount;
    return true;
}

void CYSharedMemory::Close(bool remove)
{
    m_area.Close(remove);
    mappingSize = 0;
}

// ---- the channels ---------------------------------------------------------------

namespace {
// While this is empty, Pause uses the platform's Sleep; SetChannelSleep puts another wait in its
// place.
ChannelSleep g_sleep;

void Pause(DWORD ms)
{
    if (g_sleep) g_sleep(ms);
    else Sleep(ms);
}

// A first failure blocks the caller for 1000 ms before the second and last try, so callers must
// still handle null.
void* MapTwice(CYSharedMemory& memory)
{
    void* view = memory.Map();
    if (view) return view;
    Pause(1000);
    return memory.Map();
}

// Copies at most max bytes of text and pads the rest of those bytes with zeros.
void CopyPadded(char* dest, const char* text, size_t max)
{
    // strnlen stops at max, so the text need not be terminated within that range. With max 100, a
    // text of 3 characters gives 3 bytes and 97 zeros, while one of 120 gives 100 bytes and no
    // terminator. A null text gives zeros only.
    const size_t n = text ? strnlen(text, max) : 0;
    if (n) std::memcpy(dest, text, n);
    std::memset(dest + n, 0, max - n);
}
} // namespace

void SetChannelSleep(ChannelSleep sleep) { g_sleep = std::move(sleep); }

CYVaruKeeper::CYVaruKeeper()
{
    m_memory.Reset();
    bool existed = false;
    if (!m_memory.Create(kVaruChannelName, kVaruChannelSize, &existed)) {
        // The usual cause is a runtime folder someone else holds: say which and what to set.
        const std::string trouble = platform::RuntimeFolderTrouble();
        throw CYChannelError(std::string("VARUKeeper initialization failure") +
                             (trouble.empty() ? "" : ": " + trouble));
    }
    // Only a newly made area is set to the empty text. One that was already there keeps its
    // contents, so a text written earlier by another holder is not lost.
    if (!existed) {
        if (void* view = m_memory.Map()) {
            static_cast<char*>(view)[0] = '\0';
            m_memory.Unmap(view);
        }
    }
}

void* CYVaruKeeper::MapWithRetry() { return MapTwice(m_memory); }

bool CYVaruKeeper::Write(const char* text)
{
    void* view = MapWithRetry();
    if (!view) return false;
    // The last byte stays 0, so the channel always holds a terminated text.
    CopyPadded(static_cast<char*>(view), text, kVaruChannelSize - 1);
    m_memory.Unmap(view);
    return true;
}

bool CYVaruKeeper::Read(char* buffer, LONG length)
{
    if (!buffer || length <= 0) return false;
    void* view = MapWithRetry();
    if (!view) return false;
    // The copy is limited by both the caller's buffer and the channel. With a length of 10, a text
    // of 4 characters is followed by 6 zeros, but a text of 10 or more fills the buffer and leaves
    // no terminator, so the caller must allow for that.
    const size_t max = static_cast<size_t>(std::min<LONG>(length, kVaruChannelSize - 1));
    CopyPadded(buffer, static_cast<const char*>(view), max);
    // A caller's buffer larger than the text keeps a terminator after it.
    if (static_cast<size_t>(length) > max) buffer[max] = '\0';
    m_memory.Unmap(view);
    return true;
}

CYKwbmChannel::CYKwbmChannel()
{
    m_memory.Reset();
    bool existed = false;
    if (!m_memory.Create(kKwbmChannelName, kKwbmChannelSize, &existed)) {
        const std::string trouble = platform::RuntimeFolderTrouble();
        throw CYChannelError(std::string("KWBM initialization failure") + (trouble.empty() ? "" : ": " + trouble));
    }
    // A new area is mapped and released without writing to it. A failed mapping is ignored here,
    // since Write and Read map again for themselves.
    if (!existed) {
        if (void* view = m_memory.Map()) m_memory.Unmap(view);
    }
}

bool CYKwbmChannel::Write(const char* textA, const char* textB)
{
    void* view = MapTwice(m_memory);
    if (!view) return false;
    char* area = static_cast<char*>(view);
    // The area holds two fields of 100 bytes, at offsets 0 and 100. No byte is kept back for a
    // terminator, so a text of 100 characters or more fills its field completely.
    CopyPadded(area, textA, 100);
    CopyPadded(area + 100, textB, 100);
    m_memory.Unmap(view);
    return true;
}

bool CYKwbmChannel::Read(char* bufferA, LONG lengthA, char* bufferB, LONG lengthB)
{
    void* view = MapTwice(m_memory);
    if (!view) return false;
    const char* area = static_cast<const char*>(view);
    // The bytes are copied raw, so a full field, or a buffer shorter than the text, arrives
    // without a terminator. A null buffer or a length of 0 or less skips that half, and the call
    // still returns true.
    if (bufferA && lengthA > 0) std::memcpy(bufferA, area, static_cast<size_t>(std::min<LONG>(lengthA, 100)));
    if (bufferB && lengthB > 0) std::memcpy(bufferB, area + 100, static_cast<size_t>(std::min<LONG>(lengthB, 100)));
    m_memory.Unmap(view);
    return true;
}

// ---- the shared log-on record -----------------------------------------------------

namespace {
// Holds the area open after PublishSharedLogon returns, until CloseSharedLogon or the next publish
// removes it.
CYSharedMemory g_sharedLogon;
}

bool PublishSharedLogon(const char* userId, const char* password)
{
    // An earlier record is dropped first, so a failure further down leaves no old log-on behind.
    CloseSharedLogon();
    if (!g_sharedLogon.Create(kSharedLogonName, kSharedLogonAreaSize)) return false;
    void* view = g_sharedLogon.Map();
    if (!view) {
        g_sharedLogon.Close(true);
        return false;
    }
    // The record is put together in a local buffer, so the plain password is never written to the
    // shared view. Bytes 0 to 31 hold the user id, 32 to 63 the password and the tail the nonce.
    // Copying at most 31 characters into zeroed fields keeps bytes 31 and 63 at 0.
    BYTE record[kSharedLogonAreaSize] = {};
    if (userId) std::strncpy(reinterpret_cast<char*>(record), userId, 31);
    if (password) std::strncpy(reinterpret_cast<char*>(record + 32), password, 31);
    // Only the protected form leaves this process; without a session key the field
    // stays empty rather than holding the password in the clear.
    BYTE nonce[platform::kMemoryNonceSize] = {};
    // When this fails the function goes on and still returns true, so its result does not tell
    // whether a password was published.
    if (!platform::ProtectMemory(record + 32, 32, nonce)) std::memset(record + 32, 0, 32);
    std::memcpy(record + kSharedLogonNonceOffset, nonce, sizeof nonce);
    std::memcpy(view, record, sizeof record);
    std::memset(record, 0, sizeof record);
    g_sharedLogon.Unmap(view);
    return true;
}

void CloseSharedLogon() { g_sharedLogon.Close(true); }

bool ReadSharedLogon(CString& userId, CString& password)
{
    // The nonce must fill the end of the area exactly, or the copy below would run past the record
    // or miss part of it.
    static_assert(kSharedLogonAreaSize - kSharedLogonNonceOffset == static_cast<LONG>(platform::kMemoryNonceSize));
    CYSharedMemory area;
    if (!area.Open(kSharedLogonName, kSharedLogonAreaSize)) return false;
    void* view = area.Map();
    if (!view) return false;
    BYTE record[kSharedLogonAreaSize];
    // Unprotecting works in place, so it is done on a private copy and the shared area keeps the
    // protected form.
    std::memcpy(record, view, sizeof record);
    area.Unmap(view);
    BYTE nonce[platform::kMemoryNonceSize];
    std::memcpy(nonce, record + kSharedLogonNonceOffset, sizeof nonce);
    const bool ok = platform::UnprotectMemory(record + 32, 32, nonce);
    // The caller's strings are assigned only on success and keep their old values otherwise.
    if (ok) {
        const char* text = reinterpret_cast<const char*>(record);
        userId = CString(text, static_cast<int>(strnlen(text, 31)));
        password = CString(text + 32, static_cast<int>(strnlen(text + 32, 31)));
    }
    std::memset(record, 0, sizeof record);
    return ok;
}

// ---- the messenger -----------------------------------------------------------------

namespace {
IMessengerTargets* g_targets = nullptr;
}

namespace {
bool g_messengerFound = false;
platform::DoorIdentity g_messengerDoor;
int g_messengerHandle = 0; // its address is the handle FindMessengerWindow gives
} // namespace

std::filesystem::path MessengerDoorPath() { return platform::RuntimeFolder() / "messenger"; }
std::filesystem::path CopyDataDoorPath() { return platform::RuntimeFolder() / "qvld-copydata"; }

// The last probe's result is reused while the same door is still at the path; a replaced door, or
// none found so far, causes a new probe. The returned pointer only means "found" and must not be
// used as a real window.
void* FindMessengerWindow()
{
    const std::filesystem::path path = MessengerDoorPath();
    if (!g_messengerFound || !platform::IsSameDoor(path, g_messengerDoor))
        g_messengerFound = platform::ProbeDoor(path, g_messengerDoor);
    return g_messengerFound ? &g_messengerHandle : nullptr;
}

LONG NotifyMessenger(WPARAM wParam, DWORD code)
{
    if (!FindMessengerWindow()) return 0;
    BYTE datagram[12];
    // Widening wParam to 64 bits fixes the layout whatever the width of WPARAM: bytes 0 to 3 are
    // the code and 4 to 11 the parameter, 12 in all.
    const ULONGLONG w = wParam;
    std::memcpy(datagram, &code, 4);
    std::memcpy(datagram + 4, &w, 8);
    // A failed send forgets the door, so the next call probes again. The caller is not told, as
    // the result is 0 either way.
    if (!platform::SendToDoor(MessengerDoorPath(), datagram, sizeof datagram)) g_messengerFound = false;
    return 0;
}

bool StartMessenger() { return false; }

IMessengerTargets& MessengerTargets()
{
    return platform::InstalledSeam(g_targets, "the messenger's targets (SetMessengerTargets)");
}
void SetMessengerTargets(IMessengerTargets* targets) { g_targets = targets; }

LONG HandleMessengerCopyData(WPARAM, const COPYDATASTRUCT* record)
{
    if (!record) {
        platform::Trace("이상하다...copydata에 NULL이 오다니...\n");
        return 0;
    }
    const ULONGLONG code = record->dwData;
    // The range is checked on the full 64-bit value before the casts below, so a large number
    // cannot be cut down to a valid code. It also comes before the targets are fetched, so a
    // foreign code does not need them.
    if (code < 101 || code > 109) return 0;
    IMessengerTargets& targets = MessengerTargets();
    platform::Trace("qvld: the messenger's code %u\n", static_cast<unsigned>(code));
    switch (code) {
    case 101:
        if (targets.HasLocalCharacter()) targets.LocalCharacterHoldsFishingRod();
        break;
    case 102:
        // The standing action is skipped while the character holds the rod.
        if (targets.HasLocalCharacter() && !targets.LocalCharacterHoldsFishingRod())
            targets.LocalCharacterChangeAction(kStandAction, 0);
        break;
    case 103:
    case 104:
    case 105:
    case 106:
        if (targets.HasMainWindow()) targets.MainWindowMessengerNotify(static_cast<DWORD>(code), record->lpData);
        break;
    case 107:
    case 108:
        // Unlike 103 to 106, these two codes pass no data on, even if the record carries some.
        if (targets.HasMainWindow()) targets.MainWindowMessengerNotify(static_cast<DWORD>(code), nullptr);
        break;
    case 109:
        if (targets.HasMainWindow()) {
            targets.MainWindowRefreshHookA();
            targets.MainWindowRefreshHookB();
            targets.MainWindowRefreshHookC();
        }
        break;
    }
    // Every code from 101 to 109 counts as handled, even when the character or window it needs is
    // absent.
    return 1;
}
