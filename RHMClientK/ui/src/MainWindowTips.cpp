// The main window's tips: built once with it, shown when the server says so (the
// level-up tip) or, for the beginner tip, when the main window opens it.
#include <chrono>
#include <cstring>
#include <random>

#include "app/GameContext.h"
#include "app/Strings.h"
#include "app/WebPages.h"
#include "chat/FXTipDialogs.h"
#include "objects/LocalCharacter.h"
#include "scene/GamePass.h"
#include "ui/FXTarvoMainWindow.h"

// MainWindowEvents.h (its remote-call headers do not mix with the web panel's lists).
void SendConfirmLevelUpTip();

namespace {

constexpr std::size_t kBeginnerTipPlace = 43;
constexpr std::size_t kLevelUpTipPlace = 44;

class ClientTipHost : public chat::ITipHost {
public:
    std::string UiString(int number) override { return GetUiString(number); }
    bool MainWindowExists() override { return OpenMainWindow() != nullptr; }
    bool HasLocalUser() override { return g_localCharacter != nullptr; }
    int AvatarBody() override { return g_localCharacter ? static_cast<int>(g_localCharacter->body) : 0; }
    // The level the game pass copies from the server's data for the avatar.
    int AvatarLevel() override { return g_localCharacter ? static_cast<int>(g_localCharacter->level) : 0; }
    std::string AvatarName() override
    {
        if (!g_localCharacter) return std::string();
        const char* label = g_localCharacter->labelText;
        return std::string(label, strnlen(label, 50));
    }
    std::string AvatarNickname() override { return g_localCharacter ? g_localCharacter->LabelName() : std::string(); }
    void ConfirmLevelUpTip() override { SendConfirmLevelUpTip(); }
    void OpenWebPanel(int page, const std::vector<std::string>& texts) override
    {
        CStringList list;
        for (const std::string& t : texts) list.AddTail(CString(t));
        LaunchWebPanel(nullptr, page, list, 0);
    }
};

// The beginner tip's set: a draw from a generator seeded with the time.
int Draw()
{
    std::minstd_rand random(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    return static_cast<int>(random() % 32768);
}

} // namespace

void FXTarvoMainWindow::buildTips()
{
    if (!m_app) return;
    static ClientTipHost host;
    m_levelUpTip = new FXLevelUpTipDialog(m_app, host);
    m_beginnerTip = new FXBeginerTipDialog(m_app, host, m_levelUpTip, Draw);
    // The tips take their places in the table unless a caller put its own there; the
    // first paint opens the one in the beginner tip's place.
    if (!m_dialogTable[kBeginnerTipPlace]) m_dialogTable[kBeginnerTipPlace] = m_beginnerTip;
    if (!m_dialogTable[kLevelUpTipPlace]) m_dialogTable[kLevelUpTipPlace] = m_levelUpTip;
}

void FXTarvoMainWindow::ShowLevelUpTip(int level)
{
    if (!m_levelUpTip) return;
    m_levelUpTip->SetLevel(level);
    m_levelUpTip->show();
}
