// The result record of every step of an update: the procedure owns one for the
// whole run and each download worker one; whoever finally holds it deletes it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Types.h"

enum UpdateCode : int {
    kUpdateSuccess = 0,
    kUpdateException = 1,
    kUpdateUnexpected = 2,
    kUpdateRefused = 3,
    kUpdateCancelled = 4,
    kUpdateCannotOpen = 5,
    kUpdateCannotDownload = 6,
    kUpdateNotFound = 7,
    kUpdateInUse = 8,
    kUpdateInvalidFile = 9,
    kUpdateSystemError = 10,
    kUpdateUnpackError = 11,
};

class CUpdateResult {
public:
    CUpdateResult() = default;

    // The record's text as the user sees it (the code's own text filled in).
    std::string GetText() const;
    // The icon of its message box: MB_ICONSTOP or 0.
    UINT GetIcon() const;
    // One application message box with the text and the icon only.
    void ShowMessage() const;

    // Sets the code and the field its text names.
    void SetException(const std::string& message);
    void SetUnexpected(const char* file, int line);

    int code = kUpdateUnexpected;
    const char* sourceFile = "";
    int sourceLine = 0;
    std::string address;
    std::string message;
    DWORD systemError = 0;
    std::string file;
    std::string target;
    std::string staged;
    std::string detail;
    bool notFound = false;
    std::optional<std::string> exception; // the caught exception's own text (code 1)
    bool restart = false;
};

using UpdateResultPtr = std::unique_ptr<CUpdateResult>;
