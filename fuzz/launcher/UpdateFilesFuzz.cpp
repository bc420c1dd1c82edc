// The first byte picks the reader: an update list, the signed manifest, or a
// downloaded cabinet unpacked into a throw-away installation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "launcher/HeadlessUpdateView.h"
#include "launcher/Manifest.h"
#include "launcher/UpdateList.h"

namespace {
// The process id in the name keeps fuzzers running side by side out of each other's files; the
// folder is made once, on the first call.
const std::filesystem::path& Root()
{
    static const std::filesystem::path root = [] {
        auto p = std::filesystem::temp_directory_path() / ("rhm-fuzz-update-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return root;
}
} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // A first byte of 5 gives 5 % 3 = 2, the cabinet; the pick byte is then dropped, so a reader
    // may get zero bytes.
    const uint8_t kind = data[0] % 3;
    ++data;
    --size;
    if (kind == 0) {
        try {
            CUpdateListReader r("list.pat", std::vector<BYTE>(data, data + size));
            r.ReadDword();
            r.ReadString();
            const DWORD count = r.ReadCount();
            for (DWORD i = 0; i < count; ++i) r.ReadEntry();
        } catch (const CFileException&) {
        }
    } else if (kind == 1) {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        // An odd size gives the second part the extra byte: 7 splits into 3 and 4.
        const size_t half = size / 2;
        CUpdateManifest::Verify(text.substr(0, half), text.substr(half),
                                "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    } else {
        const auto cab = Root() / "download.cab";
        // The temporary stream closes at the end of this statement, so the whole cabinet is on
        // disk before UnpackCabinet is given its path.
        std::ofstream(cab, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        CHeadlessUpdateView view;
        UpdateSettings settings;
        settings.root = Root() / "install";
        std::filesystem::create_directories(settings.root);
        CAutoUpdateDlg dlg(view, settings);
        dlg.SetInUseTest([](const std::filesystem::path& p) { return p.filename() == "QVl"; });
        CUpdateResult r;
        dlg.UnpackCabinet(cab, "a.bin", std::nullopt, true, r);
        std::error_code ec;
        // Each cabinet must start from an empty installation; the error code keeps a failed
        // removal from throwing.
        std::filesystem::remove_all(settings.root, ec);
    }
    return 0;
}
