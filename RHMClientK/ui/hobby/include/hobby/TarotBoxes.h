// Tarot cards: the deck box, where the user draws one of 22 cards for one of three
// kinds of reading and sends card and text to the avatar selected in the world, and
// the receive box that shows a card sent by someone else (its closing tells the
// sender it was seen). The card tables are shared with the tarot table boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class FXAnimationButton;
class FXButtonEx;
class FXIcon;
class FXLabel;
class FXText;

namespace tarot {

inline constexpr int kCards = 22;
inline constexpr int kKinds = 3;
// The card's picture name: upright or reversed.
std::string CardPictureName(int card, int orientation);
inline constexpr const char* kCardBack = "tarocard_back";
// The card's name (its language string).
std::string CardName(int card);
// The reading of a card for a kind of reading (0 heading and meaning, 1 meaning, 2 a
// single text whatever its orientation); empty outside the tables.
std::string ReadingText(int kind, int card, int orientation);
// The card's picture (JPEG); the back for anything outside the tables.
FXIcon* CardPicture(int card, int orientation);

} // namespace tarot

// An avatar in the world as the tarot boxes need it.
struct TarotAvatar {
    DWORD machine = 0;
    std::string userId;
    std::string displayName;
};

class ITarotHost {
public:
    virtual ~ITarotHost() = default;
    // The avatar selected in the world; false when nothing, or no avatar, is selected.
    virtual bool SelectedAvatar(TarotAvatar& avatar) = 0;
    // An avatar present in the world whose user id is this one, in any case.
    virtual bool AvatarOfUser(const std::string& userId, TarotAvatar& avatar) = 0;
    // False when the call could not be sent.
    virtual bool SendTaroCard(DWORD machine, int card, bool reversed, int kind, const std::string& text) = 0;
    virtual bool SendOKSignal(DWORD machine) = 0;
    // True when the text holds a word of the swear list.
    virtual bool HasSwearWord(const std::string& text) = 0;
    // The system clock's milliseconds (the draw's seed).
    virtual DWORD Milliseconds() = 0;
    virtual void ShowErrorBox(const std::string& text) = 0;
};

class FXTaroCardDeckBox : public FXSkinDialog {
    TFX_DECLARE(FXTaroCardDeckBox)
public:
    enum {
        ID_INTRO1 = 53,
        ID_INTRO3 = 55,
        ID_MIX = 56,
        ID_RESULT,
        ID_RETRY,
        ID_VIEW,
        ID_SEND,
        ID_FIRST,
        ID_EDIT,
        ID_TEXT
    };
    static constexpr FXint kWidth = 328, kHeight = 281, kTitleHeight = 25;
    static constexpr int kMaxLines = 10;
    static constexpr int kMaxBytes = 400;

    FXTaroCardDeckBox(FXApp* app, ITarotHost& host, const FXDialogSkin& skin);
    ~FXTaroCardDeckBox() override;

    void show() override;
    void SetPage(int page);
    void SetMessage(const std::string& text);

    int Page() const { return m_page; }
    int Kind() const { return m_kind; }
    int Card() const { return m_card; }
    int Orientation() const { return m_orientation; }
    FXText* TextView() const { return m_text; }
    FXLabel* CardNameLabel() const { return m_cardName; }
    FXLabel* CardPictureLabel() const { return m_picture; }
    FXAnimationButton* Animation() const { return m_animation; }
    FXButtonEx* ActionButton(FXuint id) const;
    FXButtonEx* IntroButton(int kind) const { return kind >= 0 && kind < 3 ? m_intro[kind] : nullptr; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdReading(FXObject*, FXSelector, void*);
    long onCmdMix(FXObject*, FXSelector, void*);
    long onCmdResult(FXObject*, FXSelector, void*);
    long onCmdRetry(FXObject*, FXSelector, void*);
    long onCmdView(FXObject*, FXSelector, void*);
    long onCmdSend(FXObject*, FXSelector, void*);
    long onCmdFirst(FXObject*, FXSelector, void*);
    long onCmdEdit(FXObject*, FXSelector, void*);
    long onTextChanged(FXObject*, FXSelector, void*);

protected:
    FXTaroCardDeckBox() = default;

private:
    void ShowActions(bool enabled);

    ITarotHost* m_host = nullptr;
    FXButtonEx* m_intro[3] = {};
    FXLabel* m_introBack = nullptr;
    FXLabel* m_picture = nullptr;
    FXAnimationButton* m_animation = nullptr;
    // mix, result, retry, view, send, first, edit
    FXButtonEx* m_actions[7] = {};
    FXLabel* m_cardName = nullptr;
    FXText* m_text = nullptr;
    int m_page = 0;
    int m_kind = 0;
    int m_card = -1;
    int m_orientation = -1;
};

class FXTaroCardRecvBox : public FXSkinDialog {
    TFX_DECLARE(FXTaroCardRecvBox)
public:
    enum { ID_END = 53 };
    static constexpr FXint kWidth = 328, kHeight = 281, kTitleHeight = 25;

    FXTaroCardRecvBox(FXApp* app, ITarotHost& host, const FXDialogSkin& skin);
    ~FXTaroCardRecvBox() override;

    void show() override;
    void hide() override;
    void SetMessage(const std::string& text);
    // The card, its reading and who sent it.
    void SetCard(int card, int orientation, const std::string& text, const std::string& sender,
                 const std::string& second);

    int Card() const { return m_card; }
    int Orientation() const { return m_orientation; }
    const std::string& Sender() const { return m_sender; }
    FXText* TextView() const { return m_text; }
    FXLabel* CardNameLabel() const { return m_cardName; }
    FXLabel* CardPictureLabel() const { return m_picture; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdEnd(FXObject*, FXSelector, void*);

protected:
    FXTaroCardRecvBox() = default;

private:
    ITarotHost* m_host = nullptr;
    FXLabel* m_picture = nullptr;
    FXLabel* m_cardName = nullptr;
    FXText* m_text = nullptr;
    int m_card = -1;
    int m_orientation = -1;
    std::string m_sender;
    std::string m_second;
};

// The receive boxes of the cards that arrive: each card opens a box of its own. Boxes
// hidden by then are released when a new one is made, so a flood of cards keeps at
// most the boxes still on screen.
class CTarotReceiver {
public:
    CTarotReceiver(FXApp* app, ITarotHost& host, FXDialogSkin skin) : m_app(app), m_host(&host), m_skin(skin) {}
    ~CTarotReceiver();
    CTarotReceiver(const CTarotReceiver&) = delete;
    CTarotReceiver& operator=(const CTarotReceiver&) = delete;

    // A card from the server: nothing for a card outside 0..21 or an orientation other
    // than 0 or 1; else a new box, shown. Returns it (null when nothing opened).
    FXTaroCardRecvBox* Received(int card, int orientation, const std::string& text, const std::string& sender,
                                const std::string& second);
    // The receipt of a card sent: the message "it was seen" with the receiver's name.
    void ReceiptArrived(const std::string& name);
    const std::vector<FXTaroCardRecvBox*>& Boxes() const { return m_boxes; }

private:
    FXApp* m_app = nullptr;
    ITarotHost* m_host = nullptr;
    FXDialogSkin m_skin;
    std::vector<FXTaroCardRecvBox*> m_boxes;
};
