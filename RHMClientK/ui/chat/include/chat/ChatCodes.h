// The two four-byte codes that travel inside chat texts. Both carry a number as
// v = number + 257, low byte first, between a start and an end byte, so that no byte
// of the code is 0 and it can sit inside a zero-terminated text:
//   icon code  0x01, low(v), high(v), 0x02   a picture drawn inside the text
//   note code  0x02, low(v), high(v), 0x01   an instrument's note, a sound id
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

namespace chat {

inline constexpr char kIconCodeStart = 0x01;
inline constexpr char kIconCodeEnd = 0x02;
inline constexpr char kNoteCodeStart = 0x02;
inline constexpr char kNoteCodeEnd = 0x01;
inline constexpr size_t kCodeLength = 4;

// The chat icon that stands for a note wherever the note itself is not sent.
inline constexpr int kNoteIcon = 120;

// Stand-ins for lines between other people that this user must not read.
inline constexpr std::string_view kMaskedWhisper = "..$#^&@...";
inline constexpr std::string_view kMaskedParty = "Party:..$#^&@...";

// A number can be carried only when neither of its two bytes is 0xFF (the code
// would hold a 0 byte, or decoding would not give it back): 0 to 0xFEFE.
bool CanCarry(int number);

// The code of a number; empty when the number cannot be carried.
std::string IconCode(int icon);
std::string NoteCode(int note);

// True when text is exactly one note code; then note is its number. Anything else
// (a longer text starting with a note code, an icon code) leaves note untouched.
bool DecodeNoteCode(std::string_view text, int& note);

// The chat modes the line acts on.
enum ChatMode : int { kModeYell = 0, kModeChat = 1, kModeWhisper = 2, kModeParty = 4 };

// What sending a note through the chat line does in one mode. The line shows the
// note icon; in the modes that carry codes the note code itself goes out, in yell
// mode only the shown icon is yelled and becomes the public sign (a yell is a
// picture over the avatar, not a sound). A sent note never makes an own balloon
// and is never stored in the history.
struct NoteSend {
    enum class Call { none, yell, chat, whisper, party };
    Call call = Call::none;
    std::string pendingCode; // queued for the Enter handler
    std::string visibleText; // put into the line
    std::string sentText;    // what the call carries
    bool setsPublicSign = false;
};
NoteSend PlanNoteSend(int mode, int note);

// What a received note needs of the client: the world it is in, its background
// music and the sound player. The main window installs the real one; tests record.
class INoteSound {
public:
    virtual ~INoteSound() = default;
    virtual LONG WorldNumber() = 0;
    virtual void StopWorldMusic() = 0;
    virtual void PlaySound(LONG id, float volume) = 0;
};

// Worlds from this number on are private rooms, whose music would drown the notes.
inline constexpr LONG kFirstPrivateWorld = 9999;

// Checks a received chat text before anything else is done with it. A note only
// sounds (after stopping a private room's music) and the caller shows no balloon
// and stores nothing: true. Any other text: false, nothing done.
bool PlayReceivedNote(std::string_view text, INoteSound& sound);

} // namespace chat
