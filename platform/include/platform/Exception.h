// The root of every exception the system throws. Exceptions are thrown by value and
// caught by const reference; GetErrorMessage keeps the framework's calling form.
#pragma once

#include <exception>

class CException : public std::exception {
public:
    // Copies at most max - 1 bytes of the message and a terminating NUL; returns 1.
    virtual int GetErrorMessage(char* buffer, unsigned max, unsigned* helpContext = nullptr) const;
    const char* what() const noexcept override = 0;
};
