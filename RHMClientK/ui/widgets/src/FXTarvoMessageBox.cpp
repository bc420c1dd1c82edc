/*
 * Puts up question and notice boxes in several skins and carries the answer back to the caller.
 * ShowMessageBox clears out boxes that are no longer shown, builds a new one, enters it in the
 * list of open boxes and shows it. A button, an accelerator or the time-out then leads to the
 * callback, while a box without a callback sends button answers to its target. An answered box is
 * only hidden; it is deleted by the next ShowMessageBox or by DeleteAllMessageBoxes, so callers
 * must not keep its pointer beyond that.
 */
#include "widgets/FXTarvoMessageBox.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "app/Strings.h"
#include "platform/ByteText.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTextField.h"
#include "widgets/WidgetPictures.h"

// The whole id range from ID_FIRST_BUTTON to ID_MINUS goes to onCmdAnswer, which works the answer
// out from the id.
static const FXMapEntry FXTarvoMessageBoxMap[] = {
    TFX_MAPFUNCS(SEL_COMMAND, FXTarvoMessageBox::ID_FIRST_BUTTON, FXTarvoMessageBox::ID_MINUS,
                 FXTarvoMessageBox::onCmdAnswer),
    TFX_MAPFUNC(SEL_KEYPRESS, FXTarvoMessageBox::ID_COUNT, FXTarvoMessageBox::onCountKeyPress),
    TFX_MAPFUNC(SEL_KEYRELEASE, FXTarvoMessageBox::ID_COUNT, FXTarvoMessageBox::onCountKeyRelease),
    TFX_MAPFUNC(SEL_TIMEOUT, FXTarvoMessageBox::ID_TIMEOUT, FXTarvoMessageBox::onTimeout),
    TFX_MAPFUNC(SEL_PAINT, 0, FXTarvoMessageBox::onPaint),
};
TFX_IMPLEMENT(FXTarvoMessageBox, FXDialogBox, FXTarvoMessageBoxMap, TFX_COUNT(FXTarvoMessageBoxMap))

namespace {

// The count caption's language string.
constexpr int kCountCaptionString = 679;

constexpr const char* kPictureNames[] = {
    "zmmsg_back",    "zmmsg_yes",      "zmmsg_yes_on",   "zmmsg_no",      "zmmsg_no_on",
    "zmmsg_newback", "zmmsg_newok",    "zmmsg_newok_on", "zmmsg_newyes",  "zmmsg_newyes_on",
    "zmmsg_newno",   "zmmsg_newno_on", "zmmsg_deal",     "zmmsg_deal_on",
};

// Held in a function so that the map exists at its first use, whatever the order in which static
// objects are set up.
std::map<std::string, FXIcon*>& Pictures()
{
    static std::map<std::string, FXIcon*> pictures;
    return pictures;
}

// The pictures are loaded once for every box, and again once those loaded may have
// gone with their loader or application (tests make many in one process).
std::optional<unsigned> g_picturesGeneration;

void LoadPictures()
{
    const unsigned generation = WidgetPictureGeneration();
    // An empty optional differs from every number, so the first call always loads.
    if (g_picturesGeneration == generation) return;
    for (const char* name : kPictureNames) Pictures()[name] = LoadWidgetPicture(name, true);
    // Stored last, so loading that breaks off with an exception is tried again by the next box.
    g_picturesGeneration = generation;
}

// The open boxes, newest first.
std::vector<FXTarvoMessageBox*>& OpenList()
{
    static std::vector<FXTarvoMessageBox*> list;
    return list;
}

// Geometry of the box (the skin pictures may widen it).
constexpr FXint kClassicWidth = 240;
constexpr FXint kNewWidth = 260;
constexpr FXint kMargin = 12;
constexpr FXint kHeadingHeight = 36;
constexpr FXint kCountRowHeight = 22;
// Width kept at the right of layout 3 for the count field and the + and - buttons. onPaint also
// leaves the striped rows out of it.
constexpr FXint kCountStrip = 108;
constexpr FXint kFooter = 20;
constexpr FXint kButtonGap = 8;
constexpr FXint kBareButtonWidth = 60;
constexpr FXint kBareButtonHeight = 20;
constexpr FXint kRowHeight = 4;

struct SkinColours {
    FXColor rowA, rowB, outline, inner, markDark, markLight;
};
constexpr SkinColours kClassicColours{0xFF8FBE90, 0xFF78A07B, 0xFF000017, 0xFFBDBCBD, 0xFF212122, 0xFF606060};
constexpr SkinColours kNewColours{0xFF87B091, 0xFF9CD3A2, 0xFFBDBCC0, 0xFFBDBCC0, 0xFF222222, 0xFF666763};

// Tells whether the count field may take a key. With a key code the code alone decides; text is
// looked at only when the code is 0.
bool IsCountKey(FXuint code, std::string_view text)
{
    if (code == 0) {
        // Typed text: only digits and spaces reach the field.
        if (text.empty()) return false;
        // One character that is neither digit nor space turns down the whole text, so "1a" is
        // refused and not shortened to "1".
        return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
    }
    if (code >= '0' && code <= '9') return true;
    if (code >= KEY::KP_0 && code <= KEY::KP_9) return true;
    switch (code) {
    case KEY::space:
    case KEY::BackSpace:
    case KEY::Escape:
    case KEY::Delete:
    case KEY::Home:
    case KEY::Left:
    case KEY::Up:
    case KEY::Right:
    case KEY::Down:
    case KEY::End: return true;
    default: return false;
    }
}

// Skips leading spaces and reads up to the first character that is not part of the number: " 12 3"
// gives 12. Empty text, text without a number and a number too large for 64 bits all give 0.
std::int64_t ReadCount(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::int64_t n = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    if (std::from_chars(first, last, n).ec != std::errc{}) return 0;
    return n;
}

// The box's text: lines broken at '\n' and wrapped to the label's width (at a space
// where one is, never inside a two-byte character), centred line by line.
class FXMessageText : public FXLabel {
    TFX_DECLARE(FXMessageText)
public:
    FXMessageText(FXComposite* p, const std::string& text)
        : FXLabel(p, text, nullptr, LABEL_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0)
    {
    }
    // Used for both measuring and painting, so the height reserved by layout() matches what is
    // drawn as long as the width is the same. Without a font, or with a width of 0 or less, only
    // the '\n' breaks count.
    std::vector<std::string> lines(FXint width) const
    {
        std::vector<std::string> out;
        std::size_t start = 0;
        const std::string& t = m_label;
        // The test is <= so that empty text still gives one empty line, and a '\n' at the end
        // gives an empty line after it.
        while (start <= t.size()) {
            std::size_t end = t.find('\n', start);
            if (end == std::string::npos) end = t.size();
            std::string rest = t.substr(start, end - start);
            while (m_font && width > 0 && m_font->getTextWidth(rest) > width) {
                std::size_t fit = 0, lastSpace = 0;
                for (std::size_t i = 0; i < rest.size();) {
                    const std::size_t step =
                        (static_cast<unsigned char>(rest[i]) >= 0x80 && i + 1 < rest.size()) ? 2 : 1;
                    if (m_font->getTextWidth(rest.data(), static_cast<FXint>(i + step)) > width) break;
                    i += step;
                    fit = i;
                    if (rest[i - 1] == ' ') lastSpace = i;
                }
                // Not even one character fits, but one is taken all the same. Otherwise nothing
                // would be erased from rest and the loop would never end.
                if (fit == 0) fit = (static_cast<unsigned char>(rest[0]) >= 0x80 && rest.size() > 1) ? 2 : 1;
                // The cut falls after the space, which stays on the upper line: if "ab c" of "ab
                // cd" fits, the lines are "ab " and "cd".
                const std::size_t cut = lastSpace ? lastSpace : fit;
                out.push_back(rest.substr(0, cut));
                rest.erase(0, cut);
            }
            out.push_back(rest);
            start = end + 1;
        }
        return out;
    }
    FXint heightFor(FXint width) const
    {
        return static_cast<FXint>(lines(width).size()) * (m_font ? m_font->getFontHeight() : 0);
    }
    // Whole when its wrapped lines stand in its height; a word wider than the box is
    // broken inside, so each line is as wide as the box at most.
    bool textWhole(const FXFont*) const override { return heightFor(m_width) <= m_height; }
    long onPaint(FXObject*, FXSelector, void*)
    {
        FXDCWindow dc(this);
        dc.setFont(m_font);
        dc.setForeground(m_textColor);
        const FXint lh = m_font ? m_font->getFontHeight() : 0;
        FXint y = 0;
        for (const std::string& line : lines(m_width)) {
            const FXint lw = m_font ? m_font->getTextWidth(line) : 0;
            // Each line is centred by its own width, in which a space left at its end by wrapping
            // is counted.
            dc.drawText((m_width - lw) / 2, y, line);
            y += lh;
        }
        return 1;
    }

protected:
    FXMessageText() = default;
};

} // namespace

static const FXMapEntry FXMessageTextMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXMessageText::onPaint),
};
TFX_IMPLEMENT(FXMessageText, FXLabel, FXMessageTextMap, TFX_COUNT(FXMessageTextMap))

FXIcon* MessageBoxPicture(const char* name)
{
    auto it = Pictures().find(name ? name : "");
    return it == Pictures().end() ? nullptr : it->second;
}

// Only forgets the pointers, without deleting the icons. The next box loads the pictures again.
void ResetMessageBoxPictures()
{
    Pictures().clear();
    g_picturesGeneration.reset();
}

FXTarvoMessageBox::FXTarvoMessageBox(FXApp* app, const std::string& title, const std::string& text, FXObject* target,
                                     FXSelector messageId, FXuint style, FXint x, FXint y, FXuchar flag, FXint runFlags,
                                     FXuint layoutWord, FXIcon* picture)
    : FXDialogBox(app, title, 0, x, y, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, flag, runFlags, nullptr, nullptr,
                  nullptr),
      m_picture(picture), m_placed(x != 0 || y != 0)
{
    // Enter and Escape answer through the buttons' ids, whether or not the buttons exist.
    m_ownAccel->removeAccel(MKHOTKEY(0, KEY::Escape));
    m_ownAccel->addAccel(MKHOTKEY(0, KEY::Return), this, FXSEL(SEL_COMMAND, ID_FIRST_BUTTON));
    m_ownAccel->addAccel(MKHOTKEY(0, KEY::KP_Enter), this, FXSEL(SEL_COMMAND, ID_FIRST_BUTTON));
    m_ownAccel->addAccel(MKHOTKEY(0, KEY::Escape), this, FXSEL(SEL_COMMAND, ID_SECOND_BUTTON));
    // Apart from MBOX_THREE, which is compared and kept whole, only the top four bits of the style
    // count.
    m_style = style == MBOX_THREE ? MBOX_THREE : (style & 0xF0000000u);
    // The low 16 bits choose the layout and the bits above are flags. Falling back to layout 0
    // clears only the low part, so a flag set above it survives.
    m_layoutWord = layoutWord;
    if ((m_layoutWord & 0xFFFF) > 5) m_layoutWord = (m_layoutWord & ~0xFFFFu); // unknown layouts draw as layout 0
    // Has to come before buildLayout, which looks the panel and button pictures up by name as it
    // creates the parts.
    LoadPictures();
    buildLayout(text);
    m_target = target;
    m_message = messageId;
}

FXTarvoMessageBox::~FXTarvoMessageBox()
{
    cancelTimer();
    // No time-out may reach a box that is gone, whoever armed it.
    if (m_app) m_app->removeTimeout(this, ID_TIMEOUT);
    auto& list = OpenList();
    // ShowMessageBox and DeleteAllMessageBoxes delete boxes without touching the list themselves
    // and depend on this line.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Appends to m_buttons and m_answers together; GetButtonOf needs both lists in the same order. The
// 52 added to the answer to form the button's id is taken off again in onCmdAnswer, so the two
// places must change together.
void FXTarvoMessageBox::addButton(int answer, const char* normal, const char* pressed)
{
    auto* b = new FXButtonEx(this, "", MessageBoxPicture(normal), this, static_cast<FXSelector>(answer + 52), 0);
    b->setPressedIcon(MessageBoxPicture(pressed));
    m_buttons.push_back(b);
    m_answers.push_back(answer);
}

// Creates the parts that the layout calls for, once, in the constructor. Members that a layout
// does not use are left unset, and the other methods take them as the sign of what the box
// contains.
void FXTarvoMessageBox::buildLayout(const std::string& text)
{
    const int lay = GetLayout();
    m_panel = MessageBoxPicture(lay == 0 ? "zmmsg_back" : "zmmsg_newback");
    if (lay == 2) m_heading = new FXLabel(this, "", m_picture, LABEL_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0);
    m_textLabel = new FXMessageText(this, text);
    m_textLabel->setTextColor(lay == 0 ? 0xFF021140 : 0xFF001302);
    m_textLabel->setBackColor(0);
    if (lay == 3) {
        m_countCaption = new FXLabel(this, GetUiString(kCountCaptionString), nullptr, JUSTIFY_LEFT);
        m_countCaption->setTextColor(0xFF001302);
        m_countCaption->setBackColor(0);
        m_countField = new FXTextField(this, 6, this, ID_COUNT, TEXTFIELD_NORMAL);
        m_plus = new FXButtonEx(this, "+", nullptr, this, ID_PLUS);
        m_minus = new FXButtonEx(this, "-", nullptr, this, ID_MINUS);
    }
    const bool none = m_style == MBOX_NONE;
    // The order of the addButton calls is the order on screen from left to right. A style that a
    // layout does not know may leave the box without buttons, but the accelerators for Enter and
    // Escape still answer it.
    switch (lay) {
    case 0:
        if (m_style == MBOX_OK) {
            addButton(ANSWER_FIRST, "zmmsg_yes", "zmmsg_yes_on");
        } else if (m_style == MBOX_NO) {
            addButton(ANSWER_SECOND, "zmmsg_no", "zmmsg_no_on");
        } else if (m_style == MBOX_THREE) {
            addButton(ANSWER_THIRD, "zmmsg_no", "zmmsg_no_on");
            addButton(ANSWER_FIRST, "zmmsg_yes", "zmmsg_yes_on");
            addButton(ANSWER_SECOND, "zmmsg_no", "zmmsg_no_on");
        } else if (!none) {
            // In layout 0 any style not named above, other than MBOX_NONE, gets both yes and no.
            addButton(ANSWER_FIRST, "zmmsg_yes", "zmmsg_yes_on");
            addButton(ANSWER_SECOND, "zmmsg_no", "zmmsg_no_on");
        }
        break;
    case 1:
    case 2:
        if (m_style == MBOX_OK) {
            addButton(ANSWER_FIRST, "zmmsg_newok", "zmmsg_newok_on");
        } else if (m_style == MBOX_NEW_YES_NO) {
            addButton(ANSWER_FIRST, "zmmsg_newyes", "zmmsg_newyes_on");
            addButton(ANSWER_SECOND, "zmmsg_newno", "zmmsg_newno_on");
        }
        break;
    case 3:
        // The count layout has both buttons whatever the style says, MBOX_NONE included.
        addButton(ANSWER_FIRST, "zmmsg_newyes", "zmmsg_newyes_on");
        addButton(ANSWER_SECOND, "zmmsg_newno", "zmmsg_newno_on");
        break;
    case 4:
        if (!none) addButton(ANSWER_FIRST, "zmmsg_deal", "zmmsg_deal_on");
        break;
    case 5:
        if (!none) {
            addButton(ANSWER_FIRST, "zmmsg_yes", "zmmsg_yes_on");
            addButton(ANSWER_SECOND, "zmmsg_no", "zmmsg_no_on");
        }
        break;
    default: break;
    }
    layout();
}

// Everything is placed by hand: text on top (below the heading of layout 2), the count
// row of layout 3, then the buttons centred, then the footer strip of the new skins.
void FXTarvoMessageBox::layout()
{
    // The running y is the top of the next part. A classic box with one 16-pixel line and two bare
    // buttons goes: text at 12, buttons at 12 + 16 + 6 + 4 = 38, end of the row at 38 + 20 + 6 =
    // 64, box height 70.
    const int lay = GetLayout();
    FXint width = lay == 0 ? kClassicWidth : kNewWidth;
    // A panel wider than the standard width widens the box; a narrower one does not shrink it.
    if (m_panel) width = std::max(width, m_panel->getWidth());
    FXint y = kMargin;
    if (m_heading) {
        m_heading->position(2, 2, kHeadingHeight - 4, kHeadingHeight - 4);
        y = kHeadingHeight + 4;
    }
    // The height is asked for with the same width the label is given next, so the wrapping agrees.
    // At least 16 pixels are kept, even without a font.
    const FXint textH = std::max<FXint>(static_cast<FXMessageText*>(m_textLabel)->heightFor(width - 2 * kMargin), 16);
    m_textLabel->position(kMargin, y, width - 2 * kMargin, textH);
    y += textH + 6;
    if (m_countField) {
        // In a box 260 wide the field covers 152 to 204, the + button 208 to 228 and the - button
        // 232 to 252.
        const FXint left = width - kCountStrip;
        m_countCaption->position(kMargin, y, left - kMargin - 4, kCountRowHeight);
        m_countField->position(left, y + 1, kCountStrip - 56, kCountRowHeight - 2);
        m_plus->position(width - 52, y + 1, 20, kCountRowHeight - 2);
        m_minus->position(width - 28, y + 1, 20, kCountRowHeight - 2);
        y += kCountRowHeight + 6;
    }
    FXint rowW = 0, rowH = 0;
    for (FXButtonEx* b : m_buttons) {
        // A button without a picture has no size of its own to go by and gets the bare size. The
        // second loop must use the same rule, or the row would no longer be centred.
        const FXint bw = b->getIcon() ? b->getDefaultWidth() : kBareButtonWidth;
        const FXint bh = b->getIcon() ? b->getDefaultHeight() : kBareButtonHeight;
        // The gap is added only from the second button on: two bare buttons take 60 + 8 + 60 = 128
        // and start at (240 - 128) / 2 = 56.
        rowW += bw + (rowW ? kButtonGap : 0);
        rowH = std::max(rowH, bh);
    }
    if (!m_buttons.empty()) {
        y += 4; // room for the separator of the classic skin
        FXint x = (width - rowW) / 2;
        for (FXButtonEx* b : m_buttons) {
            const FXint bw = b->getIcon() ? b->getDefaultWidth() : kBareButtonWidth;
            const FXint bh = b->getIcon() ? b->getDefaultHeight() : kBareButtonHeight;
            b->position(x, y + (rowH - bh) / 2, bw, bh);
            x += bw + kButtonGap;
        }
        y += rowH + 6;
    }
    // The new skins add the footer strip, whose upper line onPaint draws at kFooter + 1 from the
    // bottom.
    FXint height = y + (lay == 0 ? kMargin - 6 : kFooter + 2);
    if (m_panel && lay == 0 && m_panel->getHeight() > height) {
        // The classic box is its picture panel's size: the buttons (with the separator
        // over them) go to the panel's foot and the text stands in the middle of what
        // is above them, so the panel's lower part is not left empty.
        const FXint extra = m_panel->getHeight() - height;
        // With a height of 70 and a panel of 120 the extra is 50: the text goes down by 25 and the
        // buttons by the full 50. onPaint takes the separator's place from the first button, so it
        // follows by itself.
        m_textLabel->move(m_textLabel->getX(), m_textLabel->getY() + extra / 2);
        for (FXButtonEx* b : m_buttons) b->move(b->getX(), b->getY() + extra);
        height = m_panel->getHeight();
    }
    m_width = width;
    m_height = height;
    m_flags &= ~FLAG_DIRTY;
}

void FXTarvoMessageBox::SetText(const std::string& text)
{
    m_textLabel->setText(text);
    // New text can wrap to another number of lines, which moves everything below it and changes
    // the box's height.
    layout();
    update();
}

const std::string& FXTarvoMessageBox::GetText() const { return m_textLabel->getText(); }

// Does nothing in layouts without a count field.
void FXTarvoMessageBox::SetInputText(const std::string& text)
{
    if (!m_countField) return;
    m_countField->setText(text);
    m_countField->setCursorPos(static_cast<FXint>(m_countField->getText().size()));
    // Sent by hand so that the field handles the new text like any other change.
    m_countField->handle(this, FXSEL(SEL_CHANGED, 0), nullptr);
}

FXButtonEx* FXTarvoMessageBox::GetButtonOf(int answer) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_answers[i] == answer) return m_buttons[i];
    // The box has no button for this answer in its layout and style.
    return nullptr;
}

// May be called repeatedly, as hide() and the destructor both do: the handle is cleared after the
// first call.
void FXTarvoMessageBox::cancelTimer()
{
    if (m_timer && m_app) m_app->removeTimeout(m_timer);
    m_timer = nullptr;
}

void FXTarvoMessageBox::show()
{
    const FXWindow* screen = m_app ? m_app->getRootWindow() : nullptr;
    // A box asked for at (0, 0) counts as not placed and is centred on the screen each time it is
    // shown.
    if (!m_placed && screen) fxCentreIn(this, 0, 0, screen->getWidth(), screen->getHeight());
    FXDialogBox::show();
}

void FXTarvoMessageBox::hide()
{
    FXDialogBox::hide();
    // A hidden box never answers again by itself.
    cancelTimer();
}

// Moves the number in the field up or down by one and writes it back as plain digits, so leading
// spaces or an empty field turn into a number.
void FXTarvoMessageBox::stepCount(int answer)
{
    if (!m_countField) return;
    std::int64_t n = ReadCount(m_countField->getText());
    if (answer == ANSWER_PLUS) {
        // Both tests must hold, the class name and the interface. If either fails, the limit of 99
        // applies.
        auto* gold = (m_target && platform::EqualsNoCase(m_target->getClassName(), "FXItemBox"))
                         ? dynamic_cast<IGoldHolder*>(m_target)
                         : nullptr;
        if (gold) {
            // The upper limit is the amount held now, asked for at each press. A number already at
            // or above it stays as it is.
            if (n < gold->HeldGoldAmount()) ++n;
        } else {
            // 98 becomes 99 and 99 stays, while a typed 150 is brought back to 99.
            n = (n >= 0 && n < 99) ? n + 1 : 99;
        }
    } else if (n > 0) {
        --n;
    }
    m_countField->setText(std::to_string(n));
}

long FXTarvoMessageBox::onCmdAnswer(FXObject*, FXSelector sel, void*)
{
    // Accelerators and late messages can arrive after the box was hidden; they must not answer a
    // second time.
    if (!shown()) return 1;
    const int answer = static_cast<int>(FXSELID(sel)) - 52;
    if (m_app && m_app->isModal(this)) m_app->stopModal(this, answer);
    if (m_callback) {
        if (answer == ANSWER_PLUS || answer == ANSWER_MINUS) {
            // With a callback, + and - are handled inside the box: the callback is not called and
            // the box stays open.
            stepCount(answer);
            return 1;
        }
        // A callback keeps the box open by returning 2, for instance when the input is not
        // acceptable. With any other result the box must still exist afterwards, because hide()
        // runs on it. A callback may open a further box, since this one is still shown and
        // ShowMessageBox deletes only those that are not.
        if (m_callback(m_target, answer, this) == 2) return 1;
    } else if (m_target) {
        // The target gets the id it gave as messageId, with the answer carried in the pointer
        // itself.
        m_target->handle(this, FXSEL(SEL_MSGBOX_ANSWER, FXSELID(m_message)),
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(answer)));
    }
    hide();
    return 1;
}

long FXTarvoMessageBox::onTimeout(FXObject*, FXSelector, void*)
{
    // This time-out has fired and is spent, so the handle is dropped before hide() could try to
    // cancel it.
    m_timer = nullptr;
    if (m_app && m_app->isModal(this)) m_app->stopModal(this, 1);
    // The result is not looked at: unlike a button's answer, a time-out closes the box even if the
    // callback returns 2. Without a callback the target is told nothing.
    if (m_callback) m_callback(m_target, ANSWER_TIMEOUT, this);
    hide();
    return 1;
}

long FXTarvoMessageBox::onCountKeyPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 1;
    // The event gives the text with its length, so the view is built from both; a negative length
    // counts as empty.
    const std::string_view text(ev->text ? ev->text : "", static_cast<std::size_t>(std::max(ev->textLength, 0)));
    // 0 lets the field take the key; 1 swallows it.
    return IsCountKey(ev->code, text) ? 0 : 1;
}

// Answers every key release in the count field as handled.
long FXTarvoMessageBox::onCountKeyRelease(FXObject*, FXSelector, void*) { return 1; }

// Paints from back to front: striped rows, panel picture, frame and separators, edge marks. A
// panel as large as the box hides the stripes wherever it is opaque.
long FXTarvoMessageBox::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    const int lay = GetLayout();
    const SkinColours& c = lay == 0 ? kClassicColours : kNewColours;
    const FXint w = m_width, h = m_height;
    const FXint rowsW = lay == 3 ? w - kCountStrip : w;
    for (FXint y = 0, i = 0; y < h; y += kRowHeight, ++i) {
        dc.setForeground(i % 2 ? c.rowB : c.rowA);
        // The last band is cut to what is left: with a height of 70 it starts at 68 and is 2
        // pixels high.
        dc.fillRectangle(0, y, rowsW, std::min(kRowHeight, h - y));
    }
    if (rowsW < w) {
        dc.setForeground(c.rowB);
        dc.fillRectangle(rowsW, 0, w - rowsW, h);
    }
    if (m_panel) dc.drawIcon(m_panel, 0, 0);
    dc.setForeground(c.outline);
    dc.drawRectangle(0, 0, w - 1, h - 1);
    if (lay == 0) {
        dc.setForeground(c.inner);
        dc.drawRectangle(1, 1, w - 3, h - 3);
        if (m_style != MBOX_NONE && !m_buttons.empty()) {
            // The separator stands 4 pixels above the first button, in the room layout() added for
            // it.
            const FXint sy = m_buttons.front()->getY() - 4;
            dc.drawLine(kMargin, sy, w - kMargin, sy);
        }
    } else {
        dc.drawLine(1, h - kFooter - 1, w - 2, h - kFooter - 1);
    }
    if (lay == 2) dc.drawLine(38, 1, 38, kHeadingHeight);
    // Two-tone marks at a fifth and four fifths of the top and bottom edges, and
    // halfway down the sides.
    const FXint marks[][2] = {{w / 5, 0},         {4 * w / 5, 0}, {w / 5, h - 3},
                              {4 * w / 5, h - 3}, {0, h / 2},     {w - 3, h / 2}};
    // Each mark is a light square of 3 by 3 pixels with one dark pixel in its centre, so the light
    // part has to be filled first.
    for (const auto& m : marks) {
        dc.setForeground(c.markLight);
        dc.fillRectangle(m[0], m[1], 3, 3);
        dc.setForeground(c.markDark);
        dc.fillRectangle(m[0] + 1, m[1] + 1, 1, 1);
    }
    return 1;
}

FXTarvoMessageBox* ShowMessageBox(FXObject* target, const std::string& title, const std::string& text,
                                  FXMessageBoxCallback callback, FXuint style, FXint x, FXint y, FXuchar flag,
                                  FXint runFlags, FXuint layoutWord, FXIcon* picture, FXuint timeoutMs)
{
    FXApp* app = FXApp::instance();
    auto& list = OpenList();
    // Boxes that were answered or hidden go now; the rest stay, newest first.
    std::vector<FXTarvoMessageBox*> gone;
    for (FXTarvoMessageBox* box : list)
        if (!box->shown()) gone.push_back(box);
    // The boxes were gathered in a list of their own because each delete changes the list of open
    // boxes, which would break a loop running over it.
    for (FXTarvoMessageBox* box : gone) {
        if (app && app->isModal(box)) app->stopModal(box, 0);
        delete box; // takes itself out of the list
    }
    auto* box = new FXTarvoMessageBox(app, title, text, target, 0, style, x, y, flag, runFlags, layoutWord, picture);
    list.insert(list.begin(), box);
    // Set before the box is shown or run, so the first answer already finds it.
    box->SetCallback(callback);
    box->create();
    box->show();
    box->setWindowStyleEx(1);
    if ((runFlags & 1) && app) app->runModalFor(box);
    // A wait of 0 is raised to 1.
    if ((layoutWord & MBOX_TIMEOUT) && app)
        box->SetTimer(app->addTimeout(std::max<FXuint>(timeoutMs, 1), box, FXTarvoMessageBox::ID_TIMEOUT));
    box->TakeKeyboard(); // a new box waits for its answer
    return box;
}

// In the count layout the field takes the focus after the box, so the user can type the number at
// once.
void FXTarvoMessageBox::TakeKeyboard()
{
    setFocus();
    if (GetLayout() == 3 && m_countField) m_countField->setFocus();
}

// Returns a copy, so a caller can close or open boxes while walking it. The pointers in it do not
// own the boxes.
std::vector<FXTarvoMessageBox*> OpenMessageBoxes() { return OpenList(); }

// The loop ends only because each destructor takes its box out of the list.
void DeleteAllMessageBoxes()
{
    while (!OpenList().empty()) delete OpenList().front();
}
