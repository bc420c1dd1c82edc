// Reporting trouble: the message box of failed remote calls and game-data faults,
// the exception game-data code throws, and the pointer's visibility.
#pragma once

#include "platform/Exception.h"
#include "platform/Types.h"

// Formats (cut to 256 bytes with the line break), appends "\r\n" and shows the text
// captioned "Message..." with an OK button. Returns the box's answer.
int ShowErrorBox(const char* format, ...) RHM_PRINTF(1, 2);

class CYException : public CException {
public:
    CYException() = default;
    // The text cut to 99 characters.
    explicit CYException(const char* text);
    const char* what() const noexcept override { return m_message; }
    // Copies at most maxChars characters; the copy ends in a NUL only when the
    // message is shorter. Returns 1.
    int GetErrorMessage(char* buffer, unsigned maxChars, unsigned* helpContext = nullptr) const override;

private:
    char m_message[100] = "<<UNDEFINED>>";
};

// Formats into 1280 bytes and throws a CYException with the text.
[[noreturn]] void ThrowYException(const char* format, ...) RHM_PRINTF(1, 2);

// Shows or hides the pointer whatever its display counter; returns the counter.
int SetCursorVisible(bool show);
