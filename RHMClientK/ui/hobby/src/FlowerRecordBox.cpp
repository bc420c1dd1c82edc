/*
 * Shows a card for each flower that arrives, with sender, flower name, picture and message.
 * CFlowerRecords::Show builds and fills a card, then creates and shows it; the collection owns the
 * cards and deletes them.
 */
#include "hobby/FlowerRecordBox.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"

static const FXMapEntry FXFlowerRecBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXFlowerRecBox::onPaint),
};
TFX_IMPLEMENT(FXFlowerRecBox, FXSkinDialog, FXFlowerRecBoxMap, TFX_COUNT(FXFlowerRecBoxMap))

namespace {

constexpr FXuint kRecordDialogOptions = 0xfa0000;
constexpr FXuint kTextOptions = 26543040;
constexpr LONG kArrivedSound = 87;

} // namespace

FXFlowerRecBox::FXFlowerRecBox(FXApp* app, const FXDialogSkin& skin, FXIcon* body)
    : FXSkinDialog(app, "", skin, kRecordDialogOptions, 0, 0, kWidth, kHeight, 0, 0, kWidth, kTitleHeight), m_body(body)
{
    auto* frame =
        new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, kHeight - kTitleHeight, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    m_message = new FXText(frame, nullptr, 0, kTextOptions | LAYOUT_EXPLICIT, 92, 12, 210, 37);
    m_message->setTextColor(0xffbaebbf);
    m_message->setMarginLeft(5);
}

void FXFlowerRecBox::SetFlower(const std::string& name, FXIcon* picture)
{
    m_flowerName = name;
    m_picture = picture;
    update();
}

long FXFlowerRecBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    dc.setForeground(0xff2c3e15);
    if (!m_sender.empty()) dc.drawText(209, 7, m_sender);
    if (!m_flowerName.empty()) dc.drawText(36, 7, m_flowerName);
    // The body goes down before the flower's picture, which lies on top of it.
    if (m_body) dc.drawIcon(m_body, 0, 22);
    if (m_picture) dc.drawIcon(m_picture, 52, 36);
    return 1;
}

CFlowerRecords::~CFlowerRecords()
{
    for (FXFlowerRecBox* c : m_cards) delete c;
}

FXFlowerRecBox* CFlowerRecords::Show(const std::string& sender, int flowerIndex, const std::string& message)
{
    if (!m_app) return nullptr;
    // Hidden cards are freed here, at the next arrival, so several may stand open at once. A
    // pointer returned by an earlier Show is no longer valid after this if its card was hidden.
    std::erase_if(m_cards, [](FXFlowerRecBox* c) {
        if (c->shown()) return false;
        delete c;
        return true;
    });
    auto* card = new FXFlowerRecBox(m_app, m_skin, m_body);
    m_cards.push_back(card);
    card->SetSender(sender);
    card->MessageView()->setText(message);
    // A flower that names no template shows neither name nor picture.
    FlowerCardFlower flower;
    // The sender and message are already set, so an unknown flower index still gives a usable
    // card. The flower's default message replaces only an empty one.
    if (m_host->FlowerAt(flowerIndex, flower)) {
        card->SetFlower(flower.name, flower.picture);
        if (message.empty()) card->MessageView()->setText(flower.defaultMessage);
    }
    card->create();
    card->show();
    m_host->PlaySound(kArrivedSound);
    return card;
}
