// The default warning writer. Warnings can be caused by the server (a bad message
// per warning), so the file must not grow without bound or cost an open and close
// per line: it stays open, a text repeated line after line is counted and
// summarised, at most so many lines a second are written (the rest are counted and
// summarised), and past its size the file is moved to "warnings.txt.1" (replacing
// the older one) and begun anew.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/Clock.h"
#include "platform/PrivateFiles.h"
#include "radedoziraze/KWException.h"

namespace {

class WarningFile {
public:
    void Write(const char* text)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const DWORD now = GetTickCount();
        if (m_repeats >= 0 && m_last == text) {
            ++m_repeats;
            return;
        }
        if (now - m_windowStart >= 1000u) {
            m_windowStart = now;
            m_linesThisWindow = 0;
        }
        if (m_linesThisWindow >= m_linesPerSecond) {
            ++m_suppressed;
            return;
        }
        FlushSummaries();
        Line(text);
        ++m_linesThisWindow;
        m_last = text;
        m_repeats = 0;
    }

    void Close()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        FlushSummaries();
        if (m_file) std::fclose(m_file);
        m_file = nullptr;
        m_path.clear();
        m_bytes = 0;
        m_last.clear();
        m_repeats = -1;
        m_linesThisWindow = 0;
        m_windowStart = GetTickCount();
    }

    void SetLimits(size_t maxBytes, int linesPerSecond)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_maxBytes = maxBytes ? maxBytes : kMaxBytes;
        m_linesPerSecond = linesPerSecond > 0 ? linesPerSecond : kLinesPerSecond;
    }

private:
    static constexpr size_t kMaxBytes = 1u << 20;
    static constexpr int kLinesPerSecond = 20;

    void FlushSummaries()
    {
        char summary[96];
        if (m_repeats > 0) {
            std::snprintf(summary, sizeof summary, "(the last warning repeated %ld more times)", m_repeats);
            Line(summary);
        }
        m_repeats = -1;
        m_last.clear();
        if (m_suppressed > 0) {
            std::snprintf(summary, sizeof summary, "(%ld more warnings were not written)", m_suppressed);
            Line(summary);
        }
        m_suppressed = 0;
    }

    void Line(const char* text)
    {
        const size_t bytes = std::strlen(text) + 1;
        if (!Open()) return;
        if (m_bytes > 0 && m_bytes + bytes > m_maxBytes) Rotate();
        if (!m_file) return;
        std::fprintf(m_file, "%s\n", text);
        std::fflush(m_file);
        m_bytes += bytes;
    }

    bool Open()
    {
        if (m_file) return true;
        if (m_path.empty()) {
            // Named once, in the folder current at the first warning, so that a
            // change of folder later neither splits nor loses the file.
            std::error_code ec;
            const std::filesystem::path cwd = std::filesystem::current_path(ec);
            m_path = (ec ? std::string(".") : cwd.string()) + "/warnings.txt";
        }
        // Private, and never through a link planted under the name.
        m_file = platform::OpenPrivateFile(m_path, false);
        if (!m_file) return false;
        std::fseek(m_file, 0, SEEK_END);
        const long size = std::ftell(m_file);
        m_bytes = size > 0 ? static_cast<size_t>(size) : 0;
        return true;
    }

    void Rotate()
    {
        std::fclose(m_file);
        m_file = nullptr;
        std::rename(m_path.c_str(), (m_path + ".1").c_str());
        m_file = platform::OpenPrivateFile(m_path, true);
        m_bytes = 0;
    }

    std::mutex m_lock;
    FILE* m_file = nullptr;
    std::string m_path;
    size_t m_bytes = 0;
    size_t m_maxBytes = kMaxBytes;
    int m_linesPerSecond = kLinesPerSecond;
    std::string m_last;
    long m_repeats = -1; // -1: no line written yet to compare with
    long m_suppressed = 0;
    DWORD m_windowStart = 0;
    int m_linesThisWindow = 0;
};

WarningFile& File()
{
    // Lives to the very end: threads may warn while the process ends.
    static WarningFile* file = new WarningFile;
    return *file;
}

} // namespace

void KWDefaultWarningWriter(const char* text) { File().Write(text ? text : ""); }
void KWCloseWarningFile() { File().Close(); }
void KWSetWarningFileLimits(size_t maxBytes, int linesPerSecond) { File().SetLimits(maxBytes, linesPerSecond); }
