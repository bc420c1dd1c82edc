// The log-on procedure of the log-on dialog: pick a reachable server from up to
// three, make the log-on call and turn every result code of the server into what the
// user sees. Only result 0 ends the dialog with OK; a refused log-on leaves it open
// for another try with the connection closed.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"
#include "radedoziraze/RPCRuntime.h"
#include "rpc/Records.h"

// What the procedure needs of the client core and the platform; the client core
// provides the real one, tests a scripted fake.
class ILogonLink {
public:
    virtual ~ILogonLink() = default;
    // 0 when the connection stands.
    virtual int Connect(const char* address, LONG port) = 0;
    virtual RPCRESULT Logon(LOGONRECORD& record, DWORD& result) = 0;
    virtual void Disconnect() = 0;
    virtual void Sleep(DWORD ms) = 0;
    virtual unsigned Random() = 0;
    virtual void OpenWebPage(const char* address) = 0;
};

enum class LogonOutcome {
    loggedOn,  // end the dialog with OK
    cancelled, // end the dialog with Cancel (no server, transport failure)
    refused,   // stay open for another try
    ignored,   // an attempt with the same password is running
};

class CLogonProcedure {
public:
    explicit CLogonProcedure(ILogonLink& link) : m_link(link) {}

    // One press of the log-on button (or Enter). On success the returned record is
    // in `record`, and the id and password are stored in the start-up settings.
    LogonOutcome DoLogon(const CString& userId, const CString& password, LOGONRECORD& record);
    bool AttemptInProgress() const { return m_attemptInProgress; }
    bool LampBusy() const { return m_busy; }

    // The log-on failure dialog's answer: true to open the registration page.
    bool (*askRegister)() = nullptr;

private:
    LogonOutcome Refuse(int message, bool resourceString);
    LogonOutcome Act(RPCRESULT transport, DWORD result, const LOGONRECORD& reply, LOGONRECORD& record);

    ILogonLink& m_link;
    CString m_previousPassword;
    bool m_attemptInProgress = false;
    bool m_busy = false;
    LONG m_lampPeriod = 1;
};

// The record the server returned to the log-on, kept for the whole run.
extern LOGONRECORD g_logonRecord;

inline constexpr const char* kRealNameCheckPage = "/register/index.php?Act=view";

// A page of the service's web site: the site is the game server's host, reached over
// http. path starts with '/'.
CString ServiceWebPage(const char* path);
