/*
 * Packs icon and note numbers into short marked codes that travel inside ordinary chat text, and
 * unpacks note codes on arrival. PlanNoteSend picks the call and text for a note by chat mode, and
 * PlayReceivedNote plays one that came in.
 */
#include "chat/ChatCodes.h"

namespace chat {
namespace {

std::string MakeCode(int number, char start, char end)
{
    if (!CanCarry(number)) return {};
    // Adding 257 (0x0101) raises both bytes by one, so neither is zero inside the text. Note 300
    // (0x012C) becomes 0x022D, sent as 2D 02; DecodeNoteCode takes one off each byte and gets 300
    // again.
    const int v = number + 257;
    std::string code(kCodeLength, '\0');
    code[0] = start;
    code[1] = static_cast<char>(v & 0xFF);
    code[2] = static_cast<char>((v >> 8) & 0xFF);
    code[3] = end;
    return code;
}

} // namespace

// A low byte of 0xFF would carry and leave a zero byte: 255 + 257 = 0x0200. 0xFEFE is the top
// because it becomes 0xFFFF, the last value two bytes hold.
bool CanCarry(int number) { return number >= 0 && number <= 0xFEFE && (number & 0xFF) != 0xFF; }

std::string IconCode(int icon) { return MakeCode(icon, kIconCodeStart, kIconCodeEnd); }

std::string NoteCode(int note) { return MakeCode(note, kNoteCodeStart, kNoteCodeEnd); }

bool DecodeNoteCode(std::string_view text, int& note)
{
    if (text.size() != kCodeLength || text.front() != kNoteCodeStart || text.back() != kNoteCodeEnd) return false;
    const int low = static_cast<unsigned char>(text[1]);
    const int high = static_cast<unsigned char>(text[2]);
    note = (high - 1) * 256 | ((low - 1) & 0xFF);
    return true;
}

NoteSend PlanNoteSend(int mode, int note)
{
    NoteSend send;
    send.pendingCode = NoteCode(note);
    // A note that cannot be carried sends nothing: the line would otherwise go out
    // as an ordinary icon line with a balloon and a history record.
    if (send.pendingCode.empty()) return send;
    send.visibleText = IconCode(kNoteIcon);
    switch (mode) {
    case kModeYell:
        send.call = NoteSend::Call::yell;
        send.sentText = send.visibleText;
        send.setsPublicSign = true;
        break;
    case kModeChat: send.call = NoteSend::Call::chat; break;
    case kModeWhisper: send.call = NoteSend::Call::whisper; break;
    case kModeParty: send.call = NoteSend::Call::party; break;
    default: break;
    }
    // A yell sends the visible icon and leaves the note to the public sign; the other modes send
    // the note code itself.
    if (send.call != NoteSend::Call::none && mode != kModeYell) send.sentText = send.pendingCode;
    return send;
}

// True means the line was a note and is used up, so callers show no balloon and keep no record.
bool PlayReceivedNote(std::string_view text, INoteSound& sound)
{
    int note = 0;
    if (!DecodeNoteCode(text, note)) return false;
    if (sound.WorldNumber() >= kFirstPrivateWorld) sound.StopWorldMusic();
    sound.PlaySound(note, 1.0f);
    return true;
}

} // namespace chat
