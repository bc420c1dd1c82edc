// The signed list of what the update server offers: "update.sum" holds one line per
// cabinet on the server (the update lists' cabinets too), the lower-case hex
// BLAKE2b-256 of the cabinet's bytes, a space and its name; "update.sum.sig" is the
// Ed25519 signature of the whole of "update.sum" by the key whose public half the
// installation keeps as "UpdateKey2" (64 hex digits).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Signature.h"

class CUpdateManifest {
public:
    // The manifest when the signature is good and every line is well formed.
    static std::optional<CUpdateManifest> Verify(std::string_view sum, std::string_view signature,
                                                 std::string_view publicKeyHex);
    // The digest listed for a name (exact bytes); nothing when it is not listed.
    std::optional<platform::Digest256> Find(const std::string& name) const;
    size_t Size() const { return m_digests.size(); }

private:
    std::map<std::string, platform::Digest256> m_digests;
};
