/*
 * Shows a private room's profile in one of two layouts, read-only or editable, and sends the edits
 * back. Every widget is built once; SetMode moves, shows and hides them, and must run before
 * show(), because show() calls fetch(), which fills fields according to m_mode. The edit handlers
 * trim what is typed and set m_modified, which the confirm and apply buttons require before they
 * call save(). m_editing marks text set by the code itself, so that it is not taken for typing.
 * save() writes the profile first and then puts out the visitor chosen in m_purge, if there is
 * one.
 */
#include "estate/FXRoomInfoBox.h"

#include <algorithm>

#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "platform/ByteText.h"
#include "platform/Trace.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"
#include "widgets/DialogKit.h"
#include "world/InterfaceIcons.h"

static const FXMapEntry FXRoomInfoBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXRoomInfoBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_CONFIRM, FXRoomInfoBox::onCmdConfirm),
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_CANCEL_EDIT, FXRoomInfoBox::onCmdCancel),
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_APPLY, FXRoomInfoBox::onCmdApply),
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_CLOSE_VIEW, FXRoomInfoBox::onCmdClose),
    // The owner combo holds one row; choosing it changes nothing.
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_OWNER, FXRoomInfoBox::onIgnored),
    TFX_MAPFUNC(SEL_CHANGED, FXRoomInfoBox::ID_NAME, FXRoomInfoBox::onRoomNameEdited),
    TFX_MAPFUNC(SEL_CHANGED, FXRoomInfoBox::ID_PASSWORD, FXRoomInfoBox::onPasswordEdited),
    TFX_MAPFUNC(SEL_CHANGED, FXRoomInfoBox::ID_INTRODUCTION, FXRoomInfoBox::onIntroductionEdited),
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_LIMIT, FXRoomInfoBox::onCmdLimit),
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_KIND, FXRoomInfoBox::onCmdKind),
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_SECOND_VISITOR, FXRoomInfoBox::onCmdSecondVisitor),
    TFX_MAPFUNC(SEL_COMMAND, FXRoomInfoBox::ID_PURGE, FXRoomInfoBox::onCmdPurge),
    TFX_MAPFUNC(SEL_COMMAND, 65, FXRoomInfoBox::onIgnored),
};
TFX_IMPLEMENT(FXRoomInfoBox, FXSkinDialog, FXRoomInfoBoxMap, TFX_COUNT(FXRoomInfoBoxMap))

namespace {

constexpr FXint kRoomInfoTitleBand = 27;
// The result code both profile calls give on success; fetch() and save() require it as well as a
// true return value.
constexpr DWORD kRoomInfoCallOk = 2;
// String id of the placeholder in row 0 of the visitor combos, which stands for no choice.
constexpr int kNobody = 132;
constexpr FXColor kCaptionGreen = 0xff2a6a3c, kRoomInfoBlack = 0xff010101, kWhite = 0xffffffff;

// A text id of 0 makes an empty label; the title and the two value labels start so and are filled
// by fetch().
FXLabel* Caption(FXComposite* body, int text, FXint x, FXint y, FXint w, FXint h)
{
    auto* l = new FXLabel(body, text ? GetUiString(text) : "", nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, x, y, w, h);
    l->setTextColor(kCaptionGreen);
    return l;
}

} // namespace

// Finds where the last character begins in text that mixes single and double bytes. It has to walk
// from the front, since a trailing byte can have the same value as a lead byte and cannot be told
// apart from the end. For "A" followed by the pair B0 A1 the starts are 0 and 1, so the result is
// 1. Empty text gives 0.
size_t FXRoomInfoBox::LastCharacterStart(const std::string& text)
{
    size_t last = 0;
    for (size_t i = 0; i < text.size();) {
        last = i;
        const auto c = static_cast<unsigned char>(text[i]);
        // A lead byte with nothing after it counts as a single character, so the walk never steps
        // past the end.
        i += c >= 0x81 && i + 1 < text.size() ? 2 : 1;
    }
    return last;
}

// Trims the room name in place and returns its new length, which the caller uses as the cursor
// position. kNameLimit counts bytes: if a double-byte character straddles the limit, both its
// bytes go and the name ends one byte short of it.
size_t FXRoomInfoBox::LimitRoomName(std::string& text)
{
    if (text.size() > kNameLimit) {
        // A double-byte character goes whole.
        while (text.size() > kNameLimit) text.erase(LastCharacterStart(text));
        return text.size();
    }
    const size_t lf = text.rfind('\n');
    if (lf != std::string::npos) text.erase(lf);
    return text.size();
}

// Trims the password in place and returns its new length for the cursor. Everything from the first
// byte above 0x7F is dropped, including plain characters behind it: "ab", B0 A1, "cd" becomes
// "ab".
size_t FXRoomInfoBox::LimitPassword(std::string& text)
{
    const auto high =
        std::find_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
    text.erase(high, text.end());
    // What is left is one byte per character, so a plain cut at the limit cannot split one.
    if (text.size() > kPasswordLimit) {
        text.erase(kPasswordLimit);
        return text.size();
    }
    const size_t lf = text.rfind('\n');
    if (lf != std::string::npos) text.erase(lf);
    return text.size();
}

// Drops characters from the end until both the line limit and the byte limit hold, and tells
// whether anything went. Lines are counted as line feeds plus one, so a text ending in a line feed
// already has its next, empty line counted.
bool FXRoomInfoBox::LimitIntroduction(std::string& text)
{
    bool cut = false;
    while (!text.empty() &&
           (std::count(text.begin(), text.end(), '\n') + 1 > kIntroductionLines || text.size() > kIntroductionLimit)) {
        text.erase(LastCharacterStart(text));
        cut = true;
    }
    return cut;
}

// Builds the widgets of both layouts together, some of them on the same spot; SetMode decides
// which are seen.
FXRoomInfoBox::FXRoomInfoBox(FXApp* app, const FXDialogSkin& skin, Links links)
    : FXSkinDialog(app, "", skin, DECOR_NONE, 0, 0, 412, 297, 0, 0, 0, kRoomInfoTitleBand), m_links(std::move(links))
{
    if (FXButtonEx* close = getCloseButton()) close->setTipText(GetUiString(4));
    // Children of the body are placed from below the title band, while onPaint draws in dialog
    // coordinates. A caption at body y 70 therefore lies at 70 + 27 = 97 in the painting code.
    auto* body = new FXPacker(this, LAYOUT_EXPLICIT, 0, kRoomInfoTitleBand, 412, 270, 0, 0, 0, 0, 0, 0);
    body->setBackColor(0);
    new FXLabel(body, "", LoadInterfaceIcon("roominfobox_left", true), LAYOUT_EXPLICIT, 0, 0, 11, 260, 0, 0, 0, 0);
    new FXLabel(body, "", LoadInterfaceIcon("roominfobox_right", true), LAYOUT_EXPLICIT, 403, 0, 9, 260, 0, 0, 0, 0);
    new FXLabel(body, "", LoadInterfaceIcon("roominfobox_bottom", true), LAYOUT_EXPLICIT, 0, 260, 412, 10, 0, 0, 0, 0);

    m_title = Caption(body, 0, 13, 6, 387, 24);
    m_nameCaption = Caption(body, 105, 13, 38, 48, 24);
    m_name = new FXTextField(body, 20, this, ID_NAME, 0xB3C0 | LAYOUT_EXPLICIT, 60, 38, 141, 24);
    m_ownerCaption = Caption(body, 728, 212, 38, 48, 24);
    m_owner = new FXComboBox(body, 10, this, ID_OWNER, LAYOUT_EXPLICIT, 259, 38, 141, 24);
    m_introCaption = Caption(body, 144, 14, 71, 62, 22);
    m_introduction = new FXText(body, this, ID_INTRODUCTION, LAYOUT_EXPLICIT, 14, 96, 382, 63);
    m_passwordCaption = Caption(body, 146, 212, 170, 82, 24);
    m_password = new FXTextField(body, 12, this, ID_PASSWORD, TEXTFIELD_PASSWD | LAYOUT_EXPLICIT, 293, 170, 107, 24);
    m_kindCaption = Caption(body, 145, 14, 171, 80, 22);
    m_kind = new FXComboBox(body, 10, this, ID_KIND, LAYOUT_EXPLICIT, 94, 172, 105, 20);
    m_limitCaption = Caption(body, 106, 14, 204, 80, 22);
    m_limit = new FXComboBox(body, 3, this, ID_LIMIT, LAYOUT_EXPLICIT, 94, 205, 46, 20);
    m_secondVisitor = new FXComboBox(body, 10, this, ID_SECOND_VISITOR, LAYOUT_EXPLICIT, 85, 205, 120, 20);
    m_purgeCaption = Caption(body, 148, 154, 204, 80, 22);
    m_purge = new FXComboBox(body, 12, this, ID_PURGE, LAYOUT_EXPLICIT, 234, 205, 164, 20);
    m_visitorsCaption = Caption(body, 729, 13, 196, 82, 24);
    m_visitorsValue = Caption(body, 0, 94, 196, 107, 24);
    m_kindViewCaption = Caption(body, 730, 212, 196, 82, 24);
    m_kindValue = Caption(body, 0, 293, 196, 107, 24);
    m_confirm = kInterfaceSkin.Button(body, this, ID_CONFIRM, "new_room_confirm", 255, 243, 44, 18, kSilentButton);
    m_cancel = kInterfaceSkin.Button(body, this, ID_CANCEL_EDIT, "new_room_cancel", 305, 243, 44, 18, kSilentButton);
    m_apply = kInterfaceSkin.Button(body, this, ID_APPLY, "new_room_apply", 355, 243, 44, 18, kSilentButton);
    m_close = kInterfaceSkin.Button(body, this, ID_CLOSE_VIEW, "new_room_close", 356, 243, 44, 18, kSilentButton);

    // Rows 0 to 29 stand for limits 1 to 30; fetch() and save() convert by one.
    for (int i = 1; i <= 30; ++i) m_limit->appendItem(FormatUiText("%d", {i}));
    m_limit->setCurrentItem(0);
    m_limit->setNumVisible(4);
    // The row plus one is the kind that save() sends, so the order of these two rows matters.
    m_kind->appendItem(GetUiString(135));
    m_kind->appendItem(GetUiString(137));
    m_kind->setCurrentItem(0);
    m_kind->setNumVisible(2);
    for (FXComboBox* c : {m_secondVisitor, m_purge}) {
        c->appendItem(GetUiString(kNobody));
        c->setCurrentItem(0);
        c->setNumVisible(3);
    }
    m_secondVisitor->hide();
    // Runs parallel to the rows of m_purge: entry 0 is the placeholder, and entry i is the account
    // name behind row i. Any change to one list has to be made to the other.
    m_visitorNames = {GetUiString(kNobody)};
}

FXRoomInfoBox::~FXRoomInfoBox() = default;

// Gives null for an id that belongs to no combo.
FXComboBox* FXRoomInfoBox::combo(int id) const
{
    switch (id) {
    case ID_OWNER: return m_owner;
    case ID_LIMIT: return m_limit;
    case ID_KIND: return m_kind;
    case ID_SECOND_VISITOR: return m_secondVisitor;
    case ID_PURGE: return m_purge;
    default: return nullptr;
    }
}

void FXRoomInfoBox::place(FXWindow* w, FXint x, FXint y, bool shown)
{
    w->move(x, y);
    shown ? w->show() : w->hide();
}

// Records the mode and arranges the widgets for it. A mode other than kView and kEdit is stored
// but leaves the layout untouched. No data is loaded here, so a switch while the box is open does
// not fill the fields that belong to the new mode.
void FXRoomInfoBox::SetMode(int mode)
{
    m_mode = mode;
    if (mode != kView && mode != kEdit) return;
    const bool edit = mode == kEdit;
    place(m_title, 13, edit ? 6 : 12, true);
    place(m_nameCaption, 13, edit ? 38 : 51, true);
    place(m_name, edit ? 60 : 61, edit ? 38 : 51, true);
    m_name->setBackColor(edit ? kWhite : 0xffaedbc8);
    m_name->setTextColor(edit ? kRoomInfoBlack : kRoomInfoBlack);
    m_name->setEditable(edit);
    place(m_ownerCaption, 212, edit ? 38 : 51, true);
    place(m_owner, 259, edit ? 38 : 51, true);
    place(m_introCaption, 14, edit ? 70 : 91, true);
    place(m_introduction, 14, edit ? 96 : 116, true);
    m_introduction->setTextColor(edit ? kWhite : kRoomInfoBlack);
    m_introduction->setEditable(edit);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (FXWindow* w :
         {static_cast<FXWindow*>(m_passwordCaption), static_cast<FXWindow*>(m_kindCaption),
          static_cast<FXWindow*>(m_kind), static_cast<FXWindow*>(m_limitCaption), static_cast<FXWindow*>(m_limit),
          static_cast<FXWindow*>(m_purgeCaption), static_cast<FXWindow*>(m_purge), static_cast<FXWindow*>(m_confirm),
          static_cast<FXWindow*>(m_cancel), static_cast<FXWindow*>(m_apply)})
        edit ? w->show() : w->hide();
    if (edit && m_kind->getCurrentItem() == kPasswordKindIndex) m_password->show();
    else m_password->hide();
    m_secondVisitor->hide();
    for (FXWindow* w : {static_cast<FXWindow*>(m_visitorsCaption), static_cast<FXWindow*>(m_visitorsValue),
                        static_cast<FXWindow*>(m_kindViewCaption), static_cast<FXWindow*>(m_kindValue),
                        static_cast<FXWindow*>(m_close)})
        edit ? w->hide() : w->show();
    // The painted panels depend on the mode too, so the box has to be redrawn.
    update();
}

void FXRoomInfoBox::show()
{
    // A box already on screen is left alone; fetching again would overwrite what the user has
    // typed.
    if (shown()) return;
    const FXWindow* root = getApp()->getRootWindow();
    if (root) fxCentreIn(this, 0, 0, root->getWidth(), root->getHeight());
    FXSkinDialog::show();
    raise();
    fetch();
}

// Loads the profile into the widgets. On failure it returns before touching any of them, so the
// former contents stay, and before m_editing is raised, so the flag cannot remain set.
void FXRoomInfoBox::fetch()
{
    DWORD result = 0;
    RoomProfile p;
    IEstateServices& services = EstateServices();
    const std::string room = m_links.roomCode ? m_links.roomCode() : std::string();
    if (!services.GetPrivRoomProfile(room, result, p) || result != kRoomInfoCallOk) {
        fxwarning("GetPrivRoomProfile rpc error, or not success = %d\n", static_cast<int>(result));
        return;
    }
    // Holds back the edit handlers while the fields are filled; otherwise a change reported by
    // setText would mark the box as modified.
    m_editing = true;
    m_owner->clearItems();
    m_owner->appendItem(p.owner);
    m_owner->setCurrentItem(0);
    m_owner->setNumVisible(m_links.staffCount ? m_links.staffCount() : 1);
    m_title->setText(p.title);
    m_name->setText(p.name);
    m_introduction->setText(p.introduction);
    if (m_mode == kEdit) {
        m_password->setText(p.password);
        // A limit of 12 selects row 11; one outside 1 to 30 falls back to row 0.
        m_limit->setCurrentItem(p.limit >= 1 && p.limit <= 30 ? p.limit - 1 : 0);
        // Kinds 1 and 2 select rows 0 and 1; any other value selects kPasswordKindIndex, as the
        // combo has no further rows.
        m_kind->setCurrentItem(p.kind - 1 == 0 || p.kind - 1 == 1 ? p.kind - 1 : kPasswordKindIndex);
        if (p.kind == 2) m_password->show();
        else m_password->hide();
        m_purge->clearItems();
        m_purge->appendItem(GetUiString(kNobody));
        m_visitorNames = {GetUiString(kNobody)};
        // Names and nicknames of unequal length: the shorter decides.
        const size_t n = std::min(p.visitorNames.size(), p.visitorNicknames.size());
        for (size_t i = 0; i < n; ++i) {
            // Users are not offered themselves. Skipping before both lists are extended keeps them
            // in step: for names self, A, B the rows become 0 nobody, 1 A, 2 B.
            if (platform::EqualsNoCase(p.visitorNames[i], g_logonRecord.userId)) continue;
            m_purge->appendItem(p.visitorNicknames[i]);
            m_visitorNames.push_back(p.visitorNames[i]);
        }
        m_purge->setCurrentItem(0);
    } else if (m_mode == kView) {
        // Three visitors in a room for twelve read " 3/12".
        m_visitorsValue->setText(FormatUiText("%2d/%2d", {static_cast<int>(p.visitorNames.size()), p.limit}));
        m_kindValue->setText(GetUiString(p.kind == 1 ? 135 : p.kind == 3 ? 136 : 137));
    }
    m_editing = false;
    update();
}

// Sends the edited profile and, once that has succeeded, removes the chosen visitor. The password
// is sent whatever the kind, even while its field is hidden.
void FXRoomInfoBox::save()
{
    RoomProfile p;
    p.name = m_name->getText();
    p.introduction = m_introduction->getText();
    p.limit = m_limit->getCurrentItem() + 1;
    p.kind = m_kind->getCurrentItem() + 1;
    p.password = m_password->getText();
    DWORD result = 0;
    IEstateServices& services = EstateServices();
    if (!services.SetPrivRoomProfile(p, result) || result != kRoomInfoCallOk) {
        fxwarning("SetPrivRoomProfile rpc error, or not success = %d\n", static_cast<int>(result));
        return;
    }
    const int chosen = m_purge->getCurrentItem();
    // Row 0 is the placeholder and a negative row means no selection; neither removes anyone.
    if (chosen <= 0 || static_cast<size_t>(chosen) >= m_visitorNames.size()) return;
    const std::string& name = m_visitorNames[static_cast<size_t>(chosen)];
    DWORD machine = 0;
    // The removal call takes a machine number, not a name, so the visitor must first be found
    // through the findAvatar link. An unset link is treated like a visitor who is not there.
    if (!m_links.findAvatar || !m_links.findAvatar(name, machine)) {
        platform::Trace(
            "\xC2\xD1\xBE\xC6\xB3\xBB\xB7\xC1\xB0\xED \xC7\xDF\xC1\xF6\xB8\xB8 %s \xB0\xA1 \xBE\xF8\xB4\xD9....\n",
            name.c_str());
        return;
    }
    bool ok = false;
    if (!services.PurgePlayer(machine, ok) || !ok) fxwarning("PurgePlayer rpc error, or not success\n");
    else platform::Trace("purge \xBC\xBA\xB0\xF8....\n");
}

// With no pending change the press is consumed and the box stays open.
long FXRoomInfoBox::onCmdConfirm(FXObject*, FXSelector, void*)
{
    if (!m_modified) return 1;
    m_modified = false;
    save();
    hide();
    return 1;
}

long FXRoomInfoBox::onCmdCancel(FXObject*, FXSelector, void*)
{
    m_modified = false;
    hide();
    return 1;
}

// Saves like confirm but keeps the box open. Since the flag is cleared, a second press sends
// nothing until something is edited again.
long FXRoomInfoBox::onCmdApply(FXObject*, FXSelector, void*)
{
    if (!m_modified) return 1;
    m_modified = false;
    save();
    return 1;
}

long FXRoomInfoBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXRoomInfoBox::onIgnored(FXObject*, FXSelector, void*) { return 1; }

// Marks the box as modified and trims the name as it is typed.
long FXRoomInfoBox::onRoomNameEdited(FXObject*, FXSelector, void*)
{
    if (m_editing) return 1;
    m_modified = true;
    std::string text = m_name->getText();
    const std::string before = text;
    const size_t cursor = LimitRoomName(text);
    // The text is written back only if trimming changed it, because rewriting moves the cursor to
    // the end and would disturb typing in the middle. m_editing stops the write from entering this
    // handler again.
    if (text != before) {
        m_editing = true;
        m_name->setText(text);
        m_name->setCursorPos(static_cast<FXint>(cursor));
        m_editing = false;
    }
    return 1;
}

long FXRoomInfoBox::onPasswordEdited(FXObject*, FXSelector, void*)
{
    if (m_editing) return 1;
    m_modified = true;
    std::string text = m_password->getText();
    const std::string before = text;
    const size_t cursor = LimitPassword(text);
    if (text != before) {
        m_editing = true;
        m_password->setText(text);
        m_password->setCursorPos(static_cast<FXint>(cursor));
        m_editing = false;
    }
    return 1;
}

long FXRoomInfoBox::onIntroductionEdited(FXObject*, FXSelector, void*)
{
    if (m_editing) return 1;
    m_modified = true;
    std::string text = m_introduction->getText();
    if (LimitIntroduction(text)) {
        m_editing = true;
        m_introduction->setText(text);
        m_introduction->setCursorPos(static_cast<FXint>(text.size()));
        m_editing = false;
    }
    return 1;
}

long FXRoomInfoBox::onCmdLimit(FXObject*, FXSelector, void*)
{
    m_modified = true;
    return 1;
}

long FXRoomInfoBox::onCmdKind(FXObject*, FXSelector, void*)
{
    m_modified = true;
    if (m_kind->getCurrentItem() == kPasswordKindIndex) m_password->show();
    else m_password->hide();
    return 1;
}

// The same visitor cannot stand in both combos: a second choice equal to the first goes back to
// row 0.
long FXRoomInfoBox::onCmdSecondVisitor(FXObject*, FXSelector, void*)
{
    m_modified = true;
    if (m_secondVisitor->getCurrentItem() == m_purge->getCurrentItem()) m_secondVisitor->setCurrentItem(0);
    return 1;
}

// Only notes the choice. The visitor is put out by save(), so cancelling the box leaves them in
// the room.
long FXRoomInfoBox::onCmdPurge(FXObject*, FXSelector, void*)
{
    m_modified = true;
    const int chosen = m_purge->getCurrentItem();
    if (chosen >= 0 && static_cast<size_t>(chosen) < m_visitorNames.size())
        platform::Trace("onCmdPurge ...%s\n", m_visitorNames[static_cast<size_t>(chosen)].c_str());
    return 1;
}

// Paints the panels that lie behind the see-through body. Coordinates are those of the dialog and
// so include the title band of 27.
long FXRoomInfoBox::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXSkinDialog::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setForeground(0xffaedbc8);
    dc.fillRectangle(11, 27, 392, 240);
    dc.setForeground(0xff81b19c);
    dc.fillRectangle(11, 267, 392, 20);
    const bool edit = m_mode == kEdit;
    if (m_mode != kView && m_mode != kEdit) return 1;
    const FXint top = edit ? 97 : 117;
    // The same kind of colour value as its neighbours, written in decimal: 0xff9bc9ba.
    dc.setForeground(4288399802u);
    dc.fillRectangle(13, top, 387, 92);
    dc.setForeground(0xff6a906c);
    dc.drawRectangle(13, top, 387, 92);
    dc.setForeground(0xff86ac8e);
    dc.fillRectangle(14, top + 1, 385, 23);
    dc.setForeground(0xff222d2a);
    // A dotted line of 47 single pixels, at every second x from 20 to 112. Its y is top + 23, the
    // last row of the header strip filled above, so it must move along with top.
    for (FXint x = 20; x <= 112; x += 2) dc.fillRectangle(x, edit ? 120 : 140, 1, 1);
    if (edit) {
        // Backgrounds for the limit, kind and purge rows, as x, y, width and height. They sit one
        // pixel above their captions: the limit caption at body y 204 is at 231 in the dialog, its
        // band at 230.
        const FXint bands[3][4] = {{13, 230, 129, 24}, {13, 197, 188, 24}, {153, 230, 247, 24}};
        for (const auto& b : bands) {
            dc.setForeground(0xff86ac8e);
            dc.fillRectangle(b[0], b[1], b[2], b[3]);
            dc.setForeground(0xff6a906c);
            dc.drawRectangle(b[0], b[1], b[2], b[3]);
        }
    }
    return 1;
}
