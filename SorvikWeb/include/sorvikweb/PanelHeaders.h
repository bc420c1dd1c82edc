// The request headers the panel sends with its page, and the origin rule that keeps
// them to the page's own server.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sorvikweb/PanelOptions.h"

namespace sorvikweb {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The panel's mark on a reload of pages 0 and 3, so their board server knows the
// request comes from the panel.
inline constexpr const char* kPanelMarkName = "sorvik";
inline constexpr const char* kPanelMarkValue = "qvweb1";
static_assert(std::char_traits<char>::length(kPanelMarkValue) == 6);

// A header value without CR, LF or any other control character, so a text from
// outside (another player's name) cannot add header lines of its own.
std::string HeaderValue(const char* text);

// The first load: pages 1 and 2 send menuindex, userid and targetuserid from
// parameter texts 0 to 2; pages 0 and 3 send none.
HeaderList FirstLoadHeaders(const PanelOptions& options);
// A reload: pages 1 and 2 send userid; pages 0 and 3 the panel mark.
HeaderList ReloadHeaders(const PanelOptions& options);

// Scheme, host and port of an http or https address (lower-case, the port always
// given); empty for anything else.
std::string OriginOf(const std::string& address);
bool IsWebAddress(const std::string& address);

} // namespace sorvikweb
