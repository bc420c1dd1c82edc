// User notices as real message boxes on the display (SDL), the texts converted from
// the installation's code page.
#pragma once

#include <string>

namespace platform::winmsg {

// Installs the message-box notice sink for the process.
void InstallNoticeBoxes(const std::string& codePage = "CP1252");

} // namespace platform::winmsg
