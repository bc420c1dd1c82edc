/*
 * Holds the shared ISocialHost pointer, null until SetSocialHost stores one.
 */
#include "social/SocialHost.h"

namespace {
ISocialHost* g_host = nullptr;
}

ISocialHost* SocialHost() { return g_host; }
void SetSocialHost(ISocialHost* host) { g_host = host; }
