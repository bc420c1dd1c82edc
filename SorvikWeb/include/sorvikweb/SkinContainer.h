// The skin container: a text file, every byte stored complemented, holding one
// section of 20 lines per board page (images, address, placement, buttons).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvikweb {

inline constexpr const char* kSkinContainerPath = "interface\\dialog1.dxr";
inline constexpr std::size_t kSectionBuffer = 2500;
inline constexpr std::size_t kSkinLineBuffer = 200; // 199 characters and the terminator
inline constexpr std::size_t kMaxSectionId = 51;
inline constexpr int kSkinLines = 20;

// Formats into a 200-byte buffer and shows it in a warning box.
void ShowWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The container's stored bytes and a read position over them.
class SkinContainer {
public:
    explicit SkinContainer(std::vector<std::uint8_t> stored) : m_bytes(std::move(stored)) {}

    // Finds the line starting with id (ignoring case) and copies up to 2500 bytes of
    // what follows it, complemented back, stored CRs dropped. False (with a warning)
    // when it is not there.
    bool FindSkinSection(const std::string& id, std::string& out);
    void SkipToNextSection();
    void ReadComplemented(std::string& out, std::size_t count, bool dropCr);
    std::size_t Position() const { return m_pos; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// Reads the whole container file; false with a warning when it cannot be read.
bool LoadSkinContainer(const std::string& path, std::vector<std::uint8_t>& stored);
// Loads the container at path, finds the section and gives its text.
bool ReadSkinSection(const std::string& path, const std::string& id, std::string& out);

// Copies the line at pos (up to the next LF) into line and answers the position after
// it. A line reaching 200 characters keeps 199, is reported, and its rest becomes the
// next line. Answers std::string::npos when pos is past the text.
std::size_t ReadSkinLine(const std::string& section, std::size_t pos, std::string& line);

// A decimal 32-bit number from the start of a line (optional sign, leading digits).
std::int32_t SkinNumber(const std::string& line);

struct SkinButton {
    std::int32_t x = 0, y = 0;
    std::string image;
};

// The 20 lines of a section.
struct SkinSection {
    std::string images[5]; // top, alternative top, left, right, bottom
    std::string address;
    std::int32_t x = -1, y = -1;
    std::int32_t innerWidth = 0, innerHeight = 0, dragHeight = 0;
    SkinButton buttons[3]; // refresh, minimise, close
};

// Splits a section's text into its lines. False when it ends before line 20.
bool ParseSkinSection(const std::string& text, SkinSection& section);
// The address with parameter text 1 appended for pages other than 1 and 2, cut to
// 199 characters.
std::string PageAddress(const std::string& base, int pageIndex, const std::string& param1);

} // namespace sorvikweb
