// A card showing one received flower: who sent it, which flower (name and picture)
// and its message. Each call of the cards' keeper makes a fresh card; cards hidden by
// then are released first.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class FXIcon;
class FXText;

// A flower template as the card shows it.
struct FlowerCardFlower {
    std::string name;
    std::string defaultMessage;
    FXIcon* picture = nullptr;
};

class IFlowerRecordHost {
public:
    virtual ~IFlowerRecordHost() = default;
    // The flower template at that position among the flower templates; false when none.
    virtual bool FlowerAt(int index, FlowerCardFlower& flower) = 0;
    virtual void PlaySound(LONG id) = 0;
};

class FXFlowerRecBox : public FXSkinDialog {
    TFX_DECLARE(FXFlowerRecBox)
public:
    static constexpr FXint kWidth = 337, kHeight = 83, kTitleHeight = 22;

    // `body` is the card's background picture (the main window's).
    FXFlowerRecBox(FXApp* app, const FXDialogSkin& skin, FXIcon* body);

    void SetSender(const std::string& sender) { m_sender = sender; }
    void SetFlower(const std::string& name, FXIcon* picture);
    const std::string& Sender() const { return m_sender; }
    const std::string& FlowerName() const { return m_flowerName; }
    FXIcon* FlowerPicture() const { return m_picture; }
    FXText* MessageView() const { return m_message; }

    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXFlowerRecBox() = default;

private:
    std::string m_sender;
    std::string m_flowerName;
    FXIcon* m_picture = nullptr;
    FXText* m_message = nullptr;
    FXIcon* m_body = nullptr;
};

class CFlowerRecords {
public:
    CFlowerRecords(FXApp* app, IFlowerRecordHost& host, FXDialogSkin skin, FXIcon* body)
        : m_app(app), m_host(&host), m_skin(skin), m_body(body)
    {
    }
    ~CFlowerRecords();
    CFlowerRecords(const CFlowerRecords&) = delete;
    CFlowerRecords& operator=(const CFlowerRecords&) = delete;

    // A fresh card for a flower received, shown with sound 87; the flower's own message
    // when none came with it.
    FXFlowerRecBox* Show(const std::string& sender, int flowerIndex, const std::string& message);
    const std::vector<FXFlowerRecBox*>& Cards() const { return m_cards; }

private:
    FXApp* m_app = nullptr;
    IFlowerRecordHost* m_host = nullptr;
    FXDialogSkin m_skin;
    FXIcon* m_body = nullptr;
    std::vector<FXFlowerRecBox*> m_cards;
};
