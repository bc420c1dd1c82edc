// An older form of the building entrance, kept as classes that nothing builds: a
// full-screen picker drawing a building's rooms as cards in two columns, and a small
// box in which the user types a room's name.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXTopWindow.h"

class FXIcon;
class FXScrollBar;
class FXTextField;
class FXTarvoMessageBox;

// One room as a card.
struct RoomCard {
    enum : FXuint { kSelected = 0x1, kCurrent = 0x4, kFocused = 0x8 };
    std::string name, second;
    std::string number; // at most 3 characters
    int count = 0, capacity = 0;
    FXIcon* icon = nullptr;
    FXuint flags = 0;
    std::string extra;
};

class FXEnteranceDialog : public FXDialogBox {
    TFX_DECLARE(FXEnteranceDialog)
public:
    enum { ID_SCROLL = 16, ID_ENTER = 53, ID_EXIT = 54 };
    static constexpr FXint kCardWidth = 250, kCardHeight = 80;
    static constexpr int kCardsShown = 10;

    // mainWindow is hidden while the picker shows and shown again by Exit (none: nothing).
    FXEnteranceDialog(FXApp* app, FXWindow* mainWindow);
    ~FXEnteranceDialog() override;

    void recalc() override;
    void show() override;

    void SetCards(std::vector<RoomCard> cards);
    const std::vector<RoomCard>& cards() const { return m_cards; }
    int currentCard() const { return m_current; }
    int scrollPosition() const { return m_scroll; }
    FXScrollBar* scrollBar() const { return m_scrollBar; }
    // The card under a point of the dialog, or -1.
    int CardAt(FXint x, FXint y) const;

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onDoubleClicked(FXObject*, FXSelector, void*);
    long onScroll(FXObject*, FXSelector, void*);
    long onCmdEnter(FXObject*, FXSelector, void*);
    long onCmdExit(FXObject*, FXSelector, void*);

protected:
    FXEnteranceDialog() = default;

private:
    void cardOrigin(int index, FXint& x, FXint& y) const;

    FXWindow* m_mainWindow = nullptr;
    std::vector<RoomCard> m_cards;
    int m_current = -1;
    int m_scroll = 0;
    FXIcon* m_award = nullptr;
    FXScrollBar* m_scrollBar = nullptr;
};

class FXTempEnteranceDialog : public FXDialogBox {
    TFX_DECLARE(FXTempEnteranceDialog)
public:
    enum { ID_NAME = 53, ID_YES = 53, ID_ENTERED = 55, ID_NO = 55 };

    explicit FXTempEnteranceDialog(FXApp* app);
    ~FXTempEnteranceDialog() override;

    // Shows the box with the focus in the name field.
    void show() override;
    void SetCards(std::vector<RoomCard> cards) { m_cards = std::move(cards); }
    FXTextField* nameField() const { return m_name; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdYes(FXObject*, FXSelector, void*);
    long onCmdEntered(FXObject*, FXSelector, void*);

protected:
    FXTempEnteranceDialog() = default;

private:
    static int NoSuchRoomAnswered(FXObject* target, int answer, FXTarvoMessageBox* box);

    FXTextField* m_name = nullptr;
    std::vector<RoomCard> m_cards;
};
