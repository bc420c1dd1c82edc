// JPEG textures (".jpg" names stored as masked ".css" files) and the JPEG screenshot.
// A libjpeg error fails only the image at hand; the program carries on.
#include "FileLayer.h"
#include "Internal.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/ByteText.h"

namespace tarvofl::detail {

namespace {

// Passed to ReadStoredFile as the size limit for a texture file: 64 << 20 is 67,108,864 bytes.
constexpr std::size_t kMaxStoredJpeg = 64u << 20;

// `pub` must stay the first member: libjpeg only knows a jpeg_error_mgr pointer, and OnFatal casts
// that pointer back to reach `jump`.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Stands in for libjpeg's error_exit, which must not return. The message is formatted while cinfo
// is still intact, then control goes back to the setjmp in Decode or Capture. The jump runs no
// destructors, so the frames it leaves must not own C++ objects that need them.
void OnFatal(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "JPEG Fatal Error: %s\n", text);
    std::longjmp(err->jump, 1);
}

// Takes libjpeg's non-fatal messages, such as the early end of data that FillInput warns of. It
// returns, so the work in progress goes on.
void OnMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "JPEG: %s\n", text);
}

// Source manager over bytes already in memory: the whole buffer on the first fill, then
// an end-of-image marker with a warning when the data stops early.
struct MemorySource {
    // First member, so that cinfo->src can be cast back to MemorySource.
    jpeg_source_mgr pub;
    const JOCTET* data;
    std::size_t size;
    // True until the first fill; it lets FillInput tell empty input, an error, from data that ran
    // out, a warning.
    bool startOfFile;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<MemorySource*>(cinfo->src)->startOfFile = true; }

// Always returns TRUE, so the decoder is never suspended. A truncated image therefore still
// finishes: each fill after the first hands over the two marker bytes again.
boolean FillInput(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    if (src->startOfFile && src->size > 0) {
        src->pub.next_input_byte = src->data;
        src->pub.bytes_in_buffer = src->size;
    } else {
        if (src->startOfFile) {
            // Does not return: ERREXIT ends in OnFatal's longjmp.
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = kEndOfImage;
        src->pub.bytes_in_buffer = 2;
    }
    src->startOfFile = false;
    return TRUE;
}

// Skips across refills. With 10 bytes left and count 25, the first pass leaves 15 to skip, and the
// two-byte end markers then take it down to 1, which is stepped over inside the last marker.
void SkipInput(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    if (count <= 0) {
        return;
    }
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        FillInput(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Nothing to release, since the bytes belong to the caller of Decode.
void TermSource(j_decompress_ptr) {}

// Everything that must survive a longjmp lives here, outside the jumping frame's
// automatic C++ objects.
struct DecodeState {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    MemorySource src;
    // Owned by this state until Decode succeeds and hands it to the DecodedImage.
    std::uint8_t* image = nullptr;
    std::uint8_t* pixels = nullptr;
};

// Decodes to RGB with three bytes per pixel. `out` is written only at the very end, so it is
// untouched on failure; on success the caller owns out.pixels, which came from malloc.
bool Decode(DecodeState& st, const std::uint8_t* data, std::size_t size, DecodedImage& out)
{
    // Zeroed first so that the error branch can destroy the object even when its creation is what
    // failed. The error manager is also set before creation, because creation can already report
    // errors.
    std::memset(&st.cinfo, 0, sizeof st.cinfo);
    st.cinfo.err = jpeg_std_error(&st.err.pub);
    st.err.pub.error_exit = OnFatal;
    st.err.pub.output_message = OnMessage;
    // Zero on the direct call, 1 when OnFatal jumps here. Only `st` is used in this branch: it
    // lives in the caller's frame, so its members keep their values across the jump.
    if (setjmp(st.err.jump) != 0) {
        jpeg_destroy_decompress(&st.cinfo);
        std::free(st.image);
        std::free(st.pixels);
        st.image = st.pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&st.cinfo);
    st.src.pub.init_source = InitSource;
    st.src.pub.fill_input_buffer = FillInput;
    st.src.pub.skip_input_data = SkipInput;
    st.src.pub.resync_to_restart = jpeg_resync_to_restart;
    st.src.pub.term_source = TermSource;
    // An empty buffer makes the decoder's first read call FillInput.
    st.src.pub.bytes_in_buffer = 0;
    st.src.pub.next_input_byte = nullptr;
    st.src.data = data;
    st.src.size = size;
    st.src.startOfFile = true;
    st.cinfo.src = &st.src.pub;
    jpeg_read_header(&st.cinfo, TRUE);
    // Grey-scale images are expanded to RGB; other colour spaces are refused.
    if (st.cinfo.jpeg_color_space != JCS_GRAYSCALE && st.cinfo.jpeg_color_space != JCS_YCbCr &&
        st.cinfo.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    if (st.cinfo.image_width == 0 || st.cinfo.image_height == 0 ||
        st.cinfo.image_width > static_cast<unsigned>(kMaxImageSide) ||
        st.cinfo.image_height > static_cast<unsigned>(kMaxImageSide)) {
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    st.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&st.cinfo);
    const std::size_t w = st.cinfo.output_width, h = st.cinfo.output_height;
    if (st.cinfo.output_components != 3 || w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) {
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    // At most 4096 * 4096 * 3 = 50,331,648 bytes after the checks above.
    st.image = static_cast<std::uint8_t*>(std::malloc(w * h * 3));
    if (st.image == nullptr) {
        jpeg_destroy_decompress(&st.cinfo);
        return false;
    }
    // jpeg_read_scanlines advances output_scanline; as the source never suspends, each call
    // delivers its row.
    while (st.cinfo.output_scanline < st.cinfo.output_height) {
        JSAMPROW row = st.image + static_cast<std::size_t>(st.cinfo.output_scanline) * w * 3;
        jpeg_read_scanlines(&st.cinfo, &row, 1);
    }
    bool keyed = false;
    for (std::size_t i = 0; i < w * h; ++i) {
        std::uint8_t* p = st.image + i * 3;
        // Clears the low two bits, leaving each channel a multiple of 4. A near-magenta texel is
        // then marked by a red of 1, a value no other texel can have: (250, 10, 255) becomes (248,
        // 8, 252) and is stored as (1, 8, 252).
        p[0] &= 0xFC, p[1] &= 0xFC, p[2] &= 0xFC;
        if (p[0] >= 248 && p[2] >= 248 && p[1] <= 8) {
            p[0] = 1;
            keyed = true;
        }
    }
    // This may still raise an error, so st.image is kept until afterwards and the error branch can
    // free it.
    jpeg_finish_decompress(&st.cinfo);
    jpeg_destroy_decompress(&st.cinfo);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.pixels = st.image;
    out.keyed = keyed;
    st.image = nullptr;
    return true;
}

} // namespace

// Holds the decode state in a frame outside the one that calls setjmp, so that it survives a jump.
bool DecodeJpegMemory(const std::uint8_t* data, std::size_t size, DecodedImage& out)
{
    DecodeState st;
    return Decode(st, data, size, out);
}

// Looks the file up by its lowered name, cut at the first ".jpg": "Wall.JPG" is read from
// "wall.css". Text after the extension is dropped.
bool ReadJpegTexture(const char* name, DecodedImage& out)
{
    const std::string lower = platform::AsciiLowered(name);
    const std::size_t at = lower.find(".jpg");
    if (at == std::string::npos) {
        std::fprintf(stderr, "%s: not a JPEG texture name\n", name);
        return false;
    }
    const std::string stored = lower.substr(0, at) + ".css";
    std::vector<unsigned char> bytes;
    const auto path = ResolveTextureFile(stored);
    if (!path || !ReadStoredFile(*path, bytes, kMaxStoredJpeg)) {
        std::fprintf(stderr, "can't open %s\n", name);
        return false;
    }
    if (!DecodeJpegMemory(bytes.data(), bytes.size(), out)) {
        std::fprintf(stderr, "can't open %s\n", name);
        return false;
    }
    return true;
}

namespace {

// `pub` comes first for the cast from cinfo->dest. The file is opened and closed by Capture, not
// by the destination callbacks.
struct FileDestination {
    jpeg_destination_mgr pub;
    KwFile file;
    JOCTET* buffer;
};
constexpr std::size_t kOutputBlock = 4096;

// Run by jpeg_start_compress. The block comes from libjpeg's image pool, which frees it when
// compression finishes or is destroyed.
void InitDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<FileDestination*>(cinfo->dest);
    dest->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kOutputBlock));
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kOutputBlock;
}

boolean EmptyOutput(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<FileDestination*>(cinfo->dest);
    // Writes the whole block whatever free_in_buffer says: libjpeg calls this when the buffer is
    // full and does not promise that its pointers are up to date.
    if (KwWrite(dest->buffer, 1, kOutputBlock, dest->file) != kOutputBlock) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kOutputBlock;
    return TRUE;
}

// Run by jpeg_finish_compress to write the last, partly filled block: with 1096 bytes free, 3000
// are written. The flush precedes the error check so that a failure in delayed output is seen too.
void TermDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<FileDestination*>(cinfo->dest);
    const std::size_t count = kOutputBlock - dest->pub.free_in_buffer;
    if (count > 0 && KwWrite(dest->buffer, 1, count, dest->file) != count) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    KwFlush(dest->file);
    if (KwError(dest->file) != 0) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

struct CaptureState {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    FileDestination dest;
    KwFile file = nullptr;
    JSAMPLE row[kScreenWidth * 3];
};

void Capture(CaptureState& st, const char* path)
{
    std::memset(&st.cinfo, 0, sizeof st.cinfo);
    st.cinfo.err = jpeg_std_error(&st.err.pub);
    st.err.pub.error_exit = OnFatal;
    st.err.pub.output_message = OnMessage;
    if (setjmp(st.err.jump) != 0) {
        jpeg_destroy_compress(&st.cinfo);
        KwClose(st.file);
        return;
    }
    jpeg_create_compress(&st.cinfo);
    // Opened before jpeg_start_compress, whose output goes to this file.
    st.file = KwOpen(path, "wb");
    if (st.file == nullptr) {
        jpeg_destroy_compress(&st.cinfo);
        return;
    }
    st.dest.pub.init_destination = InitDestination;
    st.dest.pub.empty_output_buffer = EmptyOutput;
    st.dest.pub.term_destination = TermDestination;
    st.dest.file = st.file;
    st.cinfo.dest = &st.dest.pub;
    st.cinfo.image_width = kScreenWidth;
    st.cinfo.image_height = kScreenHeight;
    st.cinfo.input_components = 3;
    st.cinfo.in_color_space = JCS_RGB;
    // Chooses its defaults from in_color_space, which must therefore be set before it.
    jpeg_set_defaults(&st.cinfo);
    jpeg_set_quality(&st.cinfo, 75, TRUE);
    jpeg_start_compress(&st.cinfo, TRUE);
    while (st.cinfo.next_scanline < st.cinfo.image_height) {
        const std::uint16_t* src = g_primaryColour + static_cast<std::size_t>(st.cinfo.next_scanline) * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) {
            // Widens five bits to eight by shifting alone, so full intensity 31 becomes 248.
            st.row[x * 3] = static_cast<JSAMPLE>(Red5(src[x]) << 3);
            st.row[x * 3 + 1] = static_cast<JSAMPLE>(Green5(src[x]) << 3);
            st.row[x * 3 + 2] = static_cast<JSAMPLE>(Blue5(src[x]) << 3);
        }
        JSAMPROW rows[1] = {st.row};
        jpeg_write_scanlines(&st.cinfo, rows, 1);
    }
    // Must come before the close, as it still writes through TermDestination.
    jpeg_finish_compress(&st.cinfo);
    KwClose(st.file);
    st.file = nullptr;
    jpeg_destroy_compress(&st.cinfo);
}

} // namespace

} // namespace tarvofl::detail

// Saves the whole primary surface as a JPEG. The state is on the heap and owned here, outside
// Capture, so a jump inside Capture does not skip its release.
void flCaptureScreen(const char* path)
{
    if (path == nullptr || tarvofl::detail::g_primaryColour == nullptr) {
        return;
    }
    auto st = std::make_unique<tarvofl::detail::CaptureState>();
    tarvofl::detail::Capture(*st, path);
}

// Writes part of the primary surface as an uncompressed 16-bit TGA. A rectangle wholly outside the
// surface gives a file with only the header.
void flCaptureScreenPortionToTGA(const char* path, int x, int y, int width, int height)
{
    using namespace tarvofl::detail;
    if (path == nullptr || g_primaryColour == nullptr) {
        return;
    }
    // The rectangle is cut to the buffer so that no row is read outside it.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Added in 64 bits so that x + width cannot overflow. For x = 790 and width = 50 the right
    // edge is cut to 800, leaving w = 10.
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + width, kScreenWidth));
    const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + height, kScreenHeight));
    const int w = std::max(x1 - x0, 0), h = std::max(y1 - y0, 0);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return;
    }
    unsigned char header[18] = {0, 0, 2};
    // Sizes are stored low byte first: 800 is 0x0320, written as 0x20, 0x03.
    header[12] = static_cast<unsigned char>(w & 0xFF);
    header[13] = static_cast<unsigned char>(w >> 8);
    header[14] = static_cast<unsigned char>(h & 0xFF);
    header[15] = static_cast<unsigned char>(h >> 8);
    header[16] = 16;
    // A zero descriptor puts the origin at the bottom left, which is why the rows below are
    // written from the last one up.
    header[17] = 0;
    std::fwrite(header, 1, sizeof header, file);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 2);
    for (int r = y0 + h - 1; r >= y0; --r) {
        for (int c = 0; c < w; ++c) {
            const std::uint16_t p = g_primaryColour[r * kScreenWidth + x0 + c];
            // Repacked as five bits each of red, green and blue under a zero top bit, whatever
            // shifts the surface uses. Full red gives 0x7C00, stored as 0x00, 0x7C.
            const unsigned value = (static_cast<unsigned>(Red5(p)) << 10) | (static_cast<unsigned>(Green5(p)) << 5) |
                                   static_cast<unsigned>(Blue5(p));
            row[c * 2] = static_cast<unsigned char>(value & 0xFF);
            row[c * 2 + 1] = static_cast<unsigned char>(value >> 8);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}
