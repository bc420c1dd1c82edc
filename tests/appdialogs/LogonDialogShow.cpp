// Opens the real log-on dialog in a window, for a person to try it (under a desktop or
// Xvfb); with "failure" or "status" the failure dialog or a status window instead.
// Every log-on succeeds unless the password is "wrong"; the outcome is printed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "app/Startup.h"
#include "app/Strings.h"
#include "dialogs/LogonDlg.h"
#include "tarvofox/ToolkitTarvofl.h"

namespace {

class LocalLink : public ILogonLink {
public:
    int Connect(const char*, LONG) override { return 0; }
    RPCRESULT Logon(LOGONRECORD& record, DWORD& result) override
    {
        result = std::strcmp(record.password, "wrong") == 0 ? 2 : 0;
        return RPC_OK;
    }
    void Disconnect() override {}
    void Sleep(DWORD) override {}
    unsigned Random() override { return 0; }
    void OpenWebPage(const char* address) override { std::printf("open page %s\n", address); }
};

} // namespace

int main(int argc, char** argv)
{
    // "failure" and "status" show the other two windows instead.
    const std::string which = argc > 1 ? argv[1] : "";
    if (which == "failure") {
        CLogonErrDlg err;
        std::printf("result %d\n", err.DoModal());
        return 0;
    }
    if (which == "status") {
        ShowStatusWhile(LoadResString(IDS_SHUTTING_DOWN), [] { std::this_thread::sleep_for(std::chrono::seconds(3)); });
        return 0;
    }
    StartupSettings.serverAddress = "127.0.0.1";
    StartupSettings.serverPort = 7001;
    LocalLink link;
    UseTarvoflForToolkit(); // as the program does before the dialog
    CLogonDlg dlg(link);
    const int result = dlg.DoModal();
    std::printf("result %d user \"%s\"\n", result, g_logonRecord.userId);
    return result == IDOK ? 0 : 1;
}
