// The settings store behind the registry calls. HKEY_LOCAL_MACHINE is the
// installation's settings file ("settings.reg" in the installation folder, or the
// file $RHM_MACHINE_SETTINGS names); HKEY_CURRENT_USER is "user.reg" in the user's
// config folder (mode 0600). Keys created volatile live in the runtime folder and so
// last only for the login session. The files are text, one key per [section]:
//
//   [SOFTWARE\Company\Product]
//   "ServerAddr2"=sz:127.0.0.1
//   "ServerPort2"=dword:00001f90
//   "Blob"=hex:01,02,ff
//
// Key and value names compare without regard to ASCII case. A write re-reads the
// file under a lock and replaces it atomically, so two programs can share it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Types.h"

struct RegKeyHandle;
using HKEY = RegKeyHandle*;

extern HKEY const HKEY_LOCAL_MACHINE;
extern HKEY const HKEY_CURRENT_USER;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_OPTION_VOLATILE = 1;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_CANTWRITE = 1013;

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, DWORD access, HKEY* result);
LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD reserved, char* keyClass, DWORD options, DWORD access,
                     void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// data may be null to ask for the type and size only; a buffer too small gives
// ERROR_MORE_DATA with the size needed.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, const char* name);
LONG RegDeleteKeyA(HKEY root, const char* subKey);

namespace platform {
// Tests (and tools) name the files behind the two roots; empty paths restore the
// defaults. The volatile files follow the runtime folder.
void SetRegistryFiles(const std::filesystem::path& machine, const std::filesystem::path& user);
// The file behind HKEY_LOCAL_MACHINE.
std::filesystem::path MachineSettingsFile();
// Reads settings text as the store reads its files and gives it back as the store
// writes them (what survives of a hand-edited file).
std::string NormaliseSettingsText(const std::string& text);
} // namespace platform
