// A spread reading at a tarot table: the intro box chooses six or eleven cards, the
// table box shuffles, deals, steps through the positions and keeps a note for each.
// Nothing is sent to the server.
#pragma once

#include <array>
#include <string>

#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class FXAnimationButton;
class FXButtonEx;
class FXLabel;
class FXText;
class FXTaroTableBox;

// The intro box holds no spread state of its own; it keeps a pointer to the table box it is given,
// so the table box has to be built first and outlive every use of that pointer.
class FXTaroTableInitBox : public FXSkinDialog {
    TFX_DECLARE(FXTaroTableInitBox)
public:
    enum { ID_SIX = 53, ID_ELEVEN = 54 };
    static constexpr FXint kWidth = 208, kHeight = 129, kTitleHeight = 25;

    FXTaroTableInitBox(FXApp* app, FXTaroTableBox& table, const FXDialogSkin& skin);
    void show() override;

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdSpread(FXObject*, FXSelector, void*);

protected:
    FXTaroTableInitBox() = default;

private:
    FXTaroTableBox* m_table = nullptr;
};

class FXTaroTableBox : public FXSkinDialog {
    TFX_DECLARE(FXTaroTableBox)
public:
    // The ids from ID_MIX on count up without gaps to ID_SEND_ALL at 60, directly below
    // ID_SIX_FIRST at 61. Another action id put among them would make ID_SEND_ALL 61 and collide
    // with the first id of the six-card range.
    enum {
        ID_MIX = 53,
        ID_ARRANGE,
        ID_RETRY,
        ID_VIEW,
        ID_NEXT,
        ID_SEND,
        ID_SEND_ONE,
        ID_SEND_ALL,
        ID_SIX_FIRST = 61,
        ID_SIX_LAST = 67,
        ID_ELEVEN_FIRST = 68,
        ID_ELEVEN_LAST = 79,
        ID_READING = 80,
        ID_NOTE = 81
    };
    static constexpr FXint kWidth = 443, kHeight = 281, kTitleHeight = 25;
    // The size of the larger spread; every per-position array has this length, so switching
    // between six and eleven cards needs no resizing.
    static constexpr int kPositions = 11;

    // `milliseconds` is the system clock the deal is seeded from.
    FXTaroTableBox(FXApp* app, DWORD (*milliseconds)(), const FXDialogSkin& skin);

    void show() override;
    void SetPage(int page);
    // 0 six cards, 1 eleven cards.
    void SetSpreadMode(int mode);

    int Page() const { return m_page; }
    int SpreadMode() const { return m_mode; }
    // The bound is the array length, not the current spread: in six-card mode position 8 still
    // reads its stored entry, and only positions outside 0 to 10 give -1.
    int CardAt(int position) const { return Valid(position) ? m_cards[Index(position)] : -1; }
    int OrientationAt(int position) const { return Valid(position) ? m_orientations[Index(position)] : -1; }
    const std::string& NoteAt(int position) const;
    bool DoneAt(int position) const { return Valid(position) && m_done[Index(position)]; }
    int Selected() const { return m_selected; }
    FXButtonEx* Button(FXuint id) const;
    FXText* NoteView() const { return m_note; }
    FXText* ReadingView() const { return m_reading; }
    FXLabel* CardNameLabel() const { return m_cardName; }
    FXLabel* PositionLabel() const { return m_position; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdMix(FXObject*, FXSelector, void*);
    long onCmdArrange(FXObject*, FXSelector, void*);
    long onCmdRetry(FXObject*, FXSelector, void*);
    long onCmdView(FXObject*, FXSelector, void*);
    long onCmdNext(FXObject*, FXSelector, void*);
    long onCmdSend(FXObject*, FXSelector, void*);
    long onCmdSendOne(FXObject*, FXSelector, void*);
    long onCmdSendAll(FXObject*, FXSelector, void*);
    long onCmdPosition(FXObject*, FXSelector, void*);
    // Reports the message as handled and does nothing else, so typing alone does not change
    // m_notes here.
    long onTextChanged(FXObject*, FXSelector, void*) { return 1; }

protected:
    FXTaroTableBox() = default;

private:
    static bool Valid(int position) { return position >= 0 && position < kPositions; }
    // Check Valid first: a position of -1 would turn into the largest size_t value and index far
    // outside the arrays.
    static std::size_t Index(int position) { return static_cast<std::size_t>(position); }
    // Mode 0 gives 6 and mode 1 gives 11. The initial mode -1 gives 0, so a loop over the spread
    // has no steps until a mode is set.
    int SpreadSize() const { return m_mode == 0 ? 6 : m_mode == 1 ? 11 : 0; }
    FXButtonEx* SpreadButton(int position) const;
    void ShowSpread(bool enabled);
    void Style(bool grey);
    void OpenPosition(int position);

    // A plain function pointer, so a capturing lambda cannot be passed as the clock.
    DWORD (*m_milliseconds)() = nullptr;
    FXAnimationButton* m_animation = nullptr;
    std::array<FXButtonEx*, 8> m_buttons{};
    std::array<FXButtonEx*, 6> m_six{};
    std::array<FXButtonEx*, 11> m_eleven{};
    FXLabel* m_picture = nullptr;
    std::array<FXLabel*, 4> m_captions{};
    FXLabel* m_position = nullptr;
    FXLabel* m_cardName = nullptr;
    FXText* m_reading = nullptr;
    FXText* m_note = nullptr;
    FXLabel* m_sendCaption = nullptr;
    int m_page = -1;
    int m_mode = -1;
    // This array and the next three run in parallel: the same index in each describes one
    // position's card, orientation, note and done flag.
    std::array<int, kPositions> m_cards{};
    std::array<int, kPositions> m_orientations{};
    std::array<std::string, kPositions> m_notes{};
    std::array<bool, kPositions> m_done{};
    // With -1 no position is selected; Valid rejects it, so CardAt(Selected()) then gives -1 and
    // DoneAt gives false.
    int m_selected = -1;
};
