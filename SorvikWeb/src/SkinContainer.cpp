/*
 * Reads a skin's text settings from a container file whose bytes are stored complemented.
 * ReadSkinSection loads the file and has SkinContainer find the section by its id, decoding only
 * what it compares or copies. ParseSkinSection then splits the plain text into a fixed sequence of
 * lines and turns them into images, address, sizes and buttons. Problems with the file, the search
 * or an overlong line are shown to the user as warnings.
 */
#include "sorvikweb/SkinContainer.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "platform/Notice.h"
#include "platform/PathResolver.h"
#include "sorvikweb/Texts.h"

namespace sorvikweb {
namespace {

constexpr std::uint8_t kStoredLf = 0xF5; // '\n' complemented
constexpr std::uint8_t kStoredCr = 0xF2; // '\r' complemented
constexpr std::size_t kMaxContainer = 16u << 20;

} // namespace

void ShowWarning(const char* format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    // Text beyond 199 bytes is cut, so a long path cannot overrun the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    MessageBoxA(nullptr, text, text::kCaptionWarning, MB_OK);
}

// Compares the id with the start of each line, ignoring case; the rest of the line does not
// matter, so "ab" also matches a line "ABC". The search only moves forward from the current
// position, so a later call does not see earlier lines.
bool SkinContainer::FindSkinSection(const std::string& id, std::string& out)
{
    if (id.empty() || id.size() > kMaxSectionId) return false;
    while (m_pos < m_bytes.size()) {
        // With fewer bytes left than the id has, no later line can match either.
        if (id.size() > m_bytes.size() - m_pos) {
            ShowWarning("fseekID error");
            return false;
        }
        bool match = true;
        for (std::size_t i = 0; i < id.size() && match; ++i) {
            const auto c = static_cast<unsigned char>(~m_bytes[m_pos + i]);
            match = std::tolower(c) == std::tolower(static_cast<unsigned char>(id[i]));
        }
        // Runs for a match as well: the section's text begins on the line after its id.
        SkipToNextSection();
        if (match) {
            out.clear();
            ReadComplemented(out, kSectionBuffer, true);
            return true;
        }
    }
    ShowWarning("do not found FSEEKID");
    return false;
}

void SkinContainer::SkipToNextSection()
{
    while (m_pos < m_bytes.size() && m_bytes[m_pos] != kStoredLf) ++m_pos;
    if (m_pos < m_bytes.size()) ++m_pos;
}

void SkinContainer::ReadComplemented(std::string& out, std::size_t count, bool dropCr)
{
    std::size_t taken = 0;
    while (taken < count && m_pos < m_bytes.size()) {
        const std::uint8_t b = m_bytes[m_pos++];
        // Dropped CRs do not count towards the limit: with a count of 2, the bytes a, CR, LF, b
        // give a and LF.
        if (dropCr && b == kStoredCr) continue;
        out += static_cast<char>(static_cast<std::uint8_t>(~b));
        ++taken;
    }
}

bool LoadSkinContainer(const std::string& path, std::vector<std::uint8_t>& stored)
{
    // Names are the installation's own, resolved under its folder and never outside it.
    const auto file = platform::ResolveInstallFile(path);
    std::FILE* f = file ? std::fopen(file->c_str(), "rbe") : nullptr;
    if (!f) {
        ShowWarning("file open error : %s", path.c_str());
        return false;
    }
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(f) : -1;
    // The size limit is applied before the buffer is allocated.
    ok = ok && length >= 0 && static_cast<unsigned long>(length) <= kMaxContainer && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        stored.assign(static_cast<std::size_t>(length), 0);
        ok = std::fread(stored.data(), 1, stored.size(), f) == stored.size();
    }
    std::fclose(f);
    if (!ok) ShowWarning("file read error : %s", path.c_str());
    return ok;
}

bool ReadSkinSection(const std::string& path, const std::string& id, std::string& out)
{
    std::vector<std::uint8_t> stored;
    if (!LoadSkinContainer(path, stored)) return false;
    SkinContainer container(std::move(stored));
    return container.FindSkinSection(id, out);
}

// Returns where the next line starts, and npos only when there was no line left to read. For "a",
// LF, "b" successive calls return 2, 3 and npos, so a last line without LF still counts.
std::size_t ReadSkinLine(const std::string& section, std::size_t pos, std::string& line)
{
    line.clear();
    if (pos >= section.size()) return std::string::npos;
    while (pos < section.size() && section[pos] != '\n') {
        if (line.size() + 1 >= kSkinLineBuffer) {
            ShowWarning(text::kLineTooLong, line.c_str(), static_cast<int>(line.size()));
            // Stops in the middle of the line, so the next call returns the remainder as a line of
            // its own.
            return pos;
        }
        line += section[pos++];
    }
    return pos < section.size() ? pos + 1 : pos;
}

// Reads an optional sign and the leading digits and ignores what follows. Text without digits
// gives 0, and values outside 32 bits are held at the nearest limit.
std::int32_t SkinNumber(const std::string& line)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    std::int64_t value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + (line[i++] - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool ParseSkinSection(const std::string& text, SkinSection& s)
{
    std::string lines[kSkinLines];
    std::size_t pos = 0;
    for (int i = 0; i < kSkinLines; ++i) {
        pos = ReadSkinLine(text, pos, lines[i]);
        // Blank lines are fine, missing ones are not. All lines are read before s is touched, so a
        // short section leaves it unchanged.
        if (pos == std::string::npos) return false;
    }
    for (int i = 0; i < 5; ++i) s.images[i] = lines[i];
    s.address = lines[5];
    // A blank position becomes -1, to keep it apart from a written 0; SkinNumber alone would give
    // 0 for both.
    s.x = lines[6].empty() ? -1 : SkinNumber(lines[6]);
    s.y = lines[7].empty() ? -1 : SkinNumber(lines[7]);
    s.innerWidth = SkinNumber(lines[8]);
    s.innerHeight = SkinNumber(lines[9]);
    s.dragHeight = SkinNumber(lines[10]);
    for (int b = 0; b < 3; ++b) {
        s.buttons[b].x = SkinNumber(lines[11 + 3 * b]);
        s.buttons[b].y = SkinNumber(lines[12 + 3 * b]);
        s.buttons[b].image = lines[13 + 3 * b];
    }
    return true;
}

std::string PageAddress(const std::string& base, int pageIndex, const std::string& param1)
{
    std::string address = base;
    // Pages 1 and 2 keep the bare address, as their parameters travel in the request headers
    // instead.
    if (!param1.empty() && pageIndex != 1 && pageIndex != 2) address += param1;
    // Holds the joined address to the same length limit as a line of the skin.
    if (address.size() > kSkinLineBuffer - 1) address.resize(kSkinLineBuffer - 1);
    return address;
}

} // namespace sorvikweb
