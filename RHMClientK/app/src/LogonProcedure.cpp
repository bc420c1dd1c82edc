/*
 * Logs a user on: finds a server that connects, sends the name and password, and turns the answer
 * into an outcome. DoLogon connects and makes the first request, Act repeats a busy answer and
 * maps the final result, and Refuse does the clean-up shared by several refusals. The caller's
 * record is written only on success, and the link then stays connected. m_attemptInProgress is
 * raised for the length of an attempt and lowered on each way out of it.
 */
#include "app/LogonProcedure.h"

#include <vector>

#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/Notice.h"
#include "platform/QuitSignals.h"

LOGONRECORD g_logonRecord;

// A null path means the root page; any other must bring its own leading slash.
CString ServiceWebPage(const char* path) { return "http://" + StartupSettings.serverAddress + (path ? path : "/"); }

namespace {
constexpr int kRetriesOfResult8 = 3;
constexpr int kLanguageStringAccountBlocked = 949;
} // namespace

LogonOutcome CLogonProcedure::Refuse(int message, bool resourceString)
{
    // The state is reset and the link dropped before the message box, which blocks until the user
    // closes it.
    m_busy = false;
    m_link.Disconnect();
    m_attemptInProgress = false;
    const CString text = resourceString ? LoadResString(message) : CString(GetUiString(message));
    MessageBoxA(nullptr, text, "", MB_OK);
    return LogonOutcome::refused;
}

LogonOutcome CLogonProcedure::DoLogon(const CString& userId, const CString& password, LOGONRECORD& record)
{
    m_busy = true;
    m_lampPeriod = 50;
    // A changed password lifts the guard, so the new attempt goes ahead; the same password during
    // an attempt is ignored below.
    if (password != m_previousPassword) m_attemptInProgress = false;
    m_previousPassword = password;
    m_link.Sleep(500);
    if (m_attemptInProgress) return LogonOutcome::ignored;
    m_attemptInProgress = true;

    std::vector<CString> servers;
    for (const CString* s :
         {&StartupSettings.serverAddress, &StartupSettings.serverAddressA, &StartupSettings.serverAddressB})
        if (s->GetLength() >= 2) servers.push_back(*s);

    bool connected = false;
    if (!servers.empty()) {
        // Starts at a random server and wraps round, so each is tried at most once: with three
        // servers and a random 5 the order is 2, 0, 1. The check for an empty list also prevents a
        // modulo by zero.
        const size_t start = m_link.Random() % servers.size();
        // A user who ended a connect's wait is quitting: no other server is tried.
        for (size_t k = 0; k < servers.size() && !connected && !platform::QuitRequested(); ++k) {
            const CString& server = servers[(start + k) % servers.size()];
            connected = m_link.Connect(server, StartupSettings.serverPort) == 0;
            m_link.Sleep(500);
        }
    }
    if (!connected) {
        MessageBoxA(nullptr, LoadResString(IDS_CONNECT_FAILED), "", MB_OK);
        m_attemptInProgress = false;
        return LogonOutcome::cancelled;
    }

    m_lampPeriod = 10;
    // Stored before the answer is known, so they remain after a refusal too.
    StartupSettings.logonId = userId;
    StartupSettings.logonPassword = password;
    LOGONRECORD request{};
    SetLogonText(request.userId, userId);
    SetLogonText(request.password, password);
    LOGONRECORD reply = request;
    DWORD result = 0;
    const RPCRESULT transport = m_link.Logon(reply, result);
    return Act(transport, result, reply, record);
}

LogonOutcome CLogonProcedure::Act(RPCRESULT transport, DWORD result, const LOGONRECORD& replyIn, LOGONRECORD& record)
{
    LOGONRECORD reply = replyIn;
    // Result 8 (the server is busy) is asked again up to three more times.
    const bool retried = transport == RPC_OK && result == 8;
    // Each retry sends a fresh copy of the first answer's record, so nothing an earlier retry
    // wrote is carried along. Results 8, 8, 0 mean two retries and a logon; 8 four times leaves
    // the loop and is refused below.
    for (int retry = 0; transport == RPC_OK && result == 8 && retry < kRetriesOfResult8; ++retry) {
        LOGONRECORD again = replyIn;
        transport = m_link.Logon(again, result);
        reply = again;
    }
    // A retry is answered with success or another "busy" only: anything else is not
    // read through the result table (it would ask to register, or blame the password).
    if (retried && transport == RPC_OK && result != 0) return Refuse(IDS_CONNECT_FAILED, true);
    if (transport != RPC_OK) {
        m_busy = false;
        MessageBoxA(nullptr, LoadResString(IDS_LOGON_TIMEOUT), "", MB_OK);
        m_link.Disconnect();
        m_attemptInProgress = false;
        return LogonOutcome::cancelled;
    }
    switch (result) {
    case 0:
        record = reply;
        m_attemptInProgress = false;
        return LogonOutcome::loggedOn;
    case 1:
        m_busy = false;
        m_link.Disconnect();
        m_attemptInProgress = false;
        // With no askRegister set, the answer counts as no and no page opens.
        if (askRegister && askRegister()) m_link.OpenWebPage(ServiceWebPage(LoadResString(IDS_REGISTER_PAGE)));
        return LogonOutcome::refused;
    case 2:
        m_busy = false;
        m_link.Disconnect();
        m_attemptInProgress = false;
        MessageBoxA(nullptr, "Your password is incorrect", "", MB_OK);
        return LogonOutcome::refused;
    case 3: return Refuse(IDS_NOT_AUTHENTICATED, true);
    case 4: {
        m_busy = false;
        m_link.Disconnect();
        m_attemptInProgress = false;
        if (MessageBoxA(nullptr, LoadResString(IDS_NAME_NOT_CONFIRMED), "", MB_OKCANCEL) == IDOK)
            m_link.OpenWebPage(ServiceWebPage(kRealNameCheckPage));
        return LogonOutcome::refused;
    }
    case 5: return Refuse(kLanguageStringAccountBlocked, false);
    case 6: return Refuse(IDS_ACCOUNT_IN_USE, true);
    case 11: return Refuse(IDS_SAME_ID_EXPELLED, true);
    default: return Refuse(IDS_CONNECT_FAILED, true); // 8 after the retries, and every unlisted result
    }
}
