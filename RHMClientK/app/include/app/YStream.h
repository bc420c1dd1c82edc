// The one reader and writer of the client's data files. A stream reads a file in
// text mode (words, numbers, quoted strings, punctuation, "//" comments) or in
// binary mode (the whole file in memory, read as tagged tokens or as raw
// little-endian values at a moving position), or holds a pack (a directory of named
// entries) for the raw readers.
//
// Names are installation names ("Interface\strings.lst"), resolved under the
// installation root. Every raw read is checked against the data: a read past the end
// yields zeros and marks the stream as overrun, which loaders test with IsOverrun().
#pragma once

#include <atomic>
#include <thread>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/Types.h"

enum TokenKind : LONG {
    kTokenWord = 0,
    kTokenNumber = 1,
    kTokenEnd = 2,
    kTokenComma = 44,
    kTokenColon = 58,
    kTokenSemicolon = 59, // binary mode: a 16-bit integer, in intValue
    kTokenError = 60,
    kTokenOpenBracket = 91,
    kTokenCloseBracket = 93,
    kTokenOpenBrace = 123,
    kTokenCloseBrace = 125,
};

class CYStream {
public:
    static constexpr int kTextBytes = 1000;

    CYStream() = default;
    ~CYStream();
    CYStream(const CYStream&) = delete;
    CYStream& operator=(const CYStream&) = delete;

    bool Open(const char* path, bool textMode);
    // Reads bytes held in memory as a file of the given mode (the stream keeps a copy).
    bool OpenMemory(const BYTE* bytes, size_t size, bool textMode);
    bool OpenWrite(const char* path, bool textMode);
    void Close();
    bool OpenPack(const char* path);
    void ClosePack();
    bool SeekPack(const char* name);
    // Where the entry found by the last SeekPack ends: the next entry's offset, or the
    // end of the pack.
    LONG PackEntryEnd() const { return m_entryEnd; }
    void EndPackEntry() {}

    LONG NextToken();
    void UngetToken() { m_ungetPending = true; }

    int ReadChar();
    BYTE ReadByte();
    WORD ReadShort();
    LONG ReadInt();
    LONG ReadLong() { return ReadInt(); }
    float ReadFloat();
    // The bytes up to and including a NUL, into text (at most 999 kept).
    const char* ReadString();
    void ReadBytes(void* dest, int n);
    // A 4-byte length n, then n bytes into dest. A length outside 0..capacity or past
    // the end of the data is refused: nothing is copied, length is 0 and the stream
    // is marked overrun.
    void ReadBlock(void* dest, int capacity, int& length);

    void WriteChar(char ch);
    void WriteShort(WORD v);
    void WriteInt(LONG v);
    void WriteLong(LONG v) { WriteInt(v); }
    void WriteString(const char* s);
    void WriteBlock(const void* bytes, int n);

    LONG Kind() const { return m_kind; }
    float NumberValue() const { return m_numberValue; }
    LONG IntValue() const { return m_intValue; }
    const char* Text() const { return m_text; }
    bool IsTextMode() const { return m_textMode; }
    LONG Position() const { return m_position; }
    void SetPosition(LONG p) { m_position = p; }
    LONG Length() const { return m_length; }
    bool IsOverrun() const { return m_overrun; }
    bool IsOpen() const { return m_file != nullptr || m_packFile != nullptr || m_memoryOpen; }

    // A thread that holds the stream alone (the loader beside the front window):
    // while it does, opening it from any other thread fails with a warning instead of
    // reading or closing under the holder. Released by the holder; nested claims are
    // not counted.
    void Claim();
    void Release();
    bool ClaimedByAnotherThread() const;

private:
    // False (and a warning naming what) when another thread holds the stream.
    bool MayOpen(const char* what) const;

    LONG ScanTextToken();
    LONG ScanBinaryToken();
    int TextGet();
    void TextUnget(int c);
    bool Take(void* dest, int n);
    bool LoadWhole(std::FILE* f);

    std::FILE* m_packFile = nullptr;
    std::map<std::string, LONG> m_directory;
    LONG m_entryEnd = 0;
    std::FILE* m_file = nullptr;
    float m_numberValue = 0;
    LONG m_intValue = 0;
    char m_text[kTextBytes] = {};
    LONG m_kind = kTokenError;
    bool m_textMode = false;
    bool m_ungetPending = false;
    std::vector<BYTE> m_data;
    LONG m_position = 0;
    LONG m_length = 0;
    bool m_ownsBuffer = true;
    bool m_overrun = false;
    int m_pushback = -2;                    // one character pushed back in text mode; -2 when none
    std::vector<BYTE> m_memoryText;         // the bytes behind a text stream opened from memory
    bool m_memoryOpen = false;              // a binary stream opened from memory
    std::atomic<std::thread::id> m_owner{}; // the claiming thread; none when unclaimed
};

// Holds a stream for the current thread for a scope.
class CYStreamClaim {
public:
    explicit CYStreamClaim(CYStream& s) : m_stream(s) { m_stream.Claim(); }
    ~CYStreamClaim() { m_stream.Release(); }
    CYStreamClaim(const CYStreamClaim&) = delete;
    CYStreamClaim& operator=(const CYStreamClaim&) = delete;

private:
    CYStream& m_stream;
};

// The process-wide stream the item, model, world and pack loaders share in turn.
extern CYStream g_sharedStream;
// Line ends passed by the text scanner, across every stream; only for messages.
extern LONG g_tokenLineCount;

// Trace entry other subsystems call; it has no effect.
void DebugTrace(const char* format, ...) RHM_PRINTF(1, 2);
