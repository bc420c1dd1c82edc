/*
 * Loads a portal list from an installation file whose bytes are stored bit-inverted, and looks up
 * its records. LoadPortalList restores the bytes in memory, hands them to a CYStream and pulls
 * tokens through Reader in a fixed order, followed by options up to a closing bracket. Image names
 * turn into interface file names and go to the icon loader the caller supplies. The list owns the
 * records, and lookups return plain pointers into it.
 */
#include "app/PortalList.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/YStream.h"
#include "platform/AppFolders.h"
#include "platform/PathResolver.h"

PortalInfo::PortalInfo(LONG x_, LONG y_, LONG width_, LONG height_, FXIcon* normal, FXIcon* pressed, FXIcon* disabled,
                       const std::string& key_, const std::string& title_, const std::string& description_,
                       const std::string& placeCode_)
    : x(x_), y(y_), width(width_), height(height_), normalIcon(normal), pressedIcon(pressed), disabledIcon(disabled),
      key(key_), title(title_), description(description_), placeCode(placeCode_)
{
    // These values stay until a "pos" option in the list replaces them.
    position[0] = position[1] = position[2] = -1.0f;
}

// The name is cut at its first dot, and only a gif extension, in either case, is kept: "map.GIF"
// becomes "map.gif", while "map.tga" and plain "map" both become "map.jpg".
std::string PortalImageFile(const std::string& imageName)
{
    const size_t dot = imageName.find('.');
    const std::string base = imageName.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : imageName.substr(dot + 1);
    return "Interface\\" + base + (platform::EqualsNoCase(ext, "gif") ? ".gif" : ".jpg");
}

// Fields are counted from 0 between underscores: in "a_b_c" field 1 is "b". A missing field and an
// empty one both give an empty string, so callers cannot tell them apart.
std::string PortalKeyField(const std::string& key, int n)
{
    if (n < 0) return std::string();
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t underscore = key.find('_', start);
        if (underscore == std::string::npos) return std::string();
        start = underscore + 1;
    }
    // The last field has no underscore after it and runs to the end of the key.
    const size_t end = key.find('_', start);
    return key.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Returns the first match, ignoring case, or null. The list keeps ownership, so the pointer dies
// when the list is cleared, as a reload does.
const PortalInfo* FindPortalByKey(const PortalList& list, const std::string& key)
{
    for (const auto& portal : list)
        if (portal && platform::EqualsNoCase(portal->key, key)) return portal.get();
    return nullptr;
}

namespace {

// Numbers are truncated towards zero; a value outside 32 bits saturates.
LONG Truncate(float v)
{
    // Only NaN differs from itself; converting it to an integer would be undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return 0x7FFFFFFF;
    if (v <= -2147483648.0f) return static_cast<LONG>(0x80000000u);
    return static_cast<LONG>(std::trunc(v));
}

// Text() reads the current token, and the Next calls move on by one token first. The stream is
// held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(CYStream& s) : m_s(s) {}
    LONG Next() { return m_s.NextToken(); }
    std::string Text() const { return m_s.Text(); }
    std::string NextText()
    {
        Next();
        return Text();
    }
    float NextNumber()
    {
        Next();
        return m_s.NumberValue();
    }

private:
    CYStream& m_s;
};

} // namespace

constexpr size_t kMaxPortalListFile = size_t{16} << 20;

bool LoadPortalList(const char* path, PortalList& list, bool loadImages, const PortalIconLoader& loadIcon)
{
    auto file = platform::ResolveInstallFile(path ? path : "");
    if (!file) return false;
    // A list that cannot be read (a folder, unreadable, absurdly big) is no list.
    std::string text;
    if (!platform::ReadWholeFile(*file, text, kMaxPortalListFile)) return false;
    std::vector<BYTE> bytes(text.begin(), text.end());
    for (BYTE& b : bytes) b = static_cast<BYTE>(~b);

    // The plain text goes to the token reader straight from memory: nothing is
    // written beside the installation's file.
    CYStream stream;
    if (!stream.OpenMemory(bytes.data(), bytes.size(), true)) return false;
    // Cleared only once the stream is open, so the failures above leave the caller's old list in
    // place.
    list.clear();
    Reader r(stream);

    // The name "NULL" in any case, loading without images, and a missing loader all give a null
    // icon.
    auto icon = [&](const std::string& name) -> FXIcon* {
        if (platform::EqualsNoCase(name, "NULL") || !loadImages || !loadIcon) return nullptr;
        return loadIcon(PortalImageFile(name));
    };

    // Here kind belongs to the token that is the key of the next record.
    for (LONG kind = r.Next(); kind != kTokenEnd;) {
        const std::string key = r.Text();
        r.Next(); // the opening bracket
        const std::string title = r.NextText();
        const std::string description = r.NextText();
        // Each value is read in its own statement because the evaluation order of function
        // arguments is unspecified; reading inside the constructor call could mix up the fields.
        const LONG x = Truncate(r.NextNumber());
        const LONG y = Truncate(r.NextNumber());
        const LONG width = Truncate(r.NextNumber());
        const LONG height = Truncate(r.NextNumber());
        const std::string normal = r.NextText(), pressed = r.NextText(), disabled = r.NextText();
        const std::string placeCode = r.NextText();
        FXIcon* normalIcon = icon(normal);
        FXIcon* pressedIcon = icon(pressed);
        FXIcon* disabledIcon = icon(disabled);
        auto record = std::make_unique<PortalInfo>(x, y, width, height, normalIcon, pressedIcon, disabledIcon, key,
                                                   title, description, placeCode);
        // Options may come in any order and may repeat, the later one winning. Each branch must
        // consume exactly its own values, or the next value is taken for an option name.
        for (kind = r.Next(); kind != kTokenCloseBracket; kind = r.Next()) {
            const std::string option = r.Text();
            if (kind == kTokenWord && platform::EqualsNoCase(option, "pos")) {
                // Four numbers follow "pos": three coordinates, then the angle.
                for (float& p : record->position) p = r.NextNumber();
                record->angle = r.NextNumber();
            } else if (kind == kTokenWord && platform::EqualsNoCase(option, "button")) {
                // Any word other than "disable" clears the flag; "show" and "move" work the same
                // way with their own words.
                record->buttonDisabled = platform::EqualsNoCase(r.NextText(), "disable");
            } else if (kind == kTokenWord && platform::EqualsNoCase(option, "image")) {
                record->crowdedIcon = icon(r.NextText());
            } else if (kind == kTokenWord && platform::EqualsNoCase(option, "show")) {
                record->hidden = platform::EqualsNoCase(r.NextText(), "hide");
            } else if (kind == kTokenWord && platform::EqualsNoCase(option, "move")) {
                record->moveDisabled = platform::EqualsNoCase(r.NextText(), "disable");
            } else if (kind == kTokenWord && platform::EqualsNoCase(option, "type")) {
                record->buildingType = Truncate(r.NextNumber());
            } else if (kind == kTokenWord && platform::EqualsNoCase(option, "name")) {
                record->displayName = r.NextText();
            } else {
                // An unknown key, or the end of the file inside an entry: the entry
                // being built is dropped and the load ends.
                stream.Close();
                return true;
            }
        }
        // Reached only after the closing bracket, so the list holds complete records. Repeated
        // keys are all kept, and FindPortalByKey finds the first.
        list.push_back(std::move(record));
        kind = r.Next();
    }
    stream.Close();
    return true;
}
