/*
 * Shows a tarot card that another player sent and reports back once it has been looked at. The
 * receiver checks the card, creates a box for it, fills it and shows it, so several boxes can be
 * open together. Closing a box only hides it, after signalling the sender's machine; the receiver
 * owns the boxes and deletes the hidden ones when the next valid card arrives, and the rest in its
 * destructor.
 */
#include <algorithm>
#include <string>

#include "TarotPanel.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "hobby/TarotBoxes.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"

static const FXMapEntry FXTaroCardRecvBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTaroCardRecvBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardRecvBox::ID_END, FXTaroCardRecvBox::onCmdEnd),
};
TFX_IMPLEMENT(FXTaroCardRecvBox, FXSkinDialog, FXTaroCardRecvBoxMap, TFX_COUNT(FXTaroCardRecvBoxMap))

namespace {

constexpr FXuint kRecvDialogOptions = 0xfa0000;
constexpr int kOpenedText = 945, kSeenText = 942, kRecvTitleText = 35;
// With no draw to make, the card name stands at the top and the reading runs long.
constexpr FXint kRecvNameTop = 7;

} // namespace

FXTaroCardRecvBox::FXTaroCardRecvBox(FXApp* app, ITarotHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kRecvDialogOptions, 0, 0, kWidth, kHeight, 2, 2, 300, 18), m_host(&host)
{
    m_titleLabel->setTextColor(0xffffffff);
    FXVerticalFrame* frame = tarot::BoxFrame(*this, kWidth, kHeight, kTitleHeight);
    m_picture = fxPictureLabel(frame, tarot::CardPicture(-1, -1), 13, 6, 120, 240, 2);
    fxPictureButton(frame, this, ID_END, kWidgetSkin.ButtonFaces("taro_recv_end", "taro_recv_end_", "taro_recv_end_d"),
                    248, 227, 55, 16, kSilentButton);
    m_cardName = tarot::CardNameLabel(frame, kRecvNameTop);
    m_text = tarot::ReadingView(frame, nullptr, 0, kRecvNameTop);
    m_text->disable();
}

FXTaroCardRecvBox::~FXTaroCardRecvBox() = default;

void FXTaroCardRecvBox::SetMessage(const std::string& text)
{
    m_titleLabel->setText(text);
    recalc();
}

void FXTaroCardRecvBox::SetCard(int card, int orientation, const std::string& text, const std::string& sender,
                                const std::string& second)
{
    m_card = card;
    m_orientation = orientation;
    m_text->setText(text);
    m_cardName->setText(tarot::CardName(card));
    m_sender = sender;
    m_second = second;
    m_picture->setIcon(tarot::CardPicture(card, orientation));
}

void FXTaroCardRecvBox::show()
{
    fxCentreOnRoot(this);
    FXSkinDialog::show();
    raise();
}

// Closing tells the sender the card was seen, while the sender stands in the world.
void FXTaroCardRecvBox::hide()
{
    // Tested before the base class hides the window, since `shown()` no longer holds afterwards. A
    // second `hide()` on a closed box therefore sends no second signal. If the sender can't be
    // found, the box closes without a signal; a failed send shows an error but still closes it.
    if (shown()) {
        TarotAvatar sender;
        if (m_host->AvatarOfUser(m_sender, sender) && !m_host->SendOKSignal(sender.machine))
            m_host->ShowErrorBox("SendOKSignalToOrigin rpc error");
    }
    FXSkinDialog::hide();
}

long FXTaroCardRecvBox::onCmdEnd(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXTaroCardRecvBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    // The base class paints first, and the panel and borders go on top of it.
    FXSkinDialog::onPaint(sender, sel, data);
    getApp()->setColor(COLOR_SELBACK, tarot::kPanel);
    getApp()->setColor(COLOR_SELFORE, tarot::kPanel);
    FXDCWindow dc(this);
    tarot::PaintPanel(dc);
    tarot::PaintReadingFrames(dc, 12, kRecvNameTop);
    return 1;
}

CTarotReceiver::~CTarotReceiver()
{
    for (FXTaroCardRecvBox* b : m_boxes) delete b;
}

FXTaroCardRecvBox* CTarotReceiver::Received(int card, int orientation, const std::string& text,
                                            const std::string& sender, const std::string& second)
{
    // A card outside 0 to kCards - 1, or an orientation other than 0 or 1, is dropped before any
    // box is touched, and the caller gets null.
    if (card < 0 || card >= tarot::kCards || orientation < 0 || orientation > 1) return nullptr;
    // Hidden boxes are deleted here and not on closing, because `hide()` runs inside the box's own
    // button handler. A pointer returned earlier is thus good only until its box is hidden and
    // another valid card comes in.
    std::erase_if(m_boxes, [](FXTaroCardRecvBox* b) {
        if (b->shown()) return false;
        delete b;
        return true;
    });
    auto* box = new FXTaroCardRecvBox(m_app, *m_host, m_skin);
    box->create();
    // The sender is filled in before the box is shown, as `hide()` needs it to address the signal.
    box->SetCard(card, orientation, text, sender, second);
    m_boxes.push_back(box);
    box->show();
    box->SetMessage(GetUiString(kOpenedText));
    return box;
}

void CTarotReceiver::ReceiptArrived(const std::string& name)
{
    ShowMessageBox(nullptr, GetUiString(kRecvTitleText), FormatUiStringOrValues(kSeenText, {name}), nullptr, MBOX_OK, 0,
                   0, 1, 0, 1, nullptr, 0);
}
