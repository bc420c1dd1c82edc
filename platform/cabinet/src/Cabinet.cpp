/*
 * Lists and unpacks cabinet files with libmspack, which does its file work through the callbacks
 * defined here. ListCabinet and ExtractCabinet each build a Decompressor on g_ourSystem, pass the
 * checks of OpenCabinet, then walk the linked list of entries and turn each into a CabinetFile
 * with Describe. Two thread-local variables link the callbacks to the extraction loop: t_lastErrno
 * brings the system error out, t_writeLeft takes the output limit in. Both outlive a single file,
 * so ExtractCabinet sets them anew before each extract call.
 */
#include "platform/Cabinet.h"

#include <fcntl.h>
#include <mspack.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Our file layer: read opens only, or new files for writing; every error number
// is kept so the caller can report it.
struct OurFile {
    int fd = -1;
    bool writing = false;
};

// Per thread, so that extractions running on different threads do not mix their errors. The
// callbacks set it on failure and do not clear it on success, so a caller zeroes it before the
// libmspack call it wants to judge.
thread_local int t_lastErrno = 0;
// The bytes the file being extracted may still take: what its entry states, never more.
thread_local uint64_t t_writeLeft = 0;

struct mspack_file* OpenFile(struct mspack_system*, const char* name, int mode)
{
    // O_NOFOLLOW fails the open when the last path component is a symbolic link, for the cabinet
    // itself as well as for an output.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    bool writing = false;
    switch (mode) {
    case MSPACK_SYS_OPEN_READ: flags |= O_RDONLY; break;
    case MSPACK_SYS_OPEN_WRITE:
        // O_EXCL makes an existing file an error instead of truncating it; the cleanup in
        // ExtractCabinet relies on this to know which files it made.
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        writing = true;
        break;
    default: t_lastErrno = EINVAL; return nullptr;
    }
    const int fd = ::open(name, flags, 0600);
    if (fd < 0) {
        t_lastErrno = errno;
        return nullptr;
    }
    auto* f = new OurFile;
    f->fd = fd;
    f->writing = writing;
    return reinterpret_cast<struct mspack_file*>(f);
}

void CloseFile(struct mspack_file* file)
{
    auto* f = reinterpret_cast<OurFile*>(file);
    if (!f) return;
    // A late write error (a full disk, say) shows at close; making the bytes durable
    // is the caller's, who may sync many files at once.
    if (::close(f->fd) != 0 && f->writing) t_lastErrno = errno;
    delete f;
}

int ReadFile(struct mspack_file* file, void* buffer, int bytes)
{
    auto* f = reinterpret_cast<OurFile*>(file);
    if (!f || bytes < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(f->fd, buffer, static_cast<size_t>(bytes));
        // A signal that came before any byte was read is no failure, so the read is repeated. A
        // result of 0 goes back as it is and means end of file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) t_lastErrno = errno;
        return static_cast<int>(n);
    }
}

int WriteFile(struct mspack_file* file, void* buffer, int bytes)
{
    auto* f = reinterpret_cast<OurFile*>(file);
    if (!f || bytes < 0) return -1;
    // The whole block is charged before any of it is written. With 10 bytes stated, a first block
    // of 8 leaves 2, so a following block of 4 is refused with EFBIG and none of it reaches the
    // file.
    if (static_cast<uint64_t>(bytes) > t_writeLeft) {
        t_lastErrno = EFBIG;
        return -1;
    }
    t_writeLeft -= static_cast<uint64_t>(bytes);
    int done = 0;
    while (done < bytes) {
        const ssize_t n = ::write(f->fd, static_cast<char*>(buffer) + done, static_cast<size_t>(bytes - done));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing yet reports no error would keep this loop turning, so it ends
        // as EIO.
        if (n <= 0) {
            t_lastErrno = n < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<int>(n);
    }
    return done;
}

int SeekFile(struct mspack_file* file, off_t offset, int mode)
{
    auto* f = reinterpret_cast<OurFile*>(file);
    if (!f) return -1;
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return ::lseek(f->fd, offset, whence) < 0 ? -1 : 0;
}

off_t TellFile(struct mspack_file* file)
{
    auto* f = reinterpret_cast<OurFile*>(file);
    return f ? ::lseek(f->fd, 0, SEEK_CUR) : -1;
}

void Message(struct mspack_file*, const char*, ...) {}
void* Alloc(struct mspack_system*, size_t bytes) { return std::malloc(bytes); }
void Free(void* p) { std::free(p); }
// libmspack names the source first while memmove wants the destination first, hence the swap.
void Copy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

// Filled by position, so the order must match the members of mspack_system. The table holds no
// state of its own, which lets every Decompressor here share it.
struct mspack_system g_ourSystem = {OpenFile, CloseFile, ReadFile, WriteFile, SeekFile, TellFile,
                                    Message,  Alloc,     Free,     Copy,      nullptr};

// Owns the libmspack reader and the cabinet opened with it, so every early return in the functions
// below releases both.
struct Decompressor {
    explicit Decompressor(struct mspack_system* sys) : cabd(mspack_create_cab_decompressor(sys)) {}
    ~Decompressor()
    {
        if (cabd) {
            // The cabinet goes first, because closing it needs the reader that opened it.
            if (cab) cabd->close(cabd, cab);
            mspack_destroy_cab_decompressor(cabd);
        }
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    struct mscab_decompressor* cabd = nullptr;
    struct mscabd_cabinet* cab = nullptr;
};

CabinetFailure OpenCabinet(Decompressor& d, const std::filesystem::path& cabinet, CabinetOutcome& out)
{
    if (!d.cabd) {
        out.message = "no cabinet reader";
        return CabinetFailure::Open;
    }
    // Cleared so that errorNumber stays 0 for a file that opens and reads well but is not a
    // cabinet.
    t_lastErrno = 0;
    d.cab = d.cabd->open(d.cabd, const_cast<char*>(cabinet.c_str()));
    if (!d.cab) {
        const int err = d.cabd->last_error(d.cabd);
        out.errorNumber = t_lastErrno;
        out.message = err == MSPACK_ERR_OPEN ? "cannot open the cabinet" : "not a readable cabinet";
        return err == MSPACK_ERR_OPEN ? CabinetFailure::Open : CabinetFailure::Damaged;
    }
    // A file in a set may start or end in a neighbouring cabinet, so a set is turned away before
    // any entry is read. d.cab stays set and the destructor closes it.
    if (d.cab->flags & (MSCAB_HDR_PREVCAB | MSCAB_HDR_NEXTCAB) || d.cab->next) {
        out.message = "part of a cabinet set";
        return CabinetFailure::Continued;
    }
    return CabinetFailure::None;
}

CabinetFile Describe(const struct mscabd_file* f)
{
    CabinetFile file;
    file.name = f->filename ? f->filename : "";
    file.length = f->length;
    // DOS dates count years from 1980 in seven bits; an earlier year is stored as 1980. For
    // example, 15 March 2004 gives 24 << 9 | 3 << 5 | 15 = 0x306F.
    const int year = f->date_y >= 1980 ? f->date_y - 1980 : 0;
    file.dosDate = static_cast<WORD>((year & 0x7F) << 9 | (f->date_m & 15) << 5 | (f->date_d & 31));
    // Seconds have five bits and are kept in steps of two, so an odd second is rounded down:
    // 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 0x6DAF.
    file.dosTime = static_cast<WORD>((f->time_h & 31) << 11 | (f->time_m & 63) << 5 | ((f->time_s / 2) & 31));
    return file;
}

} // namespace

CabinetOutcome ListCabinet(const std::filesystem::path& cabinet, std::vector<CabinetFile>* files)
{
    CabinetOutcome out;
    Decompressor d(&g_ourSystem);
    out.failure = OpenCabinet(d, cabinet, out);
    if (out.failure != CabinetFailure::None) return out;
    // Entries are appended to what the vector already holds. With a null vector the call still
    // checks that the cabinet opens.
    for (const struct mscabd_file* f = d.cab->files; f; f = f->next)
        if (files) files->push_back(Describe(f));
    return out;
}

CabinetOutcome ExtractCabinet(const std::filesystem::path& cabinet, const CabinetTargetFn& target,
                              const CabinetDoneFn& extracted)
{
    CabinetOutcome out;
    Decompressor d(&g_ourSystem);
    out.failure = OpenCabinet(d, cabinet, out);
    if (out.failure != CabinetFailure::None) return out;
    for (struct mscabd_file* f = d.cab->files; f; f = f->next) {
        const CabinetFile file = Describe(f);
        const std::optional<std::filesystem::path> path = target(file);
        if (!path) {
            out.failure = CabinetFailure::Refused;
            out.message = "file refused";
            return out;
        }
        t_lastErrno = 0;
        // WriteFile counts down from here, so damaged data cannot unpack to more than the entry
        // states.
        t_writeLeft = file.length;
        const int err = d.cabd->extract(d.cabd, f, const_cast<char*>(path->c_str()));
        // Both are tested because CloseFile returns nothing: a write error that shows at close
        // leaves err at MSPACK_ERR_OK and can be seen in t_lastErrno alone.
        if (err != MSPACK_ERR_OK || t_lastErrno != 0) {
            const bool local =
                err == MSPACK_ERR_OPEN || err == MSPACK_ERR_WRITE || (err == MSPACK_ERR_OK && t_lastErrno);
            out.failure = local ? CabinetFailure::Write : CabinetFailure::Damaged;
            out.errorNumber = t_lastErrno;
            out.message = local ? "cannot write the output file" : "damaged cabinet data";
            std::error_code ec;
            // After a failed open the path may name a file that was there before, which must
            // survive. After other errors the partial output is removed, and a failure to remove
            // it is ignored.
            if (err != MSPACK_ERR_OPEN) std::filesystem::remove(*path, ec);
            return out;
        }
        ++out.files;
        // By now the file is counted and closed. If the callback refuses it, it stays on disk, and
        // removing it is up to the caller.
        if (extracted && !extracted(file, *path)) {
            out.failure = CabinetFailure::Refused;
            out.message = "file refused after extraction";
            return out;
        }
    }
    return out;
}

bool ExtractCabinetPlain(const std::filesystem::path& cabinet, const std::filesystem::path& folder)
{
    // A null system selects libmspack's default file functions, so t_writeLeft and t_lastErrno
    // play no part in this extraction.
    Decompressor d(nullptr);
    if (!d.cabd) return false;
    d.cab = d.cabd->open(d.cabd, const_cast<char*>(cabinet.c_str()));
    if (!d.cab) return false;
    for (struct mscabd_file* f = d.cab->files; f; f = f->next) {
        std::string name = f->filename;
        for (char& c : name)
            if (c == '\\') c = '/';
        const std::filesystem::path out = folder / name;
        if (d.cabd->extract(d.cabd, f, const_cast<char*>(out.c_str())) != MSPACK_ERR_OK) return false;
    }
    return true;
}

} // namespace platform
