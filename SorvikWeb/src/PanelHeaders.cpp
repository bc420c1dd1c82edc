/*
 * Builds the extra request headers for a page and reduces web addresses to a comparable origin.
 * Pages 1 and 2 identify the user in their headers; the other pages send nothing extra on the
 * first load and a fixed mark on reload.
 */
#include "sorvikweb/PanelHeaders.h"

#include <cctype>

#include "platform/ByteText.h"

namespace sorvikweb {

// Drops control bytes, CR and LF among them, since a line break would end the header and start
// another. Bytes from 0x80 up are kept.
std::string HeaderValue(const char* text)
{
    std::string value;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != 0x7F) value += static_cast<char>(c);
    }
    return value;
}

HeaderList FirstLoadHeaders(const PanelOptions& o)
{
    if (o.pageIndex != 1 && o.pageIndex != 2) return {};
    return {{"menuindex", HeaderValue(o.params[0])},
            {"userid", HeaderValue(o.params[1])},
            {"targetuserid", HeaderValue(o.params[2])}};
}

HeaderList ReloadHeaders(const PanelOptions& o)
{
    if (o.pageIndex == 1 || o.pageIndex == 2) return {{"userid", HeaderValue(o.params[1])}};
    return {{kPanelMarkName, kPanelMarkValue}};
}

// Gives scheme, host and port in lower case, with port 80 or 443 filled in when none is written.
// An empty result means the address is not usable as http or https.
std::string OriginOf(const std::string& address)
{
    const std::string lower = platform::AsciiLowered(address);
    std::string scheme, port;
    std::size_t rest = 0;
    if (lower.rfind("http://", 0) == 0) {
        scheme = "http";
        port = "80";
        rest = 7;
    } else if (lower.rfind("https://", 0) == 0) {
        scheme = "https";
        port = "443";
        rest = 8;
    } else {
        return {};
    }
    const std::size_t end = lower.find_first_of("/?#", rest);
    std::string authority = lower.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
    // Cuts any user information, up to the last at sign, so only host and port remain.
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // A colon inside square brackets belongs to an IPv6 host; only one after the closing bracket
    // introduces a port.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        if (colon + 1 < authority.size()) port = authority.substr(colon + 1);
    }
    if (host.empty()) return {};
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    return scheme + "://" + host + ":" + port;
}

bool IsWebAddress(const std::string& address) { return !OriginOf(address).empty(); }

} // namespace sorvikweb
