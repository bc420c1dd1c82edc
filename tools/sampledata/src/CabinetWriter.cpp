/*
 * Packs files into one cabinet held in memory: their bytes are joined into a single stream, cut
 * into blocks, copied plain or deflated, and laid out as header, folder record, file records and
 * data blocks. Sizes and offsets known only later are first written as zeros and patched in place
 * once the output has grown to the point they describe.
 */
#include "CabinetWriter.h"
#include "SampleFiles.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace sampledata {
namespace {

// Overwrites four bytes already in the buffer, lowest first, and never grows it, so at + 3 must
// lie inside out.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kBlock = 32768;

std::vector<uint8_t> Deflate(const uint8_t* data, size_t size)
{
    z_stream z{};
    // Negative window bits make zlib emit raw deflate data without its own header and checksum, as
    // an MSZIP block needs after its CK mark.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
    // Room for the worst case lets one deflate call with Z_FINISH complete the stream; any other
    // outcome throws below.
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(size)) + 16);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Released before the result is checked, so the throw does not leak zlib's state.
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("zlib");
    return out;
}

} // namespace

std::vector<uint8_t> WriteCabinet(const std::vector<CabFile>& files, const CabOptions& options)
{
    // All files form one stream in one folder, cut into blocks of 32 KiB.
    std::vector<uint8_t> stream;
    for (const auto& f : files) stream.insert(stream.end(), f.bytes.begin(), f.bytes.end());
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint16_t> plainSizes;
    size_t at = 0;
    // A stream of 70000 bytes gives blocks of 32768, 32768 and 4464. The body runs once even for
    // an empty stream, so files without content still get one block.
    do {
        const size_t n = std::min(kBlock, stream.size() - at);
        std::vector<uint8_t> block;
        if (options.compression == CabCompression::Mszip) {
            block.push_back('C');
            block.push_back('K');
            const auto packed = Deflate(stream.data() + at, n);
            block.insert(block.end(), packed.begin(), packed.end());
        } else {
            block.assign(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + n));
        }
        blocks.push_back(std::move(block));
        plainSizes.push_back(static_cast<uint16_t>(n));
        at += n;
    } while (at < stream.size());

    std::vector<uint8_t> out;
    for (char c : {'M', 'S', 'C', 'F'}) out.push_back(static_cast<uint8_t>(c));
    Put32(out, 0);                     // reserved
    Put32(out, 0);                     // cabinet size, set below
    Put32(out, 0);                     // reserved
    Put32(out, 0);                     // offset of the first file record, set below
    Put32(out, 0);                     // reserved
    out.push_back(3);                  // version minor
    out.push_back(1);                  // version major
    Put16(out, files.empty() ? 0 : 1); // folders
    Put16(out, static_cast<uint32_t>(files.size()));
    Put16(out, options.continued ? 0x0002 : 0); // flags: a next cabinet follows
    Put16(out, 0x1234);                         // set id
    Put16(out, 0);                              // number in the set
    if (options.continued) {
        for (const char* s : {"next.cab", "disk 2"}) {
            for (const char* p = s; *p; ++p) out.push_back(static_cast<uint8_t>(*p));
            out.push_back(0);
        }
    }
    // The folder record starts at 36, or at 52 when the two names of the next cabinet (9 and 7
    // bytes with their zeros) come first.
    size_t folderAt = out.size();
    if (!files.empty()) {
        Put32(out, 0); // first data block, set below
        Put16(out, static_cast<uint32_t>(blocks.size()));
        Put16(out, static_cast<uint32_t>(options.compression));
    }
    Set32(out, 16, static_cast<uint32_t>(out.size()));
    uint32_t offset = 0;
    for (const auto& f : files) {
        Put32(out, static_cast<uint32_t>(f.bytes.size()));
        // Counts uncompressed bytes in the joined stream: files of 100 and 50 bytes get offsets 0
        // and 100.
        Put32(out, offset);
        Put16(out, 0); // folder 0
        Put16(out, f.dosDate);
        Put16(out, f.dosTime);
        Put16(out, 0x20); // archive attribute
        for (char c : f.name) out.push_back(static_cast<uint8_t>(c));
        out.push_back(0);
        offset += static_cast<uint32_t>(f.bytes.size());
    }
    if (!files.empty()) Set32(out, folderAt, static_cast<uint32_t>(out.size()));
    // Without files there is no folder to own the empty block made above, so it is left out.
    for (size_t i = 0; i < blocks.size() && !files.empty(); ++i) {
        Put32(out, 0); // no checksum
        Put16(out, static_cast<uint32_t>(blocks[i].size()));
        Put16(out, plainSizes[i]);
        out.insert(out.end(), blocks[i].begin(), blocks[i].end());
    }
    Set32(out, 8, static_cast<uint32_t>(out.size()));
    return out;
}

} // namespace sampledata
