/*
 * Reads the list of worlds, the object and scenery files that fill a world, and the table of
 * lighting keys. The functions that open a file hand its stream or bytes to a separate parser,
 * which can also be used on data from elsewhere. Object and scenery files share WalkBody, which
 * calls back for complete group heads and entries; the callbacks look item names up through the
 * sink and pass the objects on to it. These files and the world list go through g_sharedStream,
 * which is closed after parsing, while lighting keys use a local stream.
 */
#include "world/WorldFiles.h"

#include <cstdio>
#include <cstring>

#include "app/ErrorBox.h"
#include "app/YStream.h"
#include "platform/ByteText.h"
#include "radedoziraze/KWException.h"

namespace {

// Length of a magic without its terminating zero. The head read from the file has no terminator
// either, so it is compared with memcmp and must not be treated as a C string.
constexpr int kWorldMagicBytes = 14;
constexpr const char* kWorldListMagic = "yworld 1215bin";
constexpr const char* kOldListMagic = "yworld 0927bin";
constexpr BYTE kWorldGroupMark = 4;
constexpr LONG kWorldFilesFirstRoomWorld = 9999;
constexpr LONG kAdTowerClass = 17;
constexpr LONG kPortalClass = 20;

bool ReadMagic(CYStream& s, char (&head)[kWorldMagicBytes])
{
    s.ReadBytes(head, kWorldMagicBytes);
    // The overrun is tested after the read, so a file shorter than the magic fails here; callers
    // check this result before they look at head.
    return !s.IsOverrun();
}

// Copies at most 99 characters; true when the text had to be cut.
bool CopyWorldName(char (&dest)[kWorldNameBytes], const char* text)
{
    const size_t length = std::strlen(text);
    // The terminator needs one byte of the field: with 100 bytes, a name of 99 characters is kept
    // whole, while one of 100 keeps 99 and is reported as cut.
    const size_t kept = length < kWorldNameBytes ? length : kWorldNameBytes - 1;
    std::memcpy(dest, text, kept);
    dest[kept] = '\0';
    return kept < length;
}

enum class EntryResult { kEntry, kTruncated };

// One entry from its opening tag to its closing tag.
EntryResult ReadEntry(CYStream& s, WorldFileEntry& e)
{
    s.NextToken(); // the opening tag; its kind is not checked
    // The cast keeps the sign, so byte 0xFF becomes -1, the kind that the object parser asks for.
    e.kind = static_cast<signed char>(s.ReadByte());
    e.itemName = s.ReadString();
    // The order of this table is the order of the floats in the file.
    float* const values[] = {&e.x, &e.y, &e.z, &e.angle, &e.scale[0], &e.scale[1], &e.scale[2]};
    for (float* v : values) *v = s.ReadFloat();
    for (;;) {
        // Tested before each token, so a key or value that ran past the end turns the whole entry
        // into a truncated one and the loop cannot spin on an exhausted stream.
        if (s.IsOverrun()) return EntryResult::kTruncated;
        const LONG t = s.NextToken();
        if (t == kTokenCloseBracket) return EntryResult::kEntry;
        // Anything but a key before the closing tag means the entry is broken off.
        if (t != kTokenWord) return EntryResult::kTruncated;
        std::string key = s.Text();
        std::string value = s.ReadString();
        e.properties.emplace_back(std::move(key), std::move(value));
    }
}

// Walks the body: a token and a byte, a group after the byte 4, until the end token.
// onGroup (group, model) and onEntry (entry) see only complete entries.
template <class OnGroup, class OnEntry>
WorldFileStatus WalkBody(CYStream& s, const char* what, OnGroup onGroup, OnEntry onEntry)
{
    char head[kWorldMagicBytes];
    if (!ReadMagic(s, head) || std::memcmp(head, kWorldFileMagic, kWorldMagicBytes) != 0) {
        ShowErrorBox("Invalid World File");
        return WorldFileStatus::kBadMagic;
    }
    for (;;) {
        if (s.NextToken() == kTokenEnd) return WorldFileStatus::kRead;
        const BYTE mark = s.ReadByte();
        // Running out between groups counts as a normal end, unlike running out inside a group
        // head or an entry.
        if (s.IsOverrun()) return WorldFileStatus::kRead;
        if (mark != kWorldGroupMark) continue;
        const std::string group = s.ReadString();
        const std::string model = s.ReadString();
        // The count is a signed 16-bit number: 0xFFFF becomes -1 and the group then yields no
        // entries.
        const SHORT count = static_cast<SHORT>(s.ReadShort());
        // Checked before onGroup, so that a half-read model name is not passed on.
        if (s.IsOverrun()) {
            KWWarning("%s: the data ends inside a group head", what);
            return WorldFileStatus::kTruncated;
        }
        onGroup(group, model);
        for (SHORT i = 0; i < count; ++i) {
            // A new entry each turn keeps the properties of the previous one from carrying over.
            WorldFileEntry e;
            if (ReadEntry(s, e) == EntryResult::kTruncated) {
                KWWarning("%s: the data ends inside entry %d of group %s", what, static_cast<int>(i), group.c_str());
                // Entries before the broken one have already been given to onEntry and are not
                // taken back.
                return WorldFileStatus::kTruncated;
            }
            onEntry(e);
        }
    }
}

// Entries naming no template are skipped; the file gets one message for all of them.
class MissingTemplates {
public:
    explicit MissingTemplates(const char* what) : m_what(what) {}
    void Add(const std::string& name)
    {
        // Just the first name is kept as a sample; later ones raise the count.
        if (m_count++ == 0) m_first = name;
    }
    void Report() const
    {
        if (m_count == 0) return;
        KWWarning("%s: %d entries name no item template (the first %.99s); skipped", m_what, m_count, m_first.c_str());
        ShowErrorBox("There is no item whose id is %d...", 0);
    }

private:
    // Holds the pointer, not a copy, so the text must outlive this object.
    const char* m_what;
    int m_count = 0;
    std::string m_first;
};

// Closes the shared stream however the reading ends: the scene's sink may throw.
class SharedStreamCloser {
public:
    SharedStreamCloser() = default;
    ~SharedStreamCloser() { g_sharedStream.Close(); }
    SharedStreamCloser(const SharedStreamCloser&) = delete;
    SharedStreamCloser& operator=(const SharedStreamCloser&) = delete;
};

} // namespace

// ---- lighting keys ------------------------------------------------------------------

const LightKeys kBuiltinLightKeys = {{
    {947, 771, 0, 0, 0, 0, 3, 5, 161, 74, 1, 1, 0.0f},
    {947, 771, 0, 0, 0, 0, 3, 5, 161, 74, 1, 1, 0.0f},
    {947, 771, 0, 0, 0, 0, 3, 5, 161, 74, 1, 1, 0.0f},
    {726, 455, 168, 185, 215, -2, -2, 6, 181, 99, 5, 1, 0.0f},
    {726, 455, 168, 185, 171, -2, -2, 6, 218, 99, 5, 1, 0.0f},
    {1180, 416, 171, 185, 171, 0, 0, 0, 255, 109, 3, 0, 0.5f},
    {1500, 258, 171, 185, 171, 0, 0, 0, 255, 125, 2, 0, 0.5f},
    {1500, 258, 171, 185, 171, 0, 0, 0, 255, 125, 2, 0, 0.5f},
    {1500, 258, 171, 185, 171, 0, 0, 0, 255, 125, 2, 0, 0.5f},
    {1085, 416, 171, 185, 171, 0, 0, 0, 218, 109, 3, 0, 0.5f},
    {979, 495, 174, 97, 67, 3, -1, -2, 185, 86, 0, 1, 0.0f},
    {979, 495, 174, 97, 67, 3, -1, -2, 185, 86, 0, 1, 0.0f},
}};

// Starts from the built-in table and overwrites as many leading keys as the data holds whole, so
// keys always ends up complete. The result tells how many came from the data; null data gives 0. A
// record spans 52 bytes, so 130 bytes give two keys and the last 26 bytes are ignored.
int ParseLightKeys(const BYTE* data, size_t size, LightKeys& keys)
{
    keys = kBuiltinLightKeys;
    const size_t whole = data ? size / sizeof(LightKey) : 0;
    const int taken = whole < kLightKeyCount ? static_cast<int>(whole) : kLightKeyCount;
    for (int k = 0; k < taken; ++k) {
        const BYTE* at = data + static_cast<size_t>(k) * sizeof(LightKey);
        LONG words[12];
        // Words are put together from little-endian bytes, whatever the alignment of data: B3 03
        // 00 00 gives 0x3B3 = 947.
        for (int w = 0; w < 12; ++w)
            words[w] = static_cast<LONG>(static_cast<DWORD>(at[w * 4]) | (static_cast<DWORD>(at[w * 4 + 1]) << 8) |
                                         (static_cast<DWORD>(at[w * 4 + 2]) << 16) |
                                         (static_cast<DWORD>(at[w * 4 + 3]) << 24));
        LightKey& key = keys[static_cast<size_t>(k)];
        // This list fixes which file word goes to which field; its order must follow the file, not
        // the structure's declaration.
        LONG* const fields[] = {&key.fogStart, &key.fogDensity,  &key.fogRed,    &key.fogGreen,
                                &key.fogBlue,  &key.tintRed,     &key.tintGreen, &key.tintBlue,
                                &key.sunLevel, &key.keyReserved, &key.tintMode,  &key.night};
        for (int w = 0; w < 12; ++w) *fields[w] = words[w];
        const DWORD spare = static_cast<DWORD>(at[48]) | (static_cast<DWORD>(at[49]) << 8) |
                            (static_cast<DWORD>(at[50]) << 16) | (static_cast<DWORD>(at[51]) << 24);
        // The last word is a float, so its bits are copied without conversion: 0x3F000000 becomes
        // 0.5, not a huge number.
        std::memcpy(&key.keySpare, &spare, 4);
    }
    return taken;
}

// Gives a usable table whether or not the world has a file of its own; 0 means that the built-in
// keys were used throughout.
int ReadLightKeys(LONG worldNumber, LightKeys& keys)
{
    char path[64];
    std::snprintf(path, sizeof path, "World%d\\world_env.yb", static_cast<int>(worldNumber));
    CYStream s;
    if (!s.Open(path, false)) {
        keys = kBuiltinLightKeys;
        return 0;
    }
    // A negative length is treated as an empty file, because converting it to size_t would ask for
    // an enormous buffer.
    std::vector<BYTE> bytes(static_cast<size_t>(s.Length() > 0 ? s.Length() : 0));
    if (!bytes.empty()) s.ReadBytes(bytes.data(), static_cast<int>(bytes.size()));
    s.Close();
    const int taken = ParseLightKeys(bytes.data(), bytes.size(), keys);
    // The size test also reports files with bytes left over after the twelfth key, which the count
    // alone would not show.
    if (taken < kLightKeyCount || bytes.size() != sizeof(LightKeys))
        KWWarning("%s: %u bytes, %d whole keys read, the others built in", path, static_cast<unsigned>(bytes.size()),
                  taken);
    return taken;
}

// ---- the world list -----------------------------------------------------------------

int WorldList::FindWorldIndex(LONG id) const
{
    // Both limits are needed to stay inside the fixed arrays if worldCount holds more than
    // kMaxWorlds. The first match wins where ids repeat.
    for (int i = 0; i < worldCount && i < kMaxWorlds; ++i)
        if (worldIds[i] == id) return i;
    return -1;
}

// The comparison ignores case. 0xFFFF stands for a null or unknown name, and the id found is
// narrowed to 16 bits.
WORD WorldList::FindWorldIdByName(const char* name) const
{
    if (!name) return 0xFFFF;
    for (int i = 0; i < worldCount && i < kMaxWorlds; ++i)
        if (platform::EqualsNoCase(worldNames[i], name)) return static_cast<WORD>(worldIds[i]);
    return 0xFFFF;
}

const char* WorldList::FindWorldEntryById(LONG id) const
{
    const int i = FindWorldIndex(id);
    // The pointer leads into the list's own storage; inserting or deleting an entry can put
    // another name behind it.
    return i < 0 ? nullptr : worldNames[i];
}

// Ids are grouped by ten thousands, and a new entry goes in front of the first one of the
// following group, or at the end if there is none. With ids 1, 2, 10001 and group 0, id 10001 is
// found at index 2; it moves to index 3 and the new entry takes index 2 with id 3. Returns the new
// id, or -1 when the list is full.
LONG WorldList::InsertWorldEntry(LONG group, const char* name, LONG width, LONG height)
{
    if (worldCount < 0 || worldCount >= kMaxWorlds) {
        KWWarning("world list: full, %s not added", name ? name : "");
        return -1;
    }
    int at = worldCount;
    for (int i = 0; i < worldCount; ++i)
        if (worldIds[i] / 10000 == group + 1) {
            at = i;
            break;
        }
    // Runs from the end downwards so that each row is copied before it is overwritten. The four
    // arrays are parallel and must move together.
    for (int i = worldCount; i > at; --i) {
        std::memcpy(worldNames[i], worldNames[i - 1], kWorldNameBytes);
        worldIds[i] = worldIds[i - 1];
        worldWidths[i] = worldWidths[i - 1];
        worldHeights[i] = worldHeights[i - 1];
    }
    // Takes the number after its neighbour's; an entry placed at the front gets id 1.
    const LONG id = (at > 0 ? worldIds[at - 1] : 0) + 1;
    CopyWorldName(worldNames[at], name ? name : "");
    worldIds[at] = id;
    worldWidths[at] = width;
    worldHeights[at] = height;
    ++worldCount;
    return id;
}

void WorldList::DeleteWorldEntry(int index)
{
    if (index < 0 || index >= worldCount || index >= kMaxWorlds) return;
    // Closing the gap keeps the order that InsertWorldEntry searches by. The other ids stay as
    // they are, and the old last row simply falls outside worldCount.
    for (int i = index; i + 1 < worldCount; ++i) {
        std::memcpy(worldNames[i], worldNames[i + 1], kWorldNameBytes);
        worldIds[i] = worldIds[i + 1];
        worldWidths[i] = worldWidths[i + 1];
        worldHeights[i] = worldHeights[i + 1];
    }
    --worldCount;
}

// The list is emptied first, so a bad magic leaves no old worlds behind. Once the magic is
// accepted the result is true, even if the data breaks off later; the entries read up to then
// remain.
bool ParseWorldList(CYStream& s, WorldList& list)
{
    list = WorldList{};
    char head[kWorldMagicBytes];
    if (!ReadMagic(s, head) || (std::memcmp(head, kWorldListMagic, kWorldMagicBytes) != 0 &&
                                std::memcmp(head, kOldListMagic, kWorldMagicBytes) != 0)) {
        ShowErrorBox("Invalid World File");
        return false;
    }
    int dropped = 0;
    while (s.NextToken() == kTokenWord) {
        const std::string name = s.Text();
        const LONG id = s.ReadInt();
        const LONG width = s.ReadInt();
        const LONG height = s.ReadInt();
        if (s.IsOverrun()) {
            KWWarning("%s: the data ends inside the entry %.99s", kWorldListPath, name.c_str());
            break;
        }
        if (list.worldCount >= kMaxWorlds) {
            // Reading goes on past the limit just to count the entries for the warning below.
            ++dropped;
            continue;
        }
        const int i = list.worldCount;
        if (CopyWorldName(list.worldNames[i], name.c_str()))
            KWWarning("%s: the name %.99s... cut to 99 characters", kWorldListPath, name.c_str());
        list.worldIds[i] = id;
        list.worldWidths[i] = width;
        list.worldHeights[i] = height;
        ++list.worldCount;
    }
    if (dropped > 0) KWWarning("%s: %d entries past the first %d dropped", kWorldListPath, dropped, kMaxWorlds);
    return true;
}

bool LoadWorldList(WorldList& list)
{
    if (!g_sharedStream.Open(kWorldListPath, false)) {
        list = WorldList{};
        ShowErrorBox("There is no World lst File!!");
        return false;
    }
    const bool ok = ParseWorldList(g_sharedStream, list);
    g_sharedStream.Close();
    return ok;
}

// ---- object and scenery files -------------------------------------------------------

bool WorldObjectEntryWanted(LONG worldNumber, signed char kind, LONG id)
{
    if (kind != -1) return false;
    // The unsigned comparison sends negative world numbers to the room rule, since -1 becomes
    // 4294967295. The class is the upper half of an id: 0x110005 >> 16 is 17, so such an item is
    // refused outside rooms.
    if (static_cast<DWORD>(worldNumber) < static_cast<DWORD>(kWorldFilesFirstRoomWorld))
        return (id >> 16) != kAdTowerClass && id != 0xC0077 && id != 0xC00E6;
    return (id >> 16) == kPortalClass; // rooms take only portals from this file
}

WorldFileStatus ParseWorldObjects(CYStream& s, const char* what, LONG worldNumber, IWorldFileSink& sink)
{
    MissingTemplates missing(what);
    const WorldFileStatus status = WalkBody(
        s, what, [](const std::string&, const std::string&) {},
        [&](const WorldFileEntry& e) {
            if (e.kind != -1) return; // the entry and its properties make nothing
            const LONG id = sink.FindItemIdByName(e.itemName.c_str());
            // This comes before the test for id 0. Outside rooms id 0 passes and is reported as
            // missing; in rooms its class is not the portal class, so unknown names are dropped
            // without a message.
            if (!WorldObjectEntryWanted(worldNumber, e.kind, id)) return;
            if (id == 0) {
                missing.Add(e.itemName);
                return;
            }
            sink.AddWorldObject(id, e);
        });
    missing.Report();
    return status;
}

// Unlike the object parser, this takes entries of any kind and has no room rule. A group's model
// reaches the sink before the group's entries.
WorldFileStatus ParseWorldScenery(CYStream& s, const char* what, IWorldFileSink& sink)
{
    MissingTemplates missing(what);
    const WorldFileStatus status = WalkBody(
        s, what,
        [&](const std::string&, const std::string& model) {
            if (!model.empty()) sink.SetWorldModel(model.c_str());
        },
        [&](const WorldFileEntry& e) {
            const LONG id = sink.FindItemIdByName(e.itemName.c_str());
            if (id == 0) {
                missing.Add(e.itemName);
                return;
            }
            sink.AddSceneryObject(id, e);
        });
    // Reported after the walk whatever its status, so names missing before a truncation are still
    // told.
    missing.Report();
    return status;
}

WorldFileStatus ReadWorldObjects(const char* path, LONG worldNumber, LONG debugLevel, IWorldFileSink& sink)
{
    if (!g_sharedStream.Open(path, false)) {
        // debugLevel decides just whether the user sees a message; the caller gets kMissing either
        // way.
        if (debugLevel != 0) ShowErrorBox("There is no World File!!");
        return WorldFileStatus::kMissing;
    }
    // Made only after the open succeeded; its destructor runs once the parser has produced its
    // status.
    const SharedStreamCloser closer;
    return ParseWorldObjects(g_sharedStream, path, worldNumber, sink);
}

WorldFileStatus ReadWorldScenery(const char* path, IWorldFileSink& sink)
{
    // A world without scenery gives no message box, only the status.
    if (!g_sharedStream.Open(path, false)) return WorldFileStatus::kMissing;
    const SharedStreamCloser closer;
    return ParseWorldScenery(g_sharedStream, path, sink);
}
