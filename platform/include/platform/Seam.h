// The process-wide seams a program installs at start-up (its hosts, scenes and
// services). A seam asked for before anything was installed is a wiring fault of
// the program, not a state to carry on from: it stops the process with a message
// naming the seam, so that the fault is found where it is made and not later as a
// dialog that silently did nothing.
#pragma once

#include <functional>

namespace platform {

// Writes "<program>: <seam> was used before it was installed" and aborts.
[[noreturn]] void StopOnMissingSeam(const char* seam);

// The installed object, or the stop above when there is none.
template <class T>
T& InstalledSeam(T* installed, const char* seam)
{
    if (!installed) StopOnMissingSeam(seam);
    return *installed;
}

// The same for a seam that is a function object.
template <class Signature>
const std::function<Signature>& InstalledSeam(const std::function<Signature>& installed, const char* seam)
{
    if (!installed) StopOnMissingSeam(seam);
    return installed;
}

} // namespace platform
