/*
 * Draws the panel pictures for two frames, encodes them as GIFs and writes them with every byte
 * complemented, then does the same for a text container that describes four pages, and last writes
 * those pages as plain HTML. A picture goes from SamplePanelPicture through EncodeGif and
 * Complemented to the disk. The page table feeds both the container and the HTML files, so the
 * addresses in one and the file names of the other come from the same path. Nothing is kept
 * between calls, and the first failed write ends the work.
 */
#include "PanelSkin.h"
#include "SampleFiles.h"

#include <array>
#include <fstream>
#include <map>

namespace sampledata {
namespace {

using Colour = std::array<std::uint8_t, 3>;
constexpr Colour kKey = {255, 0, 255};
constexpr Colour kFrame = {40, 60, 120};
constexpr Colour kLight = {90, 120, 200};
constexpr Colour kTitle = {200, 200, 80};
constexpr Colour kWhite = {255, 255, 255};
// Two of the panel's built-in colours, for the picture without a colour table.
constexpr Colour kBuiltInNavy = {0, 0, 128};
constexpr Colour kBuiltInBlue = {100, 100, 255};
// Positions in a colour table that the GIF itself does not carry. Both must stay below 16, because
// EncodeGif gives such pictures a minimum code size of 4 bits.
constexpr std::uint8_t kBuiltInNavyIndex = 1, kBuiltInBlueIndex = 9;

// Pixels are stored row by row from the top, three bytes each and without padding; Put and
// EncodeGif count on that layout. A width or height of zero gives no pixels.
SkinPicture Blank(int w, int h, Colour c)
{
    SkinPicture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgb.insert(p.rgb.end(), c.begin(), c.end());
    return p;
}

// Points outside the picture are dropped, so a shape may run over the edge of a narrow frame
// without writing past the buffer.
void Put(SkinPicture& p, int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    auto* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
    px[0] = c[0], px[1] = c[1], px[2] = c[2];
}

// A 16 by 16 face with a white line along the top and left edges and a sign in the middle. A kind
// other than 0, 1 or 2 leaves the face without a sign.
SkinPicture Button(Colour face, int kind)
{
    SkinPicture p = Blank(16, 16, face);
    for (int i = 0; i < 16; ++i) {
        Put(p, i, 0, kWhite);
        Put(p, 0, i, kWhite);
    }
    for (int i = 4; i < 12; ++i) {
        // The upright stroke runs down column 4 from row 4 to 11; the other falls one row for
        // every two columns, from (4, 4) to (11, 7).
        if (kind == 0) Put(p, i, 4 + (i - 4) / 2, kWhite), Put(p, 4, i, kWhite); // a hook
        if (kind == 1) Put(p, i, 11, kWhite), Put(p, i, 12, kWhite);             // a bar
        if (kind == 2) Put(p, i, i, kWhite), Put(p, 15 - i, i, kWhite);          // a cross
    }
    return p;
}

// Packs codes of changing width into bytes, lowest bit first, as GIF wants them. A code may cross
// a byte border: 4, 1 and 5 at three bits each give 0x4C, 0x01. Unused high bits of the last byte
// stay zero.
class BitWriter {
public:
    void Put(int code, int width)
    {
        for (int i = 0; i < width; ++i, ++m_bit) {
            // The new byte is added even when the bit is 0, so that back() is valid and zero bits
            // still take up room.
            if (m_bit % 8 == 0) bytes.push_back(0);
            if (code >> i & 1) bytes.back() |= static_cast<std::uint8_t>(1 << (m_bit % 8));
        }
    }
    std::vector<std::uint8_t> bytes;

private:
    std::size_t m_bit = 0;
};

// GIF LZW: a clear code first and whenever the table fills.
std::vector<std::uint8_t> Lzw(const std::vector<std::uint8_t>& indexes, int minSize)
{
    // Codes below clear are the colour indexes themselves, so each index must be smaller than it.
    // With minSize 2, clear is 4, end is 5, the first free code is 6 and codes start three bits
    // wide.
    const int clear = 1 << minSize, end = clear + 1;
    BitWriter out;
    // Maps a known string's code plus one more index to the code of the longer string. Single
    // indexes need no entry.
    std::map<std::pair<int, int>, int> table;
    int width = minSize + 1, next = clear + 2;
    out.Put(clear, width);
    // The code of the string matched so far but not yet written; -1 means that nothing has been
    // read. Empty input therefore gives just the clear and end codes.
    int prefix = -1;
    for (std::uint8_t k : indexes) {
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        // Keeps lengthening the match while the table knows it. With minSize 2 the indexes 1, 1, 1
        // write 1 and store the pair as 6, then match that pair, so the codes are 4, 1, 6, 5.
        const auto found = table.find({prefix, k});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.Put(prefix, width);
        table[{prefix, k}] = next;
        // Tested before next moves on, because a reader builds each entry one code later than this
        // side does. Storing code 8 is what makes the following code four bits wide; a step
        // earlier or later would put the two out of step.
        if (next == (1 << width) && width < 12) ++width;
        ++next;
        // GIF codes have at most 12 bits, so 4095 is the last one. The clear code still goes out
        // at the old width, and only then do the table and width start afresh. The index k is not
        // written yet and begins the first string of the new table.
        if (next == 4096) {
            out.Put(clear, width);
            table.clear();
            width = minSize + 1;
            next = clear + 2;
        }
        prefix = k;
    }
    if (prefix >= 0) out.Put(prefix, width);
    out.Put(end, width);
    return out.bytes;
}

// Low byte first, the GIF order: 300 becomes 0x2C, 0x01. Just 16 bits are kept, so v must lie
// between 0 and 65535.
void Word(std::vector<std::uint8_t>& out, int v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Flips all the bits of each byte and keeps the length, so a second pass restores the text: 'G' is
// 0x47 and becomes 0xB8.
std::string Complemented(const std::string& plain)
{
    std::string out = plain;
    for (char& c : out) c = static_cast<char>(~static_cast<unsigned char>(c));
    return out;
}

std::string Complemented(const std::vector<std::uint8_t>& plain)
{
    return Complemented(std::string(plain.begin(), plain.end()));
}

// One page: its record in the container and its HTML file.
struct PageSample {
    const char* id;
    // Must begin with a slash: it is joined straight onto the board address, and the file name is
    // what lies between that slash and a question mark, if there is one.
    const char* path; // on the board server
    const char* x;    // empty: centred
    const char* y;
    PanelFrame frame;
    // Sets the line ends of this page's container record; the HTML file does not follow it.
    bool crlf;
    const char* title;
    // Put in as it is, without escaping, so it has to be valid HTML. The same goes for the title.
    const char* body; // the page's own part, HTML
};
constexpr PageSample kPages[4] = {
    {"[Town Board]", "/town?id=", "", "", kBoardFrame, false, "Town board",
     "<ul><li><b>Market day</b> on the square every Saturday.</li>"
     "<li><b>Lost:</b> a red cap near the pier.</li>"
     "<li><b>Wanted:</b> a partner for the piano duet.</li></ul>"},
    {"[Ambrel]", "/ambrel", "", "", kBoardFrame, false, "Community board",
     "<ul><li><b>Welcome to Harbour Town!</b> Say hello on the square.</li>"
     "<li><b>Fishing contest</b> at the pier this weekend: bring your rod.</li>"
     "<li><b>New in the shops:</b> blouses, skirts and caps.</li>"
     "<li><b>Flower week:</b> roses and lilies for your friends.</li></ul>"},
    // The help page opens in the middle of the screen, large enough for all of it.
    {"[Help]", "/help", "", "", kHelpFrame, true, "Help",
     "<dl><dt>Walking</dt><dd>Right-click the ground to walk there, or hold the Up arrow. In running shoes (a pair "
     "lies in your studio's chest) or a whole outfit from the shop you run. Right-click a chair to sit on it. A left "
     "click picks a person or a thing.</dd>"
     "<dt>Talking</dt><dd>Type in the chat bar and press Enter.</dd>"
     "<dt>Your bag</dt><dd>The bag button on the top bar shows what you own; drag furniture into your room.</dd>"
     "<dt>Travelling</dt><dd>Type /taxi in the chat bar, or walk up to a bus stop or a door and double-click it "
     "(from afar it does not answer): pick a place on the map, then press Move.</dd>"
     "<dt>The camera</dt><dd>Page Up raises the camera, Page Down and Delete turn it, End puts it back.</dd>"
     "<dt>Friends</dt><dd>Double-click an avatar to see its profile and add a friend.</dd>"
     "<dt>Leaving</dt><dd>Press Escape and answer Yes.</dd></dl>"},
    {"[Board]", "/board?id=", "", "", kBoardFrame, false, "Board",
     "<ul><li><b>Notice:</b> the lighthouse is closed for repairs.</li>"
     "<li><b>Tip:</b> the skills under the star cheer others up.</li></ul>"},
};

std::string BoardPage(const PageSample& page)
{
    return std::string("<!doctype html><html><head><meta charset=\"utf-8\"><title>") + page.title +
           "</title></head><body "
           "style=\"margin:0;background:#f4f0e0;color:#1e2a44;font-family:sans-serif;font-size:13px\">"
           "<h1 style=\"font-size:16px;margin:8px;color:#1e4672\">" +
           page.title + "</h1><div style=\"margin:0 8px\">" + page.body + "</div></body></html>\n";
}

} // namespace

// Slots 0, 2, 3 and 4 are the top, left, right and bottom edges, fitted to the frame's width or
// height; 5 to 7 are buttons of fixed size. Another slot, 1 among them, gives an empty picture.
SkinPicture SamplePanelPicture(int slot, const PanelFrame& frame)
{
    const int w = frame.width, h = frame.height;
    switch (slot) {
    case 0: {
        SkinPicture p = Blank(w, 24, kFrame);
        for (int x = 0; x < w; ++x) Put(p, x, 0, kLight), Put(p, x, 1, kLight);
        // Six blocks stand in for a title, each 6 wide and 8 high, 9 pixels apart: columns 10 to
        // 15, then 19 to 24, up to 55 to 60.
        for (int i = 0; i < 6; ++i)
            for (int y = 8; y < 16; ++y)
                for (int x = 0; x < 6; ++x) Put(p, 10 + i * 9 + x, y, kTitle);
        // Rounded corners: the key colour is cut out of the window.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4 - y; ++x) Put(p, x, y, kKey), Put(p, w - 1 - x, y, kKey);
        return p;
    }
    case 2:
    case 3: {
        if (slot == 2) {
            SkinPicture p = Blank(6, h, kFrame);
            for (int y = 0; y < h; ++y) Put(p, 5, y, kLight);
            return p;
        }
        // Drawn in the two built-in colours because this picture is written without a colour
        // table, where EncodeGif can tell just these two apart.
        SkinPicture p = Blank(6, h, kBuiltInNavy);
        for (int y = 0; y < h; ++y) Put(p, 0, y, kBuiltInBlue);
        return p;
    }
    case 4: {
        SkinPicture p = Blank(w, 8, kFrame);
        for (int x = 0; x < w; ++x) Put(p, x, 0, kLight);
        // The cut corners widen downwards, from one pixel in row 4 to four in row 7, the reverse
        // of the top edge.
        for (int y = 4; y < 8; ++y)
            for (int x = 0; x < y - 3; ++x) Put(p, x, y, kKey), Put(p, w - 1 - x, y, kKey);
        return p;
    }
    case 5: return Button({60, 160, 60}, 0);
    case 6: return Button({190, 170, 40}, 1);
    case 7: return Button({190, 50, 50}, 2);
    default: return {};
    }
}

// Collects the colours and indexes first, since the table size is part of the header, then writes
// header, tables, image descriptor and packed data in the order GIF demands. With a table of its
// own, a picture may have at most 256 colours, because an index is one byte.
std::vector<std::uint8_t> EncodeGif(const SkinPicture& picture, GifTable table, bool interlaced, bool version87)
{
    std::vector<Colour> palette;
    std::vector<std::uint8_t> indexes;
    std::map<Colour, std::uint8_t> lookup;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const Colour c = {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
        if (table == GifTable::BuiltIn) {
            // Anything that is not the built-in blue turns into navy.
            indexes.push_back(c == kBuiltInBlue ? kBuiltInBlueIndex : kBuiltInNavyIndex);
            continue;
        }
        // A new colour gets the palette's size before it is added, so indexes follow the order of
        // first appearance: 0, 1, 2 and so on. A known colour keeps its index.
        auto [it, added] = lookup.try_emplace(c, static_cast<std::uint8_t>(palette.size()));
        if (added) palette.push_back(c);
        indexes.push_back(it->second);
    }
    // Finds the smallest power of two that holds the palette: two colours need 1 bit, three or
    // four need 2.
    int bits = 1;
    while ((1u << bits) < palette.size()) ++bits;
    // GIF allows no minimum code size below 2, so a two-colour button uses 2 here although its
    // table has just two entries.
    const int minSize = table == GifTable::BuiltIn ? 4 : std::max(2, bits);
    // The header can state only powers of two, so the palette is filled up with black to match;
    // otherwise a reader would take the bytes that follow as colours.
    palette.resize(std::size_t{1} << bits, Colour{0, 0, 0});

    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', static_cast<std::uint8_t>(version87 ? '7' : '9'), 'a'};
    Word(out, picture.width);
    Word(out, picture.height);
    // The high bit announces a global table and the low three bits hold its size as bits - 1: four
    // colours give 0x81.
    out.push_back(table == GifTable::Global ? static_cast<std::uint8_t>(0x80 | (bits - 1)) : 0);
    out.push_back(0);
    out.push_back(0);
    if (table == GifTable::Global)
        for (const Colour& c : palette) out.insert(out.end(), c.begin(), c.end());
    // Extension blocks came with GIF89a, so the 87a variant must go without. The length leaves out
    // the string's closing zero, and the zero byte after the text ends the block.
    if (!version87) { // a comment for readers to skip
        const char comment[] = "sample skin";
        out.insert(out.end(), {0x21, 0xFE, static_cast<std::uint8_t>(sizeof comment - 1)});
        out.insert(out.end(), comment, comment + sizeof comment - 1);
        out.push_back(0);
    }
    out.push_back(0x2C);
    Word(out, 0);
    Word(out, 0);
    Word(out, picture.width);
    Word(out, picture.height);
    // 0x40 marks interlaced rows and 0x80 a local table, whose size is coded as in the header.
    std::uint8_t packed = interlaced ? 0x40 : 0;
    if (table == GifTable::Local) packed |= static_cast<std::uint8_t>(0x80 | (bits - 1));
    out.push_back(packed);
    if (table == GifTable::Local)
        for (const Colour& c : palette) out.insert(out.end(), c.begin(), c.end());

    // Reorders whole rows before packing, in four passes. With 24 rows the order is 0, 8, 16, then
    // 4, 12, 20, then 2, 6, 10 and so on to 22, then the odd rows. The pixel data must fill width
    // times height, or the row copies would run past its end.
    if (interlaced) {
        std::vector<std::uint8_t> ordered;
        const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < picture.height; y += steps[pass])
                ordered.insert(ordered.end(), indexes.begin() + y * picture.width,
                               indexes.begin() + (y + 1) * picture.width);
        indexes.swap(ordered);
    }
    out.push_back(static_cast<std::uint8_t>(minSize));
    const std::vector<std::uint8_t> data = Lzw(indexes, minSize);
    // A block's length is a single byte, so the data is cut up: 600 bytes become blocks of 255,
    // 255 and 90. The zero length after the loop ends the image and 0x3B ends the file.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// Files written before a failure stay on disk. The board address goes in front of paths that
// already start with a slash.
bool WritePanelSkin(const std::filesystem::path& folder, const std::string& boardAddress, std::string* error)
{
    const auto skin = folder / "Interface" / "board";
    struct Image {
        int slot;
        const char* file;
        GifTable table;
        bool interlaced;
        bool version87;
    };
    const Image images[] = {
        {0, "top.gif", GifTable::Global, true, false},     // interlaced
        {2, "left.gif", GifTable::Global, false, true},    // GIF87a
        {3, "right.gif", GifTable::BuiltIn, false, false}, // no colour table at all
        {4, "bottom.gif", GifTable::Local, false, false},  // its own table only
        {5, "refresh.gif", GifTable::Global, false, false}, {6, "mini.gif", GifTable::Global, false, false},
        {7, "close.gif", GifTable::Global, false, false},
    };
    // Each frame's images once: the boards share theirs.
    for (const PanelFrame& frame : {kBoardFrame, kHelpFrame}) {
        // The frame's images text is a prefix to the file name; two frames with the same prefix
        // would overwrite each other's pictures.
        for (const Image& i : images)
            if (!WriteBytes(
                    skin / (frame.images + std::string(i.file)),
                    Complemented(EncodeGif(SamplePanelPicture(i.slot, frame), i.table, i.interlaced, i.version87)),
                    error))
                return false;
    }

    std::string container;
    for (const PageSample& page : kPages) {
        const std::string eol = page.crlf ? "\r\n" : "\n";
        const std::string dir = std::string("Interface\\board\\") + page.frame.images;
        const PanelFrame& f = page.frame;
        // The order carries the meaning, as the lines have no labels. The empty third line and an
        // empty x or y must keep their places, or all later values would move up. The width is
        // less by 12, the two side edges of 6 pixels each.
        const std::string lines[21] = {page.id,
                                       dir + "top.gif",
                                       "",
                                       dir + "left.gif",
                                       dir + "right.gif",
                                       dir + "bottom.gif",
                                       boardAddress + page.path,
                                       page.x,
                                       page.y,
                                       std::to_string(f.width - 12),
                                       std::to_string(f.height),
                                       "24",
                                       std::to_string(SampleButtonX(0, f)),
                                       std::to_string(kSampleButtonY),
                                       dir + "refresh.gif",
                                       std::to_string(SampleButtonX(1, f)),
                                       std::to_string(kSampleButtonY),
                                       dir + "mini.gif",
                                       std::to_string(SampleButtonX(2, f)),
                                       std::to_string(kSampleButtonY),
                                       dir + "close.gif"};
        // The last line gets its line end too, so the next page's record can follow directly.
        for (const std::string& line : lines) container += line + eol;
    }
    // Complemented as one piece once all the records are joined, line ends included.
    if (!WriteBytes(folder / "Interface" / "dialog1.dxr", Complemented(container), error)) return false;

    for (const PageSample& page : kPages) {
        // "/town?id=" gives "town"; without a question mark find returns npos and substr keeps the
        // whole name, as with "/help". Two pages with the same name would share one file.
        std::string name = page.path + 1;
        name = name.substr(0, name.find('?'));
        if (!WriteBytes(folder / "board" / (name + ".html"), BoardPage(page), error)) return false;
    }
    return true;
}

} // namespace sampledata
