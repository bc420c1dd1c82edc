// Recording fakes of what the chat line and bar reach outside the toolkit: the host
// (main window, avatar, world) and the server calls. Everything lands in one log, in
// order, as text.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chat/ChatCalls.h"
#include "chat/ChatLineHost.h"
#include "chat/FXChattingHistoryDialog.h"

namespace chatfake {

std::string Printable(const std::string& bytes);

// The history dialog's host: the avatar's name ("Me" unless given), the top bar's
// bottom (none unless set), a window rather than the full screen, and a fixed time.
class HistoryHost : public IChatHistoryHost {
public:
    explicit HistoryHost(std::string avatar = "Me") : m_avatar(std::move(avatar)) {}
    std::string AvatarName() override { return m_avatar; }
    FXint TopBarBottom() override { return topBarBottom; }
    bool ScreenModeFlag() override { return false; }
    int32_t Now() override { return 1100000000; }
    FXint topBarBottom = 0;

private:
    std::string m_avatar;
};

class Calls : public chat::IChatCalls {
public:
    explicit Calls(std::vector<std::string>& log) : m_log(&log) {}
    bool SendChatMessage(const std::string& text, DWORD colour) override;
    bool SendYellMessage(const std::string& text, DWORD colour) override;
    bool SendWhisperMessage(const std::string& text, SSMACHINEID target, DWORD targetColour,
                            DWORD otherColour) override;
    bool SendPartyMessage(const std::string& text, DWORD memberColour, DWORD otherColour) override;
    bool SetupPublicInformation(const std::string& text) override;
    bool ShutdownPublicInformation() override;
    // The answer every call returns. Set to false, it sends the caller down its failure path.
    bool transportWorks = true;

private:
    // Points at the test's own vector, which must outlive this object. Handing the same vector to
    // Host puts server calls and host effects in one sequence.
    std::vector<std::string>* m_log;
};

class Host : public chat::IChatLineHost {
public:
    explicit Host(std::vector<std::string>& log) : m_log(&log) {}
    std::string UiString(int index) override;
    void PlayUiSound(int id) override { Put("sound " + std::to_string(id)); }
    // Title and text are logged as raw bytes, without the escaping that the balloon text below
    // gets.
    void MessageBox(const std::string& title, const std::string& text) override { Put("box " + title + " " + text); }
    void ErrorBox(const std::string& text) override { Put("error " + text); }
    // Leaves no log line, so a focus change does not have to appear in a test's expected list.
    void FocusMainWindow() override {}
    void RightButton(bool press, void*) override { Put(press ? "right press" : "right release"); }
    void SetDebugLevel(int level) override { Put("debug " + std::to_string(level)); }
    bool HasAvatar() override { return hasAvatar; }
    std::string AvatarName() override { return "Me"; }
    std::string LogonUserId() override { return "me-id"; }
    int AvatarBody() override { return body; }
    bool HoldingFishRod() override { return rod; }
    void ChangeAction(int action) override { Put("action " + std::to_string(action)); }
    void ShowOwnBalloon(int kind, const std::string& text) override
    {
        Put("balloon " + std::to_string(kind) + " " + Printable(text));
        // Kind 0 raises the yell sign; a balloon of another kind takes it down, without the "sign
        // removed" line that RemoveYellSign logs.
        yellSign = kind == 0;
    }
    bool HasYellSign() override { return yellSign; }
    void RemoveYellSign() override
    {
        Put("sign removed");
        yellSign = false;
    }
    bool WhisperTarget(SSMACHINEID& target) override
    {
        // Without a target the caller's variable is left untouched, so only the return value tells
        // the two cases apart.
        if (!hasTarget) return false;
        // A whisper to this target shows in the log as 77, since Calls writes the id in decimal.
        target = static_cast<SSMACHINEID>(77);
        return true;
    }
    std::string PartyName() override { return party; }
    int WorldNumber() override { return world; }
    int64_t AreaCode() override { return area; }
    void OpenTaxiMap(const std::string& page, int subPage) override
    {
        Put("taxi map " + page + " " + std::to_string(subPage));
    }
    // The same instant as HistoryHost::Now, so both hosts agree on the time.
    int32_t Now() override { return 1100000000; }
    void GameWindowSize(int& width, int& height) override
    {
        width = 1024;
        height = 768;
    }

    // The fields from here on are what the getters above report, and a test sets them before or
    // between its steps. The fake itself changes only yellSign.
    bool hasAvatar = true;
    int body = 0;
    bool rod = false;
    bool yellSign = false;
    bool hasTarget = true;
    std::string party = "Crew";
    int world = 2;
    int64_t area = 0;
    // Texts by index for UiString. A test fills in just the ones whose wording matters to it.
    std::map<int, std::string> strings;

private:
    void Put(const std::string& s) { m_log->push_back(s); }
    std::vector<std::string>* m_log;
};

} // namespace chatfake
