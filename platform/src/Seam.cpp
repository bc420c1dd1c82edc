/*
 * Ends the process with a message on stderr when a seam is used before it was installed.
 */
#include "platform/Seam.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

void StopOnMissingSeam(const char* seam)
{
    std::fprintf(stderr, "%s: %s was used before it was installed\n", program_invocation_short_name,
                 seam ? seam : "a seam");
    std::fflush(stderr);
    std::abort();
}

} // namespace platform
