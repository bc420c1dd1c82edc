// How long the client waits for the server to answer one call. The engine waits
// without limit by default; a server that never answers would then freeze the client
// for good, so the client sets a finite wait from the installation's settings.
#pragma once

#include "platform/Types.h"

class CRegistry;

// The installation setting (DWORD, milliseconds) under the program's key. Absent or
// 0: the default; 0xFFFFFFFF waits without limit as the engine's own default does.
inline constexpr const char* kReplyTimeOutSetting = "ReplyTimeOut";
inline constexpr DWORD kDefaultReplyTimeOutMs = 60000;

// The wait the setting asks for.
DWORD ReplyTimeOutFrom(bool present, DWORD value);
// Reads the setting from the open key and sets the engine's reply wait.
void ApplyReplyTimeOut(CRegistry& key);
