// Shared pieces of the launcher tests: the update server script as a process, a
// server folder built from the formats, and a headless update dialog that runs the
// posted tasks on the test's thread and records what the window would show.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CabinetWriter.h"
#include "UpdateServerData.h"
#include "launcher/AutoUpdateDlg.h"
#include "launcher/HeadlessUpdateView.h"

extern char** environ;

// The interpreter by its own path, where the build found one (cmake/Project.cmake).
#ifndef RHM_PYTHON3
#define RHM_PYTHON3 "python3"
#endif

// python3 update_server.py --root DIR --port 0 --prefix /update [extra...]
class UpdateServerProcess {
public:
    UpdateServerProcess(const std::filesystem::path& root, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = {
            RHM_PYTHON3, RHM_UPDATE_SERVER_SCRIPT, "--root", root.string(), "--port", "0", "--prefix", "/update"};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&m_pid, RHM_PYTHON3, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        FILE* f = ::fdopen(out[0], "r");
        char line[128] = {};
        if (f && std::fgets(line, sizeof line, f)) std::sscanf(line, "listening on %d", &m_port);
        if (f) std::fclose(f);
    }
    ~UpdateServerProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    UpdateServerProcess(const UpdateServerProcess&) = delete;
    UpdateServerProcess& operator=(const UpdateServerProcess&) = delete;

    int Port() const { return m_port; }
    std::string Url(const char* scheme = "http") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port) + "/update";
    }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// A server folder: cabinets of the offered files, the two lists and the manifest.
class ServerBuilder {
public:
    explicit ServerBuilder(std::filesystem::path dir) : m_dir(std::move(dir))
    {
        std::filesystem::create_directories(m_dir);
    }

    static constexpr sampledata::ListTime kListed = {2026, 1, 5, 2, 12, 0, 0, 0};

    // Offers a file: its cabinet on the server and its entry in a list.
    void Offer(const std::string& name, const std::string& bytes, bool secondList = false,
               sampledata::CabCompression compression = sampledata::CabCompression::Stored,
               sampledata::ListTime time = kListed)
    {
        sampledata::CabOptions options;
        options.compression = compression;
        const auto cab = sampledata::WriteCabinet({{name, std::vector<uint8_t>(bytes.begin(), bytes.end())}}, options);
        OfferCabinet(name, cab, static_cast<uint32_t>(bytes.size()), secondList, time);
    }
    void OfferCabinet(const std::string& name, const std::vector<uint8_t>& cab, uint32_t length,
                      bool secondList = false, sampledata::ListTime time = kListed, bool signIt = true)
    {
        WriteServerFile(name, cab);
        (secondList ? m_second : m_first).push_back({name, length, time, static_cast<uint32_t>(cab.size())});
        if (signIt) m_signed.emplace_back(name, cab);
    }
    // Lists a file the server does not hold (a list of many entries, read and not fetched).
    void ListOnly(const std::string& name, uint32_t length) { m_first.push_back({name, length, kListed, length}); }
    // Writes the lists (the second only when asked) and the signed manifest.
    void Finish(uint32_t version = sampledata::kSampleListVersion, bool withSecond = true,
                const std::string& message = "Please install the new version.")
    {
        const auto list =
            sampledata::WriteCabinet({{"list.pat", sampledata::WriteUpdateList(version, message, m_first)}});
        WriteServerFile("list.pa_", list);
        m_signed.emplace_back("list.pa_", list);
        if (withSecond) {
            const auto ad =
                sampledata::WriteCabinet({{"_ad.pat", sampledata::WriteUpdateList(version, message, m_second)}});
            WriteServerFile("_ad.pa_", ad);
            m_signed.emplace_back("_ad.pa_", ad);
        }
        const std::string manifest = signer.Manifest(m_signed);
        WriteServerFile("update.sum", std::vector<uint8_t>(manifest.begin(), manifest.end()));
        WriteServerFile("update.sum.sig", signer.Sign(manifest));
    }
    void WriteServerFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::string relative = name;
        for (char& c : relative)
            if (c == '\\') c = '/';
        // A name that leaves the folder ("..\\x", "\\x") is one the run must refuse before
        // it asks the server: no file is written for it outside the server's folder.
        const auto inside = std::filesystem::path(relative).lexically_normal();
        if (inside.is_absolute() || inside.empty() || *inside.begin() == "..") return;
        const auto path = m_dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::filesystem::path& Dir() const { return m_dir; }

    sampledata::UpdateSigner signer;

private:
    std::filesystem::path m_dir;
    std::vector<sampledata::ListEntry> m_first, m_second;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_signed;
};

// The update dialog without a window, recording what it would show.
class FakeUpdateView : public CHeadlessUpdateView {
public:
    void SetStatusLine(const std::string& text) override { statusLines.push_back(text); }
    void SetRemainingLine(const std::string& text) override { remainingLines.push_back(text); }
    void SetProgress(bool shown, DWORD range, DWORD position) override { progress.push_back({shown, range, position}); }
    void SetStatusRows(const std::vector<std::string>& rows) override
    {
        for (const auto& r : rows) allRows.push_back(r);
        lastRows = rows;
    }

    struct Progress {
        bool shown;
        DWORD range, position;
    };
    std::vector<std::string> statusLines, remainingLines, allRows, lastRows;
    std::vector<Progress> progress;
    std::function<void(CAutoUpdateDlg&)> onTask;

protected:
    void AfterTask(CAutoUpdateDlg& dlg) override
    {
        if (onTask) onTask(dlg);
    }
};
