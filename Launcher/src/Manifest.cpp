/*
 * Turns a signed list of file digests into a lookup by name. Verify checks the signature over the
 * exact bytes of the list before it parses a single line, and one malformed line rejects the whole
 * list, so a caller gets either a complete manifest or none.
 */
#include "launcher/Manifest.h"

#include <cstring>

std::optional<CUpdateManifest> CUpdateManifest::Verify(std::string_view sum, std::string_view signature,
                                                       std::string_view publicKeyHex)
{
    const auto key = platform::FromHex(publicKeyHex);
    if (!key || key->size() != platform::kSignPublicKeyBytes) return std::nullopt;
    if (!platform::VerifyDetached(reinterpret_cast<const BYTE*>(sum.data()), sum.size(),
                                  reinterpret_cast<const BYTE*>(signature.data()), signature.size(),
                                  reinterpret_cast<const BYTE*>(key->data()), key->size()))
        return std::nullopt;
    CUpdateManifest manifest;
    size_t pos = 0;
    while (pos < sum.size()) {
        size_t end = sum.find('\n', pos);
        if (end == std::string_view::npos) end = sum.size();
        std::string_view line = sum.substr(pos, end - pos);
        // After a last line without a newline this lands one past the end, which ends the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const size_t hexLength = platform::kDigestBytes * 2;
        // With 32-byte digests the space sits at index 64 and the name starts at 65, so a line
        // needs at least 66 characters.
        if (line.size() < hexLength + 2 || line[hexLength] != ' ') return std::nullopt;
        for (size_t i = 0; i < hexLength; ++i)
            if (!((line[i] >= '0' && line[i] <= '9') || (line[i] >= 'a' && line[i] <= 'f'))) return std::nullopt;
        const auto digest = platform::FromHex(line.substr(0, hexLength));
        if (!digest) return std::nullopt;
        platform::Digest256 d{};
        std::memcpy(d.data(), digest->data(), d.size());
        // A name listed twice keeps its last digest.
        manifest.m_digests[std::string(line.substr(hexLength + 1))] = d;
    }
    return manifest;
}

std::optional<platform::Digest256> CUpdateManifest::Find(const std::string& name) const
{
    const auto it = m_digests.find(name);
    if (it == m_digests.end()) return std::nullopt;
    return it->second;
}
