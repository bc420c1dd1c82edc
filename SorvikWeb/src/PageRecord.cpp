/*
 * Fixes the byte form of the shared page record and of the messages between panels, and decides
 * what a new start does. Numbers are stored low byte first, whatever the host's own order.
 * DecodeMessage reverses EncodeMessage and also checks the content, while DecideStart works on its
 * arguments alone and leaves all effects to its caller.
 */
#include "sorvikweb/PageRecord.h"

#include <cstring>

namespace sorvikweb {

std::int32_t PageRecordView::Get(std::size_t offset) const
{
    const unsigned char* p = m_bytes + offset;
    // Each byte is widened to unsigned before shifting, so a high top byte never shifts into a
    // sign bit: FE FF FF FF gives -2.
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                     std::uint32_t(p[3]) << 24);
}

void PageRecordView::Put(std::size_t offset, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) m_bytes[offset + i] = static_cast<unsigned char>(v >> (8 * i));
}

std::string PageRecordView::Text() const
{
    const char* text = reinterpret_cast<const char*>(m_bytes + kRecordTextOffset);
    // Bounded by the field size, so text that fills the whole field needs no terminator.
    return std::string(text, ::strnlen(text, kRecordTextSize));
}

void PageRecordView::Clear() { std::memset(m_bytes, 0, kRecordSize); }

std::array<unsigned char, kMessageSize> EncodeMessage(const PanelMessage& m)
{
    std::array<unsigned char, kMessageSize> out{};
    const std::int32_t fields[3] = {m.message, m.wParam, m.lParam};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 4; ++i)
            out[f * 4 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(fields[f]) >> (8 * i));
    return out;
}

std::optional<PanelMessage> DecodeMessage(const unsigned char* bytes, std::size_t size)
{
    if (!bytes || size != kMessageSize) return std::nullopt;
    std::int32_t fields[3];
    for (int f = 0; f < 3; ++f) {
        const unsigned char* p = bytes + f * 4;
        fields[f] = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                              std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    }
    const PanelMessage m{fields[0], fields[1], fields[2]};
    // A range check, so it relies on the message numbers lying together with WM_APP_SWITCH lowest
    // and WM_APP_MINIMISE highest.
    if (m.message < WM_APP_SWITCH || m.message > WM_APP_MINIMISE) return std::nullopt;
    if (m.lParam < 0 || m.lParam >= kPageCount) return std::nullopt;
    return m;
}

StartDecision DecideStart(const PanelOptions& options, std::int32_t handle, bool panelAlive)
{
    // Without a live holder the stored handle is stale and must not draw a message.
    if (!panelAlive) handle = kHandleNone;
    StartDecision d;
    // A live holder that has not named itself yet is starting: leave it be.
    if (handle == kHandleStarting || (panelAlive && handle == kHandleNone)) return d;
    if (handle != kHandleNone) {
        d.kind = StartDecision::Post;
        // Close wins over same, same over minimise, and a plain start asks for a switch. Minimise
        // carries 0 as its page, which still passes the range check in DecodeMessage.
        if (options.close) d.message = {WM_APP_CLOSE, 0, options.pageIndex};
        else if (options.same) d.message = {WM_APP_SAME, 0, options.pageIndex};
        else if (options.minimise) d.message = {WM_APP_MINIMISE, 0, 0};
        else d.message = {WM_APP_SWITCH, 0, options.pageIndex};
        return d;
    }
    if (options.close || options.minimise) return d; // nothing to close or minimise
    d.kind = StartDecision::RunPanel;
    return d;
}

} // namespace sorvikweb
