/*
 * Draws a card that tells where the player is, and runs the two conversations about sending a
 * player to jail. The card builds its title when shown and afterwards refreshes only its clock;
 * the two counts are pushed in from outside. In the jail box, SetTarget, onCmdConfirm and
 * AnswerConfirm lead to SendPlayerToJail, while AskGoToJail and AnswerQuestion lead to
 * AnswerGoToJail. A message box stands in the middle of both paths, so the data waits in members
 * until a plain function passes the answer back to the box.
 */
#include "social/LocationBoxes.h"

#include <cstdio>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "core/RHMClient.h"
#include "rpc/ResultHelpers.h"
#include "social/SocialTexts.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"

static const FXMapEntry FXLoginInfoBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXLoginInfoBox::onPaint),
    TFX_MAPFUNC(SEL_UPDATE, 0, FXLoginInfoBox::onUpdateClock),
    TFX_MAPFUNC(SEL_COMMAND, FXLoginInfoBox::ID_CLOSE, FXLoginInfoBox::onCmdClose),
};
TFX_IMPLEMENT(FXLoginInfoBox, FXSkinDialog, FXLoginInfoBoxMap, TFX_COUNT(FXLoginInfoBoxMap))

static const FXMapEntry FXGoToJailBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXGoToJailBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXGoToJailBox::ID_CONFIRM, FXGoToJailBox::onCmdConfirm),
    TFX_MAPFUNC(SEL_COMMAND, FXGoToJailBox::ID_CANCEL_JAIL, FXGoToJailBox::onCmdCancel),
};
TFX_IMPLEMENT(FXGoToJailBox, FXSkinDialog, FXGoToJailBoxMap, TFX_COUNT(FXGoToJailBoxMap))

namespace {

constexpr SSMACHINEID kLocationNone = SSMACHINEID::None;
// World numbers from here on count as rooms, whose name is asked for by room code over a remote
// call; lower ones use the host's area name.
constexpr int kFirstRoomWorld = 9999;
constexpr FXColor kCard = 0xffaddbb5, kCardText = 0xff243423, kLocationBand = 0xff84b28c;
constexpr FXColor kLines[] = {0xff7b9a6b, 0xff84aa7b};
constexpr int kCountText = 207, kMorning = 209, kAfternoon = 208;
constexpr int kLocationNoticeTitle = 35, kHeading = 113, kConfirm = 114, kAsked = 44, kHourItem = 249, kDayItem = 250;
constexpr FXColor kLocationLeftWood[] = {0xffd8d6d6, 0xff050d27, 0xff0a1a53, 0xff7f8aa6};
constexpr FXColor kLocationRightWood[] = {0xffa0a1a1, 0xff040510, 0xff040715, 0xff7f8aa6};
// The jail rooms one is sent to, and the tail of their codes.
constexpr const char* kJailRooms[] = {"0010117", "0010310", "0010518"};

FXLabel* CardLabel(FXComposite* p, FXint x, FXint y, FXint w, FXint h)
{
    auto* l = new FXLabel(p, "", nullptr, 0x83C0 | LAYOUT_EXPLICIT, x, y, w, h, 0, 0, 0, 0);
    l->setBackColor(kCard);
    l->setTextColor(kCardText);
    return l;
}

// The message box calls back a plain function, so the target is cast back to the jail box here; a
// target of another class is ignored.
int AnswerConfirmBox(FXObject* target, int answer, FXTarvoMessageBox*)
{
    if (auto* box = dynamic_cast<FXGoToJailBox*>(target)) box->AnswerConfirm(answer);
    return 1;
}

int AnswerQuestionBox(FXObject* target, int answer, FXTarvoMessageBox*)
{
    if (auto* box = dynamic_cast<FXGoToJailBox*>(target)) box->AnswerQuestion(answer);
    return 1;
}

} // namespace

// ---- the location card ----

FXLoginInfoBox::FXLoginInfoBox(FXApp* app, ISocialHost& host)
    : FXSkinDialog(app, "", FXDialogSkin{}, 0xfe0000, 0, 0, kWidth, kHeight, 0, 0, 0, 0), m_host(&host)
{
    new FXLabel(this, "", kWidgetSkin.Gif("logininfo_head"), LAYOUT_EXPLICIT, 0, 0, 226, 10, 0, 0, 0, 0);
    new FXLabel(this, "", kWidgetSkin.Gif("logininfo_left"), LAYOUT_EXPLICIT, 0, 10, 5, 134, 0, 0, 0, 0);
    new FXLabel(this, "", kWidgetSkin.Gif("logininfo_right"), LAYOUT_EXPLICIT, 220, 10, 6, 134, 0, 0, 0, 0);
    new FXLabel(this, "", kWidgetSkin.Gif("logininfo_bottom"), LAYOUT_EXPLICIT, 0, 144, 226, 5, 0, 0, 0, 0);
    auto* title = new FXButtonEx(this, "", nullptr, nullptr, ID_TITLE_BUTTON, LAYOUT_EXPLICIT, 0, 0, 205, 28);
    title->setBackColor(0);
    auto* close =
        new FXButtonEx(this, "", kWidgetSkin.Gif("officialbb_close"), this, ID_CLOSE, LAYOUT_EXPLICIT, 205, 11, 9, 9);
    close->setTipText(std::string("\t") + GetUiString(4));
    close->setBackColor(0);
    m_count = CardLabel(this, 11, 37, 197, 16);
    m_secondCount = CardLabel(this, 11, 65, 197, 16);
    m_clock = CardLabel(this, 57, 93, 161, 16);
}

FXLoginInfoBox::~FXLoginInfoBox() = default;

// Looks the place name up anew at each showing. The title width is measured here too, so that
// onPaint can centre the text without measuring; whoever changes m_title elsewhere must measure it
// again.
void FXLoginInfoBox::show()
{
    FXSkinDialog::show();
    if (m_host->WorldNumber() >= kFirstRoomWorld) {
        CRHMClient& client = m_host->Client();
        DWORD result = 0;
        CString name;
        const std::string code = m_host->RoomCode();
        const RPCRESULT r = CRHMClient::Guarded([&] {
            return client.GetBuildingFullName(kLocationNone, kLocationNone, CString(code.c_str()), result, name);
        });
        // Both the call and the result it brings back have to be good; otherwise m_title keeps the
        // text of the last showing.
        if (r != RPC_OK || result != rhmrpc::kRoomCallSuccess) {
            fxwarning("GetBuildingFullName error =%d\n", static_cast<int>(result));
        } else {
            m_title = "<" + std::string(name.str()) + ">";
        }
    } else {
        m_title = "<" + m_host->AreaName() + ">";
    }
    FXFont* font = getApp()->getNormalFont();
    m_titleWidth = font ? font->getTextWidth(m_title) : 0;
    UpdateClock();
    update();
}

void FXLoginInfoBox::SetCount(DWORD count)
{
    m_secondCount->setText(FormatUiStringOrValues(kCountText, {static_cast<std::int64_t>(count)}));
}

void FXLoginInfoBox::SetVisitorCount(bool total, int count)
{
    m_count->setText(FormatUiStringOrValues(total ? 206 : 205, {count}));
}

void FXLoginInfoBox::UpdateClock()
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    m_host->GameClock(year, month, day, hour, minute);
    // Only the last two digits of the year go into the text: 2012 gives 12. Hour 12 still takes
    // this branch.
    if (hour < 13) m_clock->setText(FormatUiStringOrValues(kMorning, {year % 100, month, day, hour, minute}));
    else m_clock->setText(FormatUiStringOrValues(kAfternoon, {hour - 12}));
}

long FXLoginInfoBox::onUpdateClock(FXObject*, FXSelector, void*)
{
    // This runs on update messages, so a hidden card skips the work; show() sets the clock itself.
    if (shown()) UpdateClock();
    return 0;
}

long FXLoginInfoBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXLoginInfoBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    dc.setForeground(kLocationBand);
    dc.fillRectangle(5, 10, 215, 18);
    dc.setForeground(kCardText);
    // A title 100 pixels wide in a box of 226 starts at 63; without a font the width is 0 and the
    // text starts in the middle.
    dc.drawText((getWidth() - m_titleWidth) / 2, 13 + 12, m_title);
    dc.setForeground(kCard);
    dc.fillRectangle(5, 28, 215, 93);
    // The 23 stripes fill rows 121 to 143, from the foot of the card (28 + 93) to the bottom
    // picture at 144.
    for (int i = 0; i < 23; ++i) {
        dc.setForeground(kLines[i % 2]);
        dc.drawLine(5, 121 + i, 219, 121 + i);
    }
    return 1;
}

// ---- the jail box ----

FXGoToJailBox::FXGoToJailBox(FXApp* app, ISocialHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, 0xfe0000, 0, 0, kWidth, kHeight, 2, 2, kWidth - 4, 20), m_host(&host)
{
    auto* body = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, 75, 0, 0, 0, 0, 0, 0);
    body->setBackColor(0);
    new FXWoodLike(body, 0, 0, 4, 71, kLocationLeftWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(body, 296, 0, 4, 71, kLocationRightWood, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(body, 0, 71, 300, 4, kLocationLeftWood, FXWoodLike::BOTTOM_EDGE);
    // This text stands only until the first paint, when onPaint puts in the heading with the
    // target's nickname.
    m_heading = new FXLabel(body, GetUiString(241), nullptr, LAYOUT_EXPLICIT, 0, 7, 300, 30, 0, 0, 0, 0);
    m_heading->setBackColor(0);
    for (auto [text, x] : {std::pair{247, 2}, std::pair{248, 91}}) {
        auto* l = new FXLabel(body, GetUiString(text), nullptr, LAYOUT_EXPLICIT, x, 20, 77, 75, 0, 0, 0, 0);
        l->setBackColor(0);
    }
    auto* confirm = new FXButtonEx(body, "", kWidgetSkin.Gif("new_room_confirm"), this, ID_CONFIRM, LAYOUT_EXPLICIT,
                                   190, 20, 77, 75);
    confirm->setPressedIcon(kWidgetSkin.Gif("new_room_confirm_"));
    confirm->setBackColor(0);
    auto* cancel = new FXButtonEx(body, "", kWidgetSkin.Gif("new_room_cancel"), this, ID_CANCEL_JAIL, LAYOUT_EXPLICIT,
                                  235, 20, 77, 75);
    cancel->setPressedIcon(kWidgetSkin.Gif("new_room_cancel_"));
    cancel->setBackColor(0);
    m_days = new FXComboBox(body, 4, this, ID_DAYS, COMBOBOX_STATIC | LAYOUT_EXPLICIT, 56, 48, 40, 18);
    m_hours = new FXComboBox(body, 4, this, ID_HOURS, COMBOBOX_STATIC | LAYOUT_EXPLICIT, 147, 48, 50, 18);
    m_days->setNumVisible(6);
    m_hours->setNumVisible(6);
    // This comes last because it fills both combo boxes, which have to exist by then.
    FillDurations();
}

FXGoToJailBox::~FXGoToJailBox() = default;

// The number of day entries depends on the staff rank: rank 3 gets four, a rank outside 1 to 5
// gets one. The rank is read at the time of the call, so a later change shows only after another
// call. List positions must match kJailDays and kJailHours, because onCmdConfirm uses them as
// indexes.
void FXGoToJailBox::FillDurations()
{
    m_days->clearItems();
    const int days = JailDayItems(m_host->StaffRank());
    for (int i = 0; i < days; ++i)
        m_days->appendItem(FormatUiStringOrValues(kDayItem, {std::to_string(kJailDays[static_cast<size_t>(i)])}));
    m_days->setCurrentItem(0);
    m_hours->clearItems();
    for (int h : kJailHours) m_hours->appendItem(FormatUiStringOrValues(kHourItem, {std::to_string(h)}));
    // Entry 1 is preselected because JailHours refuses hour entry 0.
    m_hours->setCurrentItem(1);
}

// The name identifies the player in the remote call; the nickname is what the heading and the
// question show. Both have to be set before the choice is confirmed.
void FXGoToJailBox::SetTarget(const std::string& name, const std::string& nickname)
{
    m_targetName = name;
    m_targetNickname = nickname;
}

long FXGoToJailBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    m_heading->setText(FormatUiStringOrValues(kHeading, {m_targetNickname}));
    return FXSkinDialog::onPaint(sender, sel, data);
}

// The box closes before the choice is checked, so hour entry 0 ends here without a question. A
// valid choice is copied into m_daysValue and m_hoursValue, and AnswerConfirm sends those, the
// same numbers the question showed.
long FXGoToJailBox::onCmdConfirm(FXObject*, FXSelector, void*)
{
    hide();
    const int dayItem = m_days->getCurrentItem(), hourItem = m_hours->getCurrentItem();
    if (JailHours(dayItem, hourItem) < 0) return 1;
    m_daysValue = kJailDays[static_cast<size_t>(dayItem)];
    m_hoursValue = kJailHours[static_cast<size_t>(hourItem)];
    ShowMessageBox(this, GetUiString(kLocationNoticeTitle),
                   FormatUiStringOrValues(kConfirm, {m_targetNickname, m_daysValue, m_hoursValue}), AnswerConfirmBox,
                   MBOX_NEW_YES_NO, 0, 0, 1, 1, 1, nullptr, 0);
    return 1;
}

// Any answer but the first button drops the matter. The term goes out in hours: 2 days and 3 hours
// make 2 * 24 + 3 = 51. The outcome of the call is not looked at.
void FXGoToJailBox::AnswerConfirm(int answer)
{
    if (answer != FXTarvoMessageBox::ANSWER_FIRST) return;
    const std::string page = m_host->ReportPage();
    if (!page.empty()) m_host->OpenUrl(page);
    // The 3 has to match the number of entries in kJailRooms; entry 1 gives the code 0010310001.
    const std::string room = std::string(kJailRooms[m_host->Random(3)]) + "001";
    CRHMClient& client = m_host->Client();
    LONG unused = 0;
    CRHMClient::Guarded([&] {
        return client.SendPlayerToJail(kLocationNone, kLocationNone, CString(m_targetName.c_str()),
                                       CString(room.c_str()), C3DVector{}, 1, m_daysValue * 24 + m_hoursValue, unused);
    });
}

long FXGoToJailBox::onCmdCancel(FXObject*, FXSelector, void*)
{
    handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
    hide();
    return 1;
}

// Keeps both texts and the value as they came, because AnswerQuestion has to send them back with
// the answer; the name serves only the question.
void FXGoToJailBox::AskGoToJail(const std::string& text1, const std::string& name, const std::string& text3, int value)
{
    m_requestText1 = text1;
    m_requestText3 = text3;
    m_requestValue = value;
    ShowMessageBox(this, GetUiString(kLocationNoticeTitle), FormatUiStringOrValues(kAsked, {name}), AnswerQuestionBox,
                   MBOX_NEW_YES_NO, 0, 0, 1, 1, 1, nullptr, 0);
}

// Unlike AnswerConfirm, this sends on either answer: the last argument is true for the first
// button and false otherwise, so a refusal goes out too.
void FXGoToJailBox::AnswerQuestion(int answer)
{
    SocialAvatar me;
    m_host->LocalAvatar(me);
    CRHMClient& client = m_host->Client();
    CRHMClient::Guarded([&] {
        return client.AnswerGoToJail(kLocationNone, kLocationNone, CString(m_requestText1.c_str()),
                                     CString(me.name.c_str()), CString(me.nickname.c_str()),
                                     CString(m_requestText3.c_str()), m_requestValue,
                                     answer == FXTarvoMessageBox::ANSWER_FIRST);
    });
}
