// The update server's folder for the sample installation, written from the update
// protocol's formats: the lists "list.pa_" and "_ad.pa_" (cabinets of "list.pat"
// and "_ad.pat" in the archive layout), one cabinet per listed name, the signed
// manifest "update.sum" and "update.sum.sig"; and on the installation's side
// "ver.pat", the old copies, and the settings "HTTPAddr2" and "UpdateKey2".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

// A SYSTEMTIME's eight 16-bit fields: year, month, day of week, day, hour, minute,
// second, milliseconds.
using ListTime = std::array<uint16_t, 8>;

struct ListEntry {
    std::string name;
    uint32_t length = 0;
    ListTime time{};
    uint32_t compressed = 0;
};

// The archive layout's string: a 1-byte length below 255, else 255 and a 16-bit
// length below 0xFFFE, else 255, 0xFFFF and a 32-bit length; then the bytes.
void PutArchiveString(std::vector<uint8_t>& out, const std::string& text);
std::vector<uint8_t> WriteUpdateList(uint32_t version, const std::string& message,
                                     const std::vector<ListEntry>& entries);

// Signing keys of a sample update server (made fresh each time).
struct UpdateSigner {
    UpdateSigner();
    std::string PublicKeyHex() const;
    // "update.sum" lines for the named cabinets and the signature over them.
    std::string Manifest(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& cabinets) const;
    std::vector<uint8_t> Sign(const std::string& manifest) const;

    std::array<uint8_t, 32> publicKey{};
    std::array<uint8_t, 64> secretKey{};
};

struct UpdateServerOptions {
    std::filesystem::path installation; // a written sample installation
    std::filesystem::path server;       // the folder the update server serves
    std::string url;                    // the server's address, the installation's "HTTPAddr2"
    std::filesystem::path launcher;     // QVl: offered again with a newer time (optional)
    std::string caFile;                 // trusted authorities for https (optional)
};

inline constexpr uint32_t kSampleListVersion = 7;

bool WriteUpdateServer(const UpdateServerOptions& options, std::string* error);

} // namespace sampledata
