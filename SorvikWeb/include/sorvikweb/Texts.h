// The panel's own notice texts and captions, as bytes of the Korean code page.
#pragma once

namespace sorvikweb::text {

inline constexpr const char* kCaptionError = "\xbf\xa1\xb7\xaf";   // error
inline constexpr const char* kCaptionWarning = "\xb0\xe6\xb0\xed"; // warning
inline constexpr const char* kCaptionPlainError = "error";
inline constexpr const char* kReadFailed = "\xc8\xad\xc0\xcf \xc0\xd0\xb1\xe2\xbf\xa1 \xbd\xc7\xc6\xd0.";
inline constexpr const char* kLineTooLong = "buffer \xc3\xca\xb0\xfa %s %d";
inline constexpr const char* kAlertPlea =
    "\xbf\xc0\xbf\xc0~ \xc7\xc3\xb8\xae\xc1\xee. \xb8\xde\xbc\xbc\xc1\xf6\xb8\xa6 \xc3\xb3\xb8\xae\xc7\xd8 \xc1\xd6\xbf\xc0.";

} // namespace sorvikweb::text
