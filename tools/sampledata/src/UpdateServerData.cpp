/*
 * Builds a small update server on disk and an installation that can update from it. The offered
 * files are packed as cabinets, their names and sizes are gathered into two lists, and the lists
 * are packed in turn. A manifest of the cabinets' digests is then signed with a key pair made for
 * that run, and the public key goes into the installation's registry settings. The order matters:
 * sizes and digests come from finished cabinets, and the settings must take their key from the
 * signer that signed the manifest.
 */
#include "UpdateServerData.h"
#include "SampleFiles.h"

#include <fstream>
#include <iterator>

#include "CabinetWriter.h"
#include "platform/Registry.h"
#include "platform/Signature.h"

namespace sampledata {
namespace {

// The offered names use backslashes, which POSIX systems treat as ordinary characters: unchanged,
// "Data\\New\\Extra.bin" would become one oddly named file instead of Extra.bin inside Data/New.
std::filesystem::path ServerPath(const std::filesystem::path& folder, const std::string& name)
{
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return folder / relative;
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

} // namespace

// The length comes first, in the shortest of three forms: 20 characters take the single byte 20,
// 300 take 255 and a 16-bit 300, and 65534 or more take 255, 0xFFFF and a 32-bit length. The text
// follows without a terminating zero.
void PutArchiveString(std::vector<uint8_t>& out, const std::string& text)
{
    const size_t n = text.size();
    if (n < 255) {
        out.push_back(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        out.push_back(255);
        Put16(out, static_cast<uint32_t>(n));
    } else {
        out.push_back(255);
        Put16(out, 0xFFFF);
        Put32(out, static_cast<uint32_t>(n));
    }
    out.insert(out.end(), text.begin(), text.end());
}

std::vector<uint8_t> WriteUpdateList(uint32_t version, const std::string& message,
                                     const std::vector<ListEntry>& entries)
{
    std::vector<uint8_t> out;
    Put32(out, version);
    PutArchiveString(out, message);
    // The count goes ahead of the entries because nothing marks their end.
    Put32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& e : entries) {
        PutArchiveString(out, e.name);
        Put32(out, e.length);
        for (uint16_t field : e.time) Put16(out, field);
        Put32(out, e.compressed);
    }
    return out;
}

UpdateSigner::UpdateSigner() { platform::MakeSigningKeys(publicKey, secretKey); }

std::string UpdateSigner::PublicKeyHex() const { return platform::ToHex(publicKey.data(), publicKey.size()); }

// One line per cabinet: the digest in hex, a space and the name with its backslashes kept. The
// digest covers the packed bytes, not the file inside.
std::string UpdateSigner::Manifest(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& cabinets) const
{
    std::string text;
    for (const auto& [name, bytes] : cabinets) {
        const auto digest = platform::Blake2b256(bytes.data(), bytes.size());
        text += platform::ToHex(digest.data(), digest.size()) + " " + name + "\n";
    }
    return text;
}

// The signature is detached and covers the manifest's exact bytes, so update.sum must be written
// from the same string, unaltered.
std::vector<uint8_t> UpdateSigner::Sign(const std::string& manifest) const
{
    const auto sig =
        platform::SignDetached(reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size(), secretKey);
    return std::vector<uint8_t>(sig.begin(), sig.end());
}

bool WriteUpdateServer(const UpdateServerOptions& o, std::string* error)
{
    // The weekday (5) stands before the day of the month (2).
    const ListTime listed = {2026, 1, 5, 2, 12, 0, 0, 0}; // Friday 2 January 2026, 12:00 UTC
    struct Offered {
        std::string name;
        std::vector<uint8_t> bytes;
        CabCompression compression;
        bool secondList;
    };
    // A cabinet block holds 32768 unpacked bytes, so two hold 65536 and the 70000 characters of
    // Extra.bin run into a third.
    std::vector<Offered> offered = {
        {"Data\\Notice.txt", Text("Welcome back. This notice came with the latest update.\n"), CabCompression::Stored,
         false},
        {"Data\\New\\Extra.bin", Text(std::string(70000, 'x') + "the end of a file made of more than two blocks\n"),
         CabCompression::Mszip, false},
        {"Data\\Ad.txt", Text("A line from the second list.\n"), CabCompression::Mszip, true},
    };
    if (!o.launcher.empty()) {
        std::ifstream in(o.launcher, std::ios::binary);
        std::vector<uint8_t> program((std::istreambuf_iterator<char>(in)), {});
        // A file that cannot be opened also reads as empty, so this one test covers both cases.
        if (program.empty()) {
            if (error) *error = "cannot read " + o.launcher.string();
            return false;
        }
        offered.push_back({"QVl", std::move(program), CabCompression::Mszip, false});
    }

    std::vector<std::pair<std::string, std::vector<uint8_t>>> cabinets;
    std::vector<ListEntry> first, second;
    for (const auto& f : offered) {
        CabOptions options;
        options.compression = f.compression;
        auto cab = WriteCabinet({{f.name, f.bytes}}, options);
        ListEntry e{f.name, static_cast<uint32_t>(f.bytes.size()), listed, static_cast<uint32_t>(cab.size())};
        (f.secondList ? second : first).push_back(e);
        if (!WriteBytes(ServerPath(o.server, f.name), cab, error)) return false;
        cabinets.emplace_back(f.name, std::move(cab));
    }
    const auto list =
        WriteCabinet({{"list.pat", WriteUpdateList(kSampleListVersion, "Please install the new version.", first)}});
    const auto ad =
        WriteCabinet({{"_ad.pat", WriteUpdateList(kSampleListVersion, "Please install the new version.", second)}},
                     {CabCompression::Mszip, false});
    // The lists join the manifest too, so the signature covers them as well as the files they
    // name.
    cabinets.emplace_back("list.pa_", list);
    cabinets.emplace_back("_ad.pa_", ad);
    UpdateSigner signer;
    const std::string manifest = signer.Manifest(cabinets);
    if (!WriteBytes(o.server / "list.pa_", list, error) || !WriteBytes(o.server / "_ad.pa_", ad, error) ||
        !WriteBytes(o.server / "update.sum", Text(manifest), error) ||
        !WriteBytes(o.server / "update.sum.sig", signer.Sign(manifest), error))
        return false;

    // The installation: its list version and an older copy of the notice.
    std::vector<uint8_t> version;
    Put32(version, kSampleListVersion);
    if (!WriteBytes(o.installation / "ver.pat", version, error) ||
        !WriteBytes(o.installation / "Data" / "Notice.txt", Text("An old notice.\n"), error))
        return false;

    platform::SetRegistryFiles(o.installation / "settings.reg", o.installation / ".sample-user.reg");
    HKEY key = nullptr;
    bool ok = RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale\\VIDaziv_A", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
    // The first failure clears ok and turns the later calls into no-ops. An empty value is left
    // out, and the size counts the terminating zero, as REG_SZ expects.
    auto set = [&](const char* name, const std::string& value) {
        if (ok && !value.empty())
            ok = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    };
    set("HTTPAddr2", o.url);
    set("UpdateKey2", signer.PublicKeyHex());
    set("UpdateCAFile2", o.caFile);
    if (key) RegCloseKey(key);
    platform::SetRegistryFiles({}, {});
    // A failed removal is ignored: ec takes the error and keeps remove from throwing.
    std::error_code ec;
    std::filesystem::remove(o.installation / ".sample-user.reg", ec);
    if (!ok && error) *error = "cannot write the update settings";
    return ok;
}

} // namespace sampledata
