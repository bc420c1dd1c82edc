// The main window's official board: built once into its place of the dialog table
// when no board came from outside, fetching articles over the client's connection;
// the chat's receiver of the server's board calls reaches it here.
#include "chat/FXOfficialBBDialog.h"
#include "chat/HandPhoneCalls.h"
#include "core/RHMClient.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "ui/ServerConnection.h"

namespace {

// GetOfficialBBArticle over the client's connection.
class ClientBoardCalls : public chat::IOfficialBBCalls {
public:
    bool GetArticle(int number, chat::OfficialArticle& out) override
    {
        bool found = false;
        CRHMClient::Guarded([&] {
            found = chat::ProxyGetOfficialArticle(ServerClient(), number, out);
            return RPC_OK;
        });
        return found;
    }
};

} // namespace

FXOfficialBBDialog* FXTarvoMainWindow::GetBoard() const
{
    return dynamic_cast<FXOfficialBBDialog*>(m_dialogTable[kPlaceOfficialBoard]);
}

void FXTarvoMainWindow::buildBoard()
{
    if (!m_app || m_dialogTable[kPlaceOfficialBoard]) return;
    static ClientBoardCalls calls;
    m_dialogTable[kPlaceOfficialBoard] = new FXOfficialBBDialog(m_app, calls, [this] { UpdateBoardNotice(); });
}

void CMainWindowChat::SetLatestArticle(int articleId) { chat::SetLatestOfficialArticle(articleId); }

bool CMainWindowChat::BoardShown()
{
    const FXOfficialBBDialog* board = m_window->GetBoard();
    return board && board->shown();
}

void CMainWindowChat::ShowLatestArticle()
{
    if (FXOfficialBBDialog* board = m_window->GetBoard()) board->ShowArticle();
}
