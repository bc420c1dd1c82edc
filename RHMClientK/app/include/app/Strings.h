// The two sources of the texts the client shows: the installation's language strings
// ("Interface\strings.lst", read once at start-up and asked for by number) and the
// program's own short resource table of start-up, log-on and connection messages.
#pragma once

#include "platform/CString.h"

// Reads "Interface\strings.lst" into the table; a missing file shows
// "There is no language-dependent file !!" and leaves the table empty.
void LoadLanguageStrings();
// The text of entry index, or "" for an empty entry or an index outside the table.
const char* GetUiString(int index);
// Filling an entry with values: app/UiFormat.h (FormatUiString); never printf.
int GetUiStringCount();

// Resource string ids.
enum ResourceString : int {
    IDS_REGISTER_PAGE = 13,
    IDS_LANGUAGE_NAME = 14,
    IDS_NOT_INSTALLED = 22,
    IDS_ABOUT = 101,
    IDS_SEND_ERROR = 102,
    IDS_RECEIVE_ERROR = 103,
    IDS_FONT_FACE = 104,
    IDS_WRONG_VERSION = 105,
    IDS_CONNECT_FAILED = 106,
    IDS_UNKNOWN_ERROR = 107,
    IDS_NO_RESPONSE_AFTER_CONNECT = 108,
    IDS_LOGON_TIMEOUT = 109,
    IDS_WRONG_ACCOUNT = 110,
    IDS_SECOND_INSTANCE = 111,
    IDS_CONNECTING = 112,
    IDS_TRYING_LOGON = 113,
    IDS_WARPING = 114,
    IDS_DISCONNECTED = 115,
    IDS_RUN_THROUGH_LAUNCHER = 116,
    IDS_SHUTTING_DOWN = 117,
    IDS_ACCOUNT_IN_USE = 118,
    IDS_NOT_AUTHENTICATED = 119,
    IDS_NO_ACCOUNT = 120,
    IDS_NO_RECORD = 121,
    IDS_NO_WEB_LOGON = 122,
    IDS_LOADING_STOPPED = 123,
    IDS_NOT_DIRECTLY = 124,
    IDS_SAME_ID_EXPELLED = 125,
    IDS_WINDOW_CLASS = 126,
    IDS_REGISTRY_KEY = 127,
    IDS_NAME_NOT_CONFIRMED = 128,
};

// The resource tables: 1033 English, 1041 Japanese, 1042 Korean. The table in use
// follows the user's locale (LANG, LC_ALL, LC_MESSAGES) unless a program sets it.
enum : int { kLangEnglish = 1033, kLangJapanese = 1041, kLangKorean = 1042 };
void SetResourceLanguage(int language);
int GetResourceLanguage();
// The code page of the table in use, in which the installation's texts are written:
// 949 Korean, 932 Japanese, else 1252.
unsigned ResourceCodePage();
// The currency sign a price ends in, in the code page in use: the Korean and Japanese
// fonts draw their won and yen signs at the backslash; the Western code page has its
// own currency sign, 0xA4.
const char* CurrencySign();
// The text of a resource string in the table in use; "" for an id it lacks.
CString LoadResString(int id);

// The client's own words around a wait for the server (the string tables have none
// for them): what a status window says while a call of a dialog waits, and what is
// shown when a call had no answer within the reply wait.
inline constexpr const char* kWaitingForServerText = "Waiting for the server's answer... Press Esc to quit.";
inline constexpr const char* kServerDoesNotAnswerText = "The server does not answer.";
