/*
 * Turns chat server calls into lines of text in a log that the test hands in, so a whole run can
 * be compared with a list of strings. Message text goes through Printable and colours through Hex
 * before the parts are joined with spaces. Each line is written before the result is returned, so
 * a call that reports failure is logged too.
 */
#include "ChatFakes.h"

#include <cstdio>

namespace chatfake {

std::string Printable(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        // Bytes outside 0x20 to 0x7E become a four-character escape, so 0x82 is written as \x82.
        // The loop takes bytes as unsigned, which keeps high ones from turning negative. A
        // backslash in the text is not escaped.
        if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {
std::string Hex(DWORD v)
{
    char b[12];
    std::snprintf(b, sizeof b, "%08X", v);
    return b;
}
} // namespace

bool Calls::SendChatMessage(const std::string& text, DWORD colour)
{
    m_log->push_back("SendChatMessage " + Printable(text) + " " + Hex(colour));
    return transportWorks;
}

bool Calls::SendYellMessage(const std::string& text, DWORD colour)
{
    m_log->push_back("SendYellMessage " + Printable(text) + " " + Hex(colour));
    return transportWorks;
}

bool Calls::SendWhisperMessage(const std::string& text, SSMACHINEID target, DWORD targetColour, DWORD otherColour)
{
    m_log->push_back("SendWhisperMessage " + Printable(text) + " " + std::to_string(static_cast<DWORD>(target)) + " " +
                     Hex(targetColour) + " " + Hex(otherColour));
    return transportWorks;
}

bool Calls::SendPartyMessage(const std::string& text, DWORD memberColour, DWORD otherColour)
{
    m_log->push_back("SendPartyMessage " + Printable(text) + " " + Hex(memberColour) + " " + Hex(otherColour));
    return transportWorks;
}

bool Calls::SetupPublicInformation(const std::string& text)
{
    m_log->push_back("SetupPublicInformation " + Printable(text));
    return transportWorks;
}

bool Calls::ShutdownPublicInformation()
{
    m_log->push_back("ShutdownPublicInformation");
    return transportWorks;
}

std::string Host::UiString(int index)
{
    const auto it = strings.find(index);
    // An index without a test string reads back as its number: 35 gives "s35".
    return it == strings.end() ? "s" + std::to_string(index) : it->second;
}

} // namespace chatfake
