// The shared record of one board page and the messages a later start sends to the
// page's running panel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "sorvikweb/PanelOptions.h"

namespace sorvikweb {

// Byte layout of the record (little-endian 32-bit fields).
inline constexpr std::size_t kRecordSize = 212;
inline constexpr std::size_t kRecordHandleOffset = 0;
inline constexpr std::size_t kRecordOpenCountOffset = 4;
inline constexpr std::size_t kRecordAlertOffset = 8;
inline constexpr std::size_t kRecordTextOffset = 12;
inline constexpr std::size_t kRecordTextSize = 200;
static_assert(kRecordTextOffset + kRecordTextSize == kRecordSize);

inline constexpr std::int32_t kHandleNone = 0;
inline constexpr std::int32_t kHandleStarting = -1;

// A view of the mapped record; every access goes through the byte layout.
class PageRecordView {
public:
    explicit PageRecordView(unsigned char* bytes) : m_bytes(bytes) {}
    std::int32_t Handle() const { return Get(kRecordHandleOffset); }
    void SetHandle(std::int32_t v) { Put(kRecordHandleOffset, v); }
    std::int32_t OpenCount() const { return Get(kRecordOpenCountOffset); }
    void SetOpenCount(std::int32_t v) { Put(kRecordOpenCountOffset, v); }
    std::int32_t Alert() const { return Get(kRecordAlertOffset); }
    void SetAlert(std::int32_t v) { Put(kRecordAlertOffset, v); }
    // The text, read up to its terminator but never past its 200 bytes.
    std::string Text() const;
    void Clear();

private:
    std::int32_t Get(std::size_t offset) const;
    void Put(std::size_t offset, std::int32_t value);
    unsigned char* m_bytes = nullptr;
};

// Messages to a running panel.
inline constexpr std::int32_t WM_APP_SWITCH = 32769;   // WM_APP+1: reload the skin of page lParam
inline constexpr std::int32_t WM_APP_CLOSE = 32770;    // WM_APP+2: close when page lParam is ours
inline constexpr std::int32_t WM_APP_SAME = 32771;     // WM_APP+3: restore and reload
inline constexpr std::int32_t WM_APP_MINIMISE = 32772; // WM_APP+4: minimise

struct PanelMessage {
    std::int32_t message = 0;
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
};
inline constexpr std::size_t kMessageSize = 12;

std::array<unsigned char, kMessageSize> EncodeMessage(const PanelMessage& m);
// Only exactly 12 bytes with a known message and a page 0..3 pass.
std::optional<PanelMessage> DecodeMessage(const unsigned char* bytes, std::size_t size);

// What a start does once it has looked at its page's record.
struct StartDecision {
    enum Kind { RunPanel, EndQuietly, Post } kind = EndQuietly;
    PanelMessage message; // for Post
};

// handle: the record's window-handle field; panelAlive: a running panel holds the
// page's lock. A record whose holder is gone (a crashed panel) counts as new.
StartDecision DecideStart(const PanelOptions& options, std::int32_t handle, bool panelAlive);

} // namespace sorvikweb
