// The inventory's side of a trade between two users: the server's calls (a request, the
// answer to the user's own request, the partner's confirmation, an abort, the result,
// a present notice), the question box, opening and ending the trade window, and the
// confirmation deadline and the three seconds the result stays readable.
#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "items/FXDealBox.h"
#include "items/FXItemBox.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"
#include "objects/PlaceEntry.h"
#include "platform/CString.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXLabel.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

constexpr FXuint kNoticeMs = 2000;

int QuestionAnswer(FXObject* t, int answer, FXTarvoMessageBox*)
{
    // The cast holds because AskTradeRequest passes the inventory box itself as the message box's
    // target.
    static_cast<FXItemBox*>(t)->OnTradeQuestionAnswer(answer);
    return 1;
}

int CommittedAnswer(FXObject* t, int, FXTarvoMessageBox*)
{
    static_cast<FXItemBox*>(t)->OnCommittedBoxAnswer();
    return 1;
}

// A notice box's answer only asks for the rebuild.
int NoticeAnswer(FXObject*, int, FXTarvoMessageBox*)
{
    g_inventoryApplied = false;
    return 1;
}

} // namespace

// ---- opening and ending ----

void FXItemBox::StartTradeUI()
{
    closePresentBox();
    // The partner must be set before this call; without one the trade does not start and trading
    // stays 0.
    if (tradePartner.machineId == 0) return;
    trading = 1;
    if (giveButton) giveButton->disable();
    if (dealBox) {
        dealBox->show();
        dealBox->move(BesideX(FXDealBox::kWidth), getY());
        dealBox->SetMessage(GetUiString(56), true, false, false);
    }
    // The waiting box is closed directly. Going through OnWaitingBoxAnswer would call
    // cancelRequest and drop the partner just agreed on.
    if (waitingBox) {
        getApp()->stopModal(waitingBox, 0);
        waitingBox->hide();
        waitingBox = nullptr;
    }
    // The flag stays up for the whole trade and is lowered by EndTrade.
    m_game->SetWaiting(true);
}

void FXItemBox::EndTrade()
{
    // Nothing is left to confirm.
    CloseCommittedBox();
    if (giveButton) giveButton->enable();
    if (dealBox && dealBox->goldBox) {
        dealBox->goldBox->hide();
        dealBox->goldBox = nullptr;
    }
    // A second call restarts the display time instead of leaving two timers running.
    if (tradeDoneTimer) getApp()->removeTimeout(tradeDoneTimer);
    tradeDoneTimer = getApp()->addTimeout(kTradeShownMs, this, ID_TIMER_TRADE_DONE);
    m_game->SetWaiting(false);
}

void FXItemBox::StopTradeDeadline()
{
    // It may be called with no timer running. Clearing the handle keeps the next call from
    // removing the same timer twice.
    if (tradeNoticeTimer) getApp()->removeTimeout(tradeNoticeTimer);
    tradeNoticeTimer = nullptr;
}

long FXItemBox::onTimerTradeFinished(FXObject*, FXSelector, void*)
{
    tradeDoneTimer = nullptr;
    trading = 0;
    tradePartner = {};
    // The same window serves the next trade, so its flags must not carry over.
    if (dealBox) {
        dealBox->committed = 0;
        dealBox->cancelled = 0;
    }
    m_game->SetWaiting(false);
    if (dealBox) dealBox->hide();
    return 1;
}

long FXItemBox::onTimerTradeDeadline(FXObject*, FXSelector, void*)
{
    tradeNoticeTimer = nullptr;
    // Letting the deadline pass takes the same path as cancelling in the trade window.
    if (dealBox) dealBox->onCmdCancel(this, 0, nullptr);
    return 1;
}

void FXItemBox::OfferGold()
{
    if (dealBox && trading) dealBox->OpenGoldBox();
}

long FXItemBox::onDblClickGold(FXObject*, FXSelector, void*)
{
    OfferGold();
    return 1;
}

// ---- the request asked of this user ----

void FXItemBox::OnTradeRequested(DWORD requester)
{
    // The replies sent for a request are 0 when this user is already trading or says no, 1 when
    // the user accepts, and 2 when the requester cannot be found or is not shown.
    if (trading) {
        ShowErrorBox("이미 거래중입니다..");
        if (!m_game->SendResponseToServer(requester, 0)) ShowErrorBox("error RequestTradeFromServer1");
        return;
    }
    AvatarRef avatar;
    if (m_game->FindAvatar(requester, avatar) && avatar.shown) {
        AskTradeRequest(avatar);
        return;
    }
    if (!m_game->SendResponseToServer(requester, 2)) ShowErrorBox("error RequestTradeFromServer2");
}

void FXItemBox::AskTradeRequest(const AvatarRef& requester)
{
    // The box hands back only the answer, so the requester is kept here for OnTradeQuestionAnswer.
    m_asker = requester;
    questionBox = ShowMessageBox(this, GetUiString(35), FormatUiTextOrValues(GetUiString(82), {requester.displayName}),
                                 &QuestionAnswer, MBOX_NEW_YES_NO, 0, 0, 0, 1, 0, nullptr, 0);
}

void FXItemBox::OnTradeQuestionAnswer(int answer)
{
    questionBox = nullptr;
    // Copied before the member is cleared, because the replies below still need the machine id.
    const AvatarRef asker = m_asker;
    m_asker = {};
    if (answer == FXTarvoMessageBox::ANSWER_FIRST) {
        // Set before StartTradeUI, which returns at once without a partner.
        tradePartner = asker;
        if (!m_game->SendResponseToServer(asker.machineId, 1)) ShowErrorBox("error Yes SendResponseToServer");
        StartTradeUI();
    } else if (!m_game->SendResponseToServer(asker.machineId, 0)) {
        ShowErrorBox("error No SendResponseToServer");
    }
}

// ---- the answer to the user's own request ----

void FXItemBox::OnTradeAnswer(int code)
{
    // The answer has come, so the waiting timer must go; left running, it would cancel a trade
    // already under way.
    if (requestTimer) getApp()->removeTimeout(requestTimer);
    requestTimer = nullptr;
    // Code 0 opens the trade. Codes 1, 2 and 6 drop the partner, lower the waiting flag and show a
    // notice. Code 5 closes a question still open on this side.
    switch (code) {
    case 0: StartTradeUI(); break;
    case 1: OnTradeRefused(); break;
    case 2: OnTradeUnavailable(); break;
    case 5:
        if (questionBox) {
            getApp()->stopModal(questionBox, 0);
            questionBox->hide();
            questionBox = nullptr;
        }
        ShowMessage(70);
        break;
    case 6: OnTradeDeclined(); break;
    default:
        m_game->SetWaiting(false);
        ShowErrorBox("%d SendResponseToOrigin:::", code);
        break;
    }
    // After code 0 StartTradeUI has normally closed this box already, and the null test skips it;
    // the other codes rely on this step.
    if (waitingBox) {
        getApp()->stopModal(waitingBox, 0);
        waitingBox->hide();
        waitingBox = nullptr;
    }
}

void FXItemBox::OnTradeRefused()
{
    // The avatar's rod is read from the world now; a partner that has gone holds none.
    AvatarRef now;
    // The rod is looked up before tradePartner is emptied below, since the lookup needs its
    // machine id.
    const bool rod = tradePartner.machineId != 0 && m_game->FindAvatar(tradePartner.machineId, now) && now.holdsRod;
    // Copied for the same reason: the message is built after the partner is cleared.
    const std::string name = tradePartner.displayName;
    m_game->SetWaiting(false);
    tradePartner = {};
    ShowMessageBox(this, "", rod ? std::string(GetUiString(71)) : FormatUiTextOrValues(GetUiString(84), {name}),
                   nullptr, MBOX_OK, 0, 0, 0, 1, 0, nullptr, 0);
}

void FXItemBox::OnTradeUnavailable()
{
    m_game->SetWaiting(false);
    tradePartner = {};
    ShowMessageBox(this, "", GetUiString(83), nullptr, MBOX_OK, 0, 0, 0, 1, 0, nullptr, 0);
}

void FXItemBox::OnTradeDeclined()
{
    m_game->SetWaiting(false);
    tradePartner = {};
    ShowMessageBox(this, "", GetUiString(756), nullptr, MBOX_OK, 0, 0, 0, 1, 0, nullptr, 0);
}

// ---- during the trade ----

void FXItemBox::CloseCommittedBox()
{
    if (!committedBox) return;
    getApp()->stopModal(committedBox, 0);
    committedBox->hide();
    committedBox = nullptr;
}

// The box is closing through its own answer, so only the pointer is dropped; CloseCommittedBox
// then finds nothing to close.
void FXItemBox::OnCommittedBoxAnswer() { committedBox = nullptr; }

// A repeated confirmation replaces the notice and starts the full deadline again, so there is
// never a second box or timer.
void FXItemBox::OnPartnerCommitted()
{
    CloseCommittedBox();
    committedBox = ShowMessageBox(this, "", GetUiString(85), &CommittedAnswer, MBOX_OK, 0, 0, 0, 1, 0, nullptr, 0);
    // The user has the trade window's buttons to press before the deadline: the notice
    // stands clear of the window.
    if (dealBox && dealBox->shown())
        fxPlaceClearOf(committedBox, dealBox, getApp()->getRootWindow()->getWidth(),
                       getApp()->getRootWindow()->getHeight());
    StopTradeDeadline();
    tradeNoticeTimer = getApp()->addTimeout(kTradeDeadlineMs, this, ID_TIMER_TRADE_DEADLINE);
    if (dealBox) dealBox->partnerCommitted = 1;
}

void FXItemBox::OnTradeResult(int code)
{
    int text = 0;
    switch (code) {
    case 1: text = 74; break;
    case 2: text = 75; break;
    case 4: text = 76; break;
    case 16: text = 77; break;
    case 18: text = 64; break;
    // An unlisted code leaves the trade running, with its window and flags unchanged.
    default: return;
    }
    // The text is set before EndTrade starts the timer that hides the window, so the result can be
    // read for that time. Code 2, for example, shows text 75, leaves tradeSucceeded at 0 and ends
    // the trade.
    if (dealBox) dealBox->SetMessage(GetUiString(text), true, false, false);
    tradeSucceeded = code == 1 ? 1 : 0;
    EndTrade();
    if (code == 1) m_game->UpdateNameList();
}

void FXItemBox::OnTradeAborted(int code)
{
    // These notices have no buttons and a timeout of 2000 ms; their answer goes to NoticeAnswer,
    // which asks for the rebuild.
    auto timedNotice = [this](const std::string& text) {
        ShowMessageBox(this, GetUiString(35), text, &NoticeAnswer, MBOX_NONE, 0, 0, 0, 0, MBOX_TIMEOUT, nullptr,
                       kNoticeMs);
    };
    switch (code) {
    case 1: {
        AvatarRef selected;
        const bool rod = m_game->SelectedAvatar(selected) && selected.holdsRod;
        timedNotice(GetUiString(rod ? 71 : 72));
        break;
    }
    case 3:
        // The same code has two cases. During a trade the window shows the text and the trade
        // ends; before one, an open question is withdrawn and its requester forgotten, so nobody
        // can be accepted any more.
        if (trading) {
            if (dealBox) dealBox->SetMessage(GetUiString(70), true, false, false);
            EndTrade();
        } else {
            if (questionBox) {
                getApp()->stopModal(questionBox, 0);
                questionBox->hide();
                questionBox = nullptr;
                m_asker = {};
            }
            ShowMessage(70);
        }
        break;
    case 4: ShowErrorBox("서버 이상함..AbortTrade"); break;
    case 5: timedNotice(GetUiString(73)); break;
    default: ShowErrorBox("%d AbortTrade:::", code); break;
    }
}

// ---- present notices ----

void FXItemBox::OnPresentInfo(const std::string& giver, DWORD templateId, int kind)
{
    if (kind != 1 && kind != 2) {
        ShowErrorBox("errorcode %d, InformRecvPresentInfo", kind);
        return;
    }
    // A template the installation does not have is the server's fault: no notice.
    CYItemObject* t = FindItemTemplate(static_cast<LONG>(templateId));
    if (!t) {
        fxwarning("a present of template %u that no template has: no notice\n", static_cast<unsigned>(templateId));
        g_inventoryApplied = false;
        return;
    }
    // The notice works on a temporary copy that is freed here, so the shared template stays
    // untouched. Deleting null does nothing if no copy was made.
    CYItemObject* item = CloneItemObject(*t);
    if (item) ShowPresentNotice(*item, giver, kind == 1);
    delete item;
}

void FXItemBox::ShowPresentNotice(const CYItemObject& item, const std::string& giver, bool kindOne)
{
    std::string text;
    // The giver's name is compared with the user's own id without regard to case, so "Anna"
    // matches "anna". The user's own present gets fixed text 80 or 78; one from somebody else gets
    // 81 or 79, filled with giver and item name.
    if (CString(giver.c_str()).CompareNoCase(m_game->UserId().c_str()) == 0) text = GetUiString(kindOne ? 80 : 78);
    else text = FormatUiTextOrValues(GetUiString(kindOne ? 81 : 79), {giver, item.name.str()});
    m_game->ShowNotice(text);
    g_inventoryApplied = false;
}
