#include <algorithm>
#include <string>

#include "HobbyKit.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXText.h"
#include "ui/TarotBoxes.h"
#include "widgets/FXTarvoMessageBox.h"

static const FXMapEntry FXTaroCardRecvBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTaroCardRecvBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXTaroCardRecvBox::ID_END, FXTaroCardRecvBox::onCmdEnd),
};
TFX_IMPLEMENT(FXTaroCardRecvBox, FXSkinDialog, FXTaroCardRecvBoxMap, TFX_COUNT(FXTaroCardRecvBoxMap))

namespace {

constexpr FXuint kDialogOptions = 0xfa0000;
constexpr FXuint kTextOptions = 0x8113c0;
constexpr int kOpenedText = 945, kSeenText = 942, kTitleText = 35;
constexpr FXColor kPanel = 0xffcdecf6, kInk = 0xff15344c;

} // namespace

FXTaroCardRecvBox::FXTaroCardRecvBox(FXApp* app, ITarotHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kDialogOptions, 0, 0, kWidth, kHeight, 2, 2, 300, 18), m_host(&host)
{
    m_titleLabel->setTextColor(0xffffffff);
    auto* outer = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, kHeight - kTitleHeight, 0, 0, 0,
                                      0, 0, 0);
    outer->setBackColor(0);
    auto* frame = new FXVerticalFrame(outer, LAYOUT_EXPLICIT, 0, 0, kWidth, kHeight - kTitleHeight, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    hobby::PictureLabel(frame, hobby::Gif("taro_left"), 0, 0, 9, 249);
    hobby::PictureLabel(frame, hobby::Gif("taro_right"), 319, 0, 9, 249);
    hobby::PictureLabel(frame, hobby::Gif("taro_bottom"), 0, 249, 328, 7);
    m_picture = hobby::PictureLabel(frame, tarot::CardPicture(-1, -1), 13, 6, 120, 240, 2);
    hobby::PictureButton(frame, this, ID_END, "taro_recv_end", "taro_recv_end_", "taro_recv_end_d", 248, 227, 55, 16);
    m_cardName = new FXLabel(frame, "AAAAAA", nullptr, LAYOUT_EXPLICIT | FRAME_SUNKEN, 138, 7, 177, 17, 2, 2, 2, 2);
    m_cardName->setHiliteColor(0xffa4e4f4);
    m_cardName->setShadowColor(0xff44535c);
    m_cardName->setBackColor(kPanel);
    m_cardName->setTextColor(kInk);
    m_text = new FXText(frame, nullptr, 0, kTextOptions | LAYOUT_EXPLICIT, 139, 30, 175, 189);
    m_text->setBackColor(kPanel);
    m_text->setTextColor(kInk);
    m_text->setMarginLeft(0);
    m_text->setLineSpacing(4);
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
    hobby::CentreOnGameWindow(*this);
    FXSkinDialog::show();
    raise();
}

// Closing tells the sender the card was seen, while the sender stands in the world.
void FXTaroCardRecvBox::hide()
{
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
    FXSkinDialog::onPaint(sender, sel, data);
    getApp()->setColor(COLOR_SELBACK, kPanel);
    getApp()->setColor(COLOR_SELFORE, kPanel);
    FXDCWindow dc(this);
    dc.setForeground(0xff97cadb);
    dc.fillRectangle(9, 25, 310, 249);
    constexpr FXColor kRule[4] = {0xff5b7487, 0xff648495, 0xff7ca4b4, 0xffacdcec};
    for (int i = 0; i < 4; ++i) {
        dc.setForeground(kRule[i]);
        dc.drawLine(9, 100 + i, 12, 100 + i);
    }
    dc.setForeground(0xff7ca4b4);
    dc.drawRectangle(137, 31, 179, 18);
    dc.drawRectangle(137, 53, 179, 192);
    dc.setForeground(0xffa4e4f4);
    dc.drawLine(138, 244, 314, 244);
    dc.drawLine(314, 54, 314, 244);
    dc.setForeground(0xff44535c);
    dc.drawLine(138, 54, 138, 244);
    dc.drawLine(138, 54, 314, 54);
    return 1;
}

CTarotReceiver::~CTarotReceiver()
{
    for (FXTaroCardRecvBox* b : m_boxes) delete b;
}

FXTaroCardRecvBox* CTarotReceiver::Received(int card, int orientation, const std::string& text,
                                            const std::string& sender, const std::string& second)
{
    if (card < 0 || card >= tarot::kCards || orientation < 0 || orientation > 1) return nullptr;
    std::erase_if(m_boxes, [](FXTaroCardRecvBox* b) {
        if (b->shown()) return false;
        delete b;
        return true;
    });
    auto* box = new FXTaroCardRecvBox(m_app, *m_host, m_skin);
    box->create();
    box->SetCard(card, orientation, text, sender, second);
    m_boxes.push_back(box);
    box->show();
    box->SetMessage(GetUiString(kOpenedText));
    return box;
}

void CTarotReceiver::ReceiptArrived(const std::string& name)
{
    ShowMessageBox(nullptr, GetUiString(kTitleText), FormatUiStringOrValues(kSeenText, {name}), nullptr, MBOX_OK, 0, 0,
                   1, 0, 1, nullptr, 0);
}
