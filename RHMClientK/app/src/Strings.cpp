/*
 * Supplies the program's texts from two sources: a numbered table read from a file, and a built-in
 * table of resource texts with a column per language. LoadLanguageStrings fills the first, and
 * GetUiString and the formatting functions read it by index. The resource side rests on one
 * language value, set by the caller or taken from the locale on first use, which also decides the
 * code page and the currency sign.
 */
#include "app/Strings.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/UiFormat.h"
#include "app/YStream.h"
#include "platform/Notice.h"

namespace {

// GetUiString hands out pointers into these strings, so LoadLanguageStrings makes all earlier
// pointers invalid.
std::vector<std::string> g_strings;

struct ResourceText {
    int id;
    // May be null too: such a row has no text in English, and LoadResString then gives an empty
    // string.
    const char* english;
    const char* japanese; // nullptr: the English text
    const char* korean;
};

// Only the rows whose text differs by table carry the other languages; the tables'
// translated wording is not part of this build, so the rest reads in English.
constexpr ResourceText kResources[] = {
    // The page's path on the service's web site (ServiceWebPage adds the site).
    {IDS_REGISTER_PAGE, "/register/index.php", "/", nullptr},
    {IDS_LANGUAGE_NAME, "English", "Japanese", "Korean"},
    {IDS_NOT_INSTALLED, "QV is not properly installed. Please re-install.", nullptr, nullptr},
    {IDS_ABOUT, "&About QV", nullptr, nullptr},
    {IDS_SEND_ERROR, "Error occurred while sending data", nullptr, nullptr},
    {IDS_RECEIVE_ERROR, "Error occurred while receiving data", nullptr, nullptr},
    {IDS_FONT_FACE, "Microsoft Sans Serif", " ", "Gulim"},
    {IDS_WRONG_VERSION, "Incorrect Version. Download the latest version of wnd program.", nullptr, nullptr},
    {IDS_CONNECT_FAILED,
     "Connection failed. Make sure the server address is correct and Internet connection works well.", nullptr,
     nullptr},
    {IDS_UNKNOWN_ERROR, "FATAL. Unknown error", nullptr, nullptr},
    {IDS_NO_RESPONSE_AFTER_CONNECT,
     "No response from server although connection established. The server is maybe shut down for maintenance so please be patient to try later.",
     nullptr, nullptr},
    {IDS_LOGON_TIMEOUT, "No response from server which processing logon", nullptr, nullptr},
    {IDS_WRONG_ACCOUNT, "Incorrect Account. Please press REGISTER button if you don't have an account yet.", nullptr,
     nullptr},
    {IDS_SECOND_INSTANCE,
     "You cannot launch more than one instances of this program at once. You may want to close this program which is still running. "
     "There may be an instance which is invisible due to abnormal termination, so press CTRL-ALT-DEL to browse running programs "
     "list and manually terminate 'qvld' executable.",
     nullptr, nullptr},
    {IDS_CONNECTING, "Connecting..", nullptr, nullptr},
    {IDS_TRYING_LOGON, "Trying logon..", nullptr, nullptr},
    {IDS_WARPING, "Warping into world..", nullptr, nullptr},
    {IDS_DISCONNECTED, "Disconnected.", nullptr, nullptr},
    {IDS_RUN_THROUGH_LAUNCHER, "This application cannot be run alone. Run QV.", nullptr, nullptr},
    {IDS_SHUTTING_DOWN, "Please wait until this application is shutting down.", nullptr, nullptr},
    {IDS_ACCOUNT_IN_USE, "The account is in use already.", nullptr, nullptr},
    {IDS_NOT_AUTHENTICATED, nullptr, "The user is not yet authenticated or is suspended.",
     "The user is not yet authenticated or is suspended."},
    {IDS_NO_ACCOUNT, "No user account exist.", nullptr, nullptr},
    {IDS_NO_RECORD, nullptr, "No matching VARU record exists.", "No matching VARU record exists."},
    {IDS_NO_WEB_LOGON, nullptr, "Please log on through the web page first.",
     "Please log on through the web page first."},
    {IDS_LOADING_STOPPED, nullptr, "Loading is being stopped.", "Loading is being stopped."},
    {IDS_NOT_DIRECTLY, "You can't launch qvld.exe directly.", nullptr, nullptr},
    {IDS_SAME_ID_EXPELLED, "The same ID is already used and it is expelled. Please try again.", nullptr, nullptr},
    {IDS_WINDOW_CLASS, "ZI Didir", nullptr, nullptr},
    {IDS_REGISTRY_KEY, "SOFTWARE\\Brimvale\\VIDaziv_A", "SOFTWARE\\Brimvale\\ZI Didir",
     "SOFTWARE\\Brimvale\\VEDirud_E"},
    {IDS_NAME_NOT_CONFIRMED, nullptr, nullptr,
     "Your identity by legal name has not been confirmed yet. Please confirm it on the web page."},
};

// The first variable that is set and not empty decides alone. With LC_ALL=C and LANG=ko_KR the
// result is English, because LANG is never reached. Only the first two letters count, so
// "ja_JP.UTF-8" is Japanese.
int LanguageFromLocale()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        if (std::strncmp(value, "ja", 2) == 0) return kLangJapanese;
        if (std::strncmp(value, "ko", 2) == 0) return kLangKorean;
        return kLangEnglish;
    }
    return kLangEnglish;
}

// 0 means no language has been chosen yet, and GetResourceLanguage then asks the locale.
int g_language = 0;

} // namespace

void LoadLanguageStrings()
{
    // The old table goes before the file is opened, so after a failed open the table is empty and
    // every lookup gives "".
    g_strings.clear();
    CYStream stream;
    if (!stream.Open("Interface\\strings.lst", false)) {
        MessageBoxA(nullptr, "There is no language-dependent file !!", "", MB_OK);
        return;
    }
    // The count is taken as signed 16 bits, so a stored FFFF becomes -1 and no strings are read.
    const SHORT count = static_cast<SHORT>(stream.ReadShort());
    for (int i = 0; i < count; ++i) {
        const char* text = stream.ReadString();
        // A file shorter than its count ends the table where its data ends.
        if (stream.IsOverrun()) break;
        g_strings.emplace_back(text);
    }
    stream.Close();
}

// Never returns null: an index outside the table gives an empty string. The pointer belongs to the
// table, so copy the text if it must outlive a reload.
const char* GetUiString(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_strings.size()) return "";
    return g_strings[static_cast<size_t>(index)].c_str();
}

int GetUiStringCount() { return static_cast<int>(g_strings.size()); }

// Takes effect from the next lookup. Passing 0 makes the next GetResourceLanguage read the locale
// again.
void SetResourceLanguage(int language) { g_language = language; }

int GetResourceLanguage()
{
    // The locale's answer is stored, so changing the environment later has no effect.
    if (g_language == 0) g_language = LanguageFromLocale();
    return g_language;
}

unsigned ResourceCodePage()
{
    switch (GetResourceLanguage()) {
    // 932 is the Windows code page for Japanese, 949 the one for Korean and 1252 the Western
    // European one.
    case kLangJapanese: return 932;
    case kLangKorean: return 949;
    default: return 1252;
    }
}

// A4 is the general currency sign in code page 1252. The other two use the backslash byte, which
// Japanese fonts commonly draw as the yen sign and Korean ones as the won sign.
const char* CurrencySign() { return ResourceCodePage() == 1252 ? "\xA4" : "\\"; }

CString LoadResString(int id)
{
    const int language = GetResourceLanguage();
    for (const ResourceText& row : kResources) {
        if (row.id != id) continue;
        // English is the starting point, and another language replaces it only where its column is
        // filled. IDS_REGISTER_PAGE has no Korean text, so Korean gets "/register/index.php",
        // while Japanese gets "/".
        const char* text = row.english;
        if (language == kLangJapanese && row.japanese) text = row.japanese;
        if (language == kLangKorean && row.korean) text = row.korean;
        return CString(text ? text : "");
    }
    // An unknown id gives the same empty string as a row without text, so a caller cannot tell the
    // two apart.
    return CString();
}

std::string FormatUiString(int index, std::initializer_list<UiArg> args, size_t limit)
{
    // An index outside the table reaches the formatter as an empty template, not as null.
    return FormatUiText(GetUiString(index), args, limit);
}

std::string FormatUiStringOrValues(int index, std::initializer_list<UiArg> args, size_t limit)
{
    return FormatUiTextOrValues(GetUiString(index), args, limit);
}
