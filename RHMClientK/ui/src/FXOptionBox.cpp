/*
 * Runs the options dialog with its sound, macro and hot-key pages, of which one is visible at a
 * time. The constructor builds the pages, lends two accelerator tables to the application and then
 * loads the stored sound settings over the defaults. Slider and toggle handlers keep the current
 * settings in members, and hide() sends them when a shown dialog closes. The macro page works on
 * the rows of its table: the lists and the text field change the current row, and saving sends the
 * rows as one record.
 */
#include "ui/FXOptionBox.h"

#include <algorithm>
#include <cstdint>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXMapPacker.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXText.h"
#include "ui/MainWindowHost.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"

// Pages and volume sliders are mapped as id ranges, and their handlers subtract the first id to
// get an index, so those ids must stay consecutive and in the order of the arrays.
static const FXMapEntry FXOptionBoxMap[] = {
    TFX_MAPFUNCS(SEL_COMMAND, FXOptionBox::ID_PAGE_SOUND, FXOptionBox::ID_PAGE_HOTKEY, FXOptionBox::onCmdPage),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_SOUND_ON, FXOptionBox::onCmdSoundOn),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_SPARE, FXOptionBox::onCmdSpareFlag),
    TFX_MAPFUNCS(SEL_CHANGED, FXOptionBox::ID_VOLUME_FIRST, FXOptionBox::ID_VOLUME_LAST, FXOptionBox::onChgVolume),
    // The slider's keys and wheel end in a command rather than a change.
    TFX_MAPFUNCS(SEL_COMMAND, FXOptionBox::ID_VOLUME_FIRST, FXOptionBox::ID_VOLUME_LAST, FXOptionBox::onChgVolume),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_MACRO_TABLE, FXOptionBox::onCmdMacroRow),
    TFX_MAPFUNC(SEL_KEYPRESS, FXOptionBox::ID_MACRO_TABLE, FXOptionBox::onKeyMacroTable),
    TFX_MAPFUNC(SEL_KEYRELEASE, FXOptionBox::ID_MACRO_TABLE, FXOptionBox::onConsume),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_PLAY, FXOptionBox::onCmdPlay),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_STOP, FXOptionBox::onCmdStop),
    TFX_MAPFUNC(SEL_CHANGED, FXOptionBox::ID_MACRO_TEXT, FXOptionBox::onChgMacroText),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_SAVE_MACROS, FXOptionBox::onCmdSaveMacros),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_CLEAR_MACRO, FXOptionBox::onCmdClearMacro),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_ACTION_LIST, FXOptionBox::onCmdPickAction),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_SOUND_LIST, FXOptionBox::onCmdPickSound),
    TFX_MAPFUNCS(SEL_COMMAND, FXOptionBox::ID_ACTION_DROP, FXOptionBox::ID_SOUND_DROP, FXOptionBox::onCmdDropDown),
    TFX_MAPFUNC(SEL_COMMAND, FXOptionBox::ID_HOTKEY_TABLE, FXOptionBox::onNothing),
    TFX_MAPFUNC(SEL_KEYPRESS, FXOptionBox::ID_HOTKEY_TABLE, FXOptionBox::onKeyHotKeyTable),
    TFX_MAPFUNC(SEL_KEYRELEASE, FXOptionBox::ID_HOTKEY_TABLE, FXOptionBox::onConsume),
    TFX_MAPFUNCS(SEL_COMMAND, FXOptionBox::ID_HOTKEY_SAVE, FXOptionBox::ID_HOTKEY_CANCEL, FXOptionBox::onCmdHide),
    TFX_MAPFUNC(SEL_PAINT, 0, FXOptionBox::onPaint),
    TFX_MAPFUNC(SEL_KEYPRESS, FXOptionBox::ID_SWALLOW, FXOptionBox::onKeySwallow),
    TFX_MAPFUNC(SEL_KEYRELEASE, FXOptionBox::ID_SWALLOW, FXOptionBox::onConsume),
    TFX_MAPFUNCS(SEL_KEYPRESS, FXOptionBox::ID_HOTKEY_FIRST, FXOptionBox::ID_HOTKEY_LAST, FXOptionBox::onHotKey),
    TFX_MAPFUNC(SEL_KEYRELEASE, FXOptionBox::ID_FISH_RELEASE, FXOptionBox::onHotKey),
};
TFX_IMPLEMENT(FXOptionBox, FXSkinDialog, FXOptionBoxMap, TFX_COUNT(FXOptionBoxMap))

namespace {

// The steps are uneven: level 1 is already 0.2, level 5 is 0.7 and level 10 is full volume.
// LevelOfVolume searches the same table, so a change here also changes which stored volumes are
// recognised.
constexpr float kLevelVolume[11] = {0.0f, 0.2f, 0.4f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f};
constexpr FXint kTitleHeight = 20;
constexpr FXint kTabBarHeight = 22;
// 20 + 22 = 42, the top of the pages. The painting code adds it to positions given within a page.
constexpr FXint kPageTop = kTitleHeight + kTabBarHeight;
constexpr FXint kPageHeight = FXOptionBox::kHeight - kPageTop;
constexpr FXint kSliderY[4] = {47, 62, 77, 92};
// The first caption is the page's heading and the other four belong to the visible sliders, from
// top to bottom.
constexpr int kSoundCaptions[5] = {86, 87, 88, 89, 90};
// A sound id above the effects names a music track (the first here).
constexpr int kAnyMusicTrack = 1 << 16;

constexpr FXColor kHeadingColour = 0xFF376CC6;
constexpr FXColor kSoundLabelColour = 0xFF263E2C;
constexpr FXColor kOtherLabelColour = 0xFF475F00;
constexpr FXColor kLineColour = 0xFF78957B;
constexpr FXColor kTableTextColour = 0xFF263E2C;
constexpr FXColor kPanelFill = 0xFFBDEAC0;

struct Macro {
    const char* key;
    // Ids of interface strings, looked up when the table row is made.
    int action, text, sound;
    // Copied into the table row. Slots 0 and 1 hold the pair that a sound pick writes, and slots 2
    // and 3 the pair that an action pick writes.
    std::uint32_t data[4];
};
constexpr Macro kMacros[2] = {
    {"F 5", 363, 384, 373, {249, 249, 35, 35}},
    {"F 6", 364, 385, 376, {249, 249, 33, 33}},
};

} // namespace

// A level outside 0 to 10 gives 0.7, the volume of level 5.
float VolumeOfLevel(int level) { return (level >= 0 && level <= 10) ? kLevelVolume[level] : 0.7f; }

int LevelOfVolume(float v)
{
    for (int level = 0; level <= 10; ++level)
        if (kLevelVolume[level] == v) return level;
    return 5;
}

FXOptionBox::FXOptionBox(FXApp* app, const std::string& title, const FXDialogSkin& skin, IOptionCalls* calls,
                         IMainWindowHost* host)
    : FXSkinDialog(app, title, skin, DECOR_NONE, 0, 0, kWidth, kHeight, 0, 0, kWidth, kTitleHeight), m_calls(calls),
      m_host(host)
{
    m_check = LoadWidgetPicture("optionbox_check");
    m_notCheck = LoadWidgetPicture("optionbox_notcheck");
    m_combo = LoadWidgetPicture("optionbox_combo");
    // Tab bar: each page is reached by its tab; the current page's tab is disabled.
    auto* bar = new FXMapPacker(this, LoadWidgetPicture("optionbox_pattern"), LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth,
                                kTabBarHeight, 0, 0, 0, 0, 0, 0);
    m_tabs[0] = kWidgetSkin.Button(bar, this, ID_PAGE_SOUND, "optionbox_soundbtn", 9, 2, 42, 18, kSilentButton);
    m_tabs[1] = kWidgetSkin.Button(bar, this, ID_PAGE_MACRO, "optionbox_macrobtn", 65, 2, 41, 18, kSilentButton);
    m_tabs[2] = kWidgetSkin.Button(bar, this, ID_PAGE_HOTKEY, "optionbox_hotkeybtn", 120, 2, 50, 18, kSilentButton);
    // Matches showPage(0) below; onCmdPage takes a disabled tab to be the current page.
    m_tabs[0]->disable();
    for (auto& page : m_pages) {
        page = new FXPacker(this, LAYOUT_EXPLICIT, 0, kPageTop, kWidth, kPageHeight, 0, 0, 0, 0, 0, 0);
        page->setBackColor(0);
    }
    // The pages must exist before they are filled, and their controls before fetchSoundOptions
    // writes to them.
    buildSoundPage();
    buildMacroPage();
    buildHotKeyPage();
    m_hotKeys = new FXAccelTable;
    m_interfaceKeys = new FXAccelTable;
    registerHotKeys();
    if (m_app) {
        // The application is given the pointers, but the dialog deletes both tables in its
        // destructor.
        m_app->setAppAccelTable(0, m_hotKeys);
        m_app->setAppAccelTable(1, m_interfaceKeys);
    }
    for (FXPacker* page : m_pages) page->hide();
    showPage(0);
    // Comes last because it sets the sliders and toggles and clears the macro rows made above.
    fetchSoundOptions();
}

FXOptionBox::~FXOptionBox()
{
    if (m_app) {
        // A slot is emptied only if it still holds this dialog's table, so a table set by someone
        // else stays. This has to come before the deletes, or the application would keep a
        // dangling pointer.
        if (m_app->getAppAccelTable(0) == m_hotKeys) m_app->setAppAccelTable(0, nullptr);
        if (m_app->getAppAccelTable(1) == m_interfaceKeys) m_app->setAppAccelTable(1, nullptr);
    }
    delete m_hotKeys;
    delete m_interfaceKeys;
}

void FXOptionBox::buildSoundPage()
{
    FXPacker* page = m_pages[0];
    kWidgetSkin.Picture(page, "optionbox_soundleft", 0, 0, 8, kPageHeight);
    kWidgetSkin.Picture(page, "optionbox_soundright", kWidth - 8, 0, 8, kPageHeight);
    kWidgetSkin.Picture(page, "optionbox_soundbottom", 8, kPageHeight - 8, kWidth - 16, 8);
    m_soundToggle =
        new FXButtonEx(page, "", m_check, this, ID_SOUND_ON, TEXT_OVER_ICON | LAYOUT_EXPLICIT, 236, 20, 16, 16);
    m_spareToggle =
        new FXButtonEx(page, "", m_check, this, ID_SPARE, TEXT_OVER_ICON | LAYOUT_EXPLICIT, 236, 120, 16, 16);
    m_soundToggle->setChecked(true);
    m_spareToggle->setChecked(true);
    // Hidden from the user, yet its flag is still loaded and sent with the sound record.
    m_spareToggle->hide();
    for (int i = 0; i < kChannels; ++i) {
        // Channels from the fifth on have no line of their own; their sliders are placed at the
        // fourth position and hidden. They still hold a volume that is loaded and sent with the
        // rest.
        const FXint y = i < 4 ? kSliderY[i] : kSliderY[3];
        auto* s = new FXSlider(page, this, static_cast<FXuint>(ID_VOLUME_FIRST + i),
                               SLIDER_HORIZONTAL | LAYOUT_EXPLICIT, 85, y, 173, 9);
        // The same range as the level table, so a slider value can be used directly as a level.
        s->setRange(0, 10);
        s->setValue(7);
        s->setBackColor(0);
        if (i >= 4) s->hide();
        m_sliders[static_cast<std::size_t>(i)] = s;
        // Level 7 is a volume of 0.8, which stays in use if no stored settings can be loaded.
        m_volume[static_cast<std::size_t>(i)] = VolumeOfLevel(7);
    }
}

void FXOptionBox::buildMacroPage()
{
    FXPacker* page = m_pages[1];
    kWidgetSkin.Picture(page, "optionbox_macroleft", 0, 0, 8, kPageHeight);
    kWidgetSkin.Picture(page, "optionbox_macroright", kWidth - 8, 0, 8, kPageHeight);
    kWidgetSkin.Picture(page, "optionbox_macrobottom", 8, kPageHeight - 8, kWidth - 16, 8);
    // onPaint repeats these widths to place the column headings, so both lists must change
    // together.
    static const FXint widths[4] = {29, 62, 109, 55};
    m_macroTable = new FXTableList(page, widths, 4, 16, this, ID_MACRO_TABLE, LAYOUT_EXPLICIT, 9, 18, 266, 34, 0);
    for (const Macro& m : kMacros)
        m_macroTable->appendItem(new FXTableItem(
            std::vector<std::string>{m.key, GetUiString(m.action), GetUiString(m.text), GetUiString(m.sound)}, 4,
            m.data));
    m_keyLabel = new FXLabel(page, "", nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, 50, 58, 40, 16);
    m_actionLabel = new FXLabel(page, "", nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, 130, 58, 61, 16);
    new FXButtonEx(page, "", m_combo, this, ID_ACTION_DROP, TEXT_OVER_ICON | LAYOUT_EXPLICIT, 192, 58, 14, 16);
    m_soundLabel = new FXLabel(page, "", nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, 130, 78, 61, 16);
    new FXButtonEx(page, "", m_combo, this, ID_SOUND_DROP, TEXT_OVER_ICON | LAYOUT_EXPLICIT, 192, 78, 14, 16);
    for (FXLabel* l : {m_keyLabel, m_actionLabel, m_soundLabel}) {
        l->setBackColor(0);
        l->setTextColor(kTableTextColour);
    }
    kWidgetSkin.Button(page, this, ID_PLAY, "optionbox_playbtn", 212, 78, 28, 16, kSilentButton);
    kWidgetSkin.Button(page, this, ID_STOP, "optionbox_stopbtn", 242, 78, 28, 16, kSilentButton);
    m_macroText = new FXText(page, this, ID_MACRO_TEXT, LAYOUT_EXPLICIT, 40, 100, 229, 29);
    kWidgetSkin.Button(page, this, ID_SAVE_MACROS, "optionbox_savebtn", 150, 140, 56, 18, kSilentButton);
    kWidgetSkin.Button(page, this, ID_CLEAR_MACRO, "optionbox_delbtn", 210, 140, 56, 18, kSilentButton);
    static const FXint dropWidth[1] = {61};
    // Opens right below the action label: 58 + 16 = 74. The height of 30 holds two rows of 15. The
    // sound list below is placed the same way, at 78 + 16 = 94.
    m_actionDrop = new FXPacker(page, LAYOUT_EXPLICIT, 130, 74, 61, 30, 0, 0, 0, 0, 0, 0);
    m_actionList = new FXTableList(m_actionDrop, dropWidth, 1, 15, this, ID_ACTION_LIST, LAYOUT_EXPLICIT, 0, 0, 61, 30,
                                   TABLE_FULL_SELECTION);
    // Data for the list entries: picking an entry copies its pair into the macro row. 0xFFFFFFFF
    // stands for no value and becomes -1 where it is read as an int.
    const std::uint32_t none[2] = {0xFFFFFFFFu, 0xFFFFFFFFu}, action[2] = {35, 35}, sound[2] = {0, 0};
    m_actionList->appendItem(new FXTableItem(std::string(GetUiString(391)), 2, none));
    m_actionList->appendItem(new FXTableItem(std::string(GetUiString(392)), 2, action));
    m_soundDrop = new FXPacker(page, LAYOUT_EXPLICIT, 130, 94, 61, 30, 0, 0, 0, 0, 0, 0);
    m_soundList = new FXTableList(m_soundDrop, dropWidth, 1, 15, this, ID_SOUND_LIST, LAYOUT_EXPLICIT, 0, 0, 61, 30,
                                  TABLE_FULL_SELECTION);
    m_soundList->appendItem(new FXTableItem(std::string(GetUiString(132)), 2, none));
    m_soundList->appendItem(new FXTableItem(std::string(GetUiString(368)), 2, sound));
    m_actionDrop->hide();
    m_soundDrop->hide();
}

void FXOptionBox::buildHotKeyPage()
{
    FXPacker* page = m_pages[2];
    static const FXint widths[2] = {169, 86};
    m_hotKeyList =
        new FXTableList(page, widths, 2, 16, this, ID_HOTKEY_TABLE, LAYOUT_EXPLICIT, 9, 60, 266, 96, TABLE_GREY_RULED);
    // The rows are for reading: choosing one leads to onNothing.
    for (const HotKeyReferenceRow& r : HotKeyReferenceRows())
        m_hotKeyList->appendItem(new FXTableItem(std::vector<std::string>{GetUiString(r.text), r.keyName}));
    kWidgetSkin.Button(page, this, ID_HOTKEY_SAVE, "optionbox_savebtn", 150, 158, 56, 18, kSilentButton);
    kWidgetSkin.Button(page, this, ID_HOTKEY_CANCEL, "optionbox_cancelbtn", 210, 158, 56, 18, kSilentButton);
}

void FXOptionBox::fetchSoundOptions()
{
    CSoundOptionRec rec;
    // Without a connection the defaults set while building the pages remain, and so do the sample
    // macro rows.
    if (!m_calls || !m_calls->Connected()) return;
    // A failed call is reported, and the defaults stay in use as they do without a connection.
    if (!m_calls->GetOptionSound(rec)) {
        GameServices().ErrorBox("GetOptionSound RPC error");
        return;
    }
    m_soundOn = rec.soundOn;
    m_spareOn = rec.secondOn;
    // Keeps the exact stored numbers. The sliders can show only eleven levels, so reading the
    // volumes back from them would lose values in between.
    for (int i = 0; i < kChannels; ++i) m_volume[static_cast<std::size_t>(i)] = rec.Volume(i);
    // Only the off state needs passing on, because muting and stopping the music is an action; the
    // on state is already in the member.
    if (!m_soundOn) setSoundOn(false);
    if (!m_spareOn) setSpareOn(false);
    // A stored value that is not one of the levels shows the middle level but stays in
    // use until the user moves that slider.
    for (int i = 0; i < kChannels; ++i) m_sliders[static_cast<std::size_t>(i)]->setValue(LevelOfVolume(rec.Volume(i)));
    m_soundToggle->setChecked(m_soundOn);
    m_soundToggle->setIcon(m_soundOn ? m_check : m_notCheck);
    m_spareToggle->setChecked(m_spareOn);
    m_spareToggle->setIcon(m_spareOn ? m_check : m_notCheck);
    // The dialog's own macro record is empty: only the key names stay.
    clearMacroRow(0);
    clearMacroRow(1);
}

// Starts at column 1 so that the key name in column 0 stays. The row must exist, since the item is
// used without a check; buildMacroPage makes rows 0 and 1.
void FXOptionBox::clearMacroRow(int row)
{
    FXTableItem* item = m_macroTable->retrieveItem(row);
    for (int c = 1; c < 4; ++c) item->setText(c, -1, "");
    for (int d = 0; d < 4; ++d) item->setData(d, 0xFFFFFFFFu);
}

// Stores a volume without moving the slider or telling the music. A channel out of range is
// ignored, and the number is returned either way.
int FXOptionBox::SetSoundValue(int channel, float value)
{
    if (channel >= 0 && channel < kChannels) m_volume[static_cast<std::size_t>(channel)] = value;
    return channel;
}

// Collects the members into the record that hide() sends. Volumes come from m_volume and not from
// the sliders, so a stored value between two levels goes back unchanged.
CSoundOptionRec FXOptionBox::SoundRecord() const
{
    CSoundOptionRec rec;
    rec.soundOn = m_soundOn;
    rec.secondOn = m_spareOn;
    for (int i = 0; i < kChannels; ++i) rec.SetVolume(i, m_volume[static_cast<std::size_t>(i)]);
    return rec;
}

void FXOptionBox::show()
{
    int ww = 800, wh = 600;
    GameServices().WindowSize(ww, wh);
    position((ww - getWidth()) / 2, (wh - getHeight()) / 2, getWidth(), getHeight());
    if (getX() == 0 && getY() == 0) position(-286, 425, getWidth(), getHeight());
    FXSkinDialog::show();
    raise();
}

// Every close of the shown dialog sends the settings, the user's first one too; only a
// hide of a dialog that was never shown (while the windows are made) sends nothing.
void FXOptionBox::hide()
{
    // showPage takes the hot keys away on the macro and hot-key pages. Without this line they
    // would stay dead after the dialog was closed from one of those.
    if (m_app) m_app->setAppAccelTable(0, m_hotKeys);
    // Must run before the base class hides the window, because shown() decides whether anything is
    // sent. The call itself stands last in the condition, so it is made only for a shown dialog
    // with a connection.
    if (shown() && m_calls && m_calls->Connected() && !m_calls->SetOptionSound(SoundRecord()))
        GameServices().ErrorBox("SetOptionSound RPC error");
    FXSkinDialog::hide();
}

// The page number is used as an index without a check and must be 0, 1 or 2.
void FXOptionBox::showPage(int page)
{
    for (FXPacker* p : m_pages) p->hide();
    m_pages[static_cast<std::size_t>(page)]->show();
    m_page = page;
    // Slot 0 holds the hot keys on the sound page only, so key presses on the other two pages are
    // not matched against them. Slot 1 is left alone.
    if (m_app) m_app->setAppAccelTable(0, page == 0 ? m_hotKeys : nullptr);
    recalc();
}

long FXOptionBox::onCmdPage(FXObject*, FXSelector sel, void*)
{
    const int page = static_cast<int>(FXSELID(sel)) - ID_PAGE_SOUND;
    // The disabled tab belongs to the page already showing, so there is nothing to switch.
    if (!m_tabs[static_cast<std::size_t>(page)]->isEnabled()) return 1;
    // Enabling every tab first frees the one that was current, without having to know which it
    // was.
    for (FXButtonEx* t : m_tabs) t->enable();
    m_tabs[static_cast<std::size_t>(page)]->disable();
    showPage(page);
    return 1;
}

void FXOptionBox::setSoundOn(bool on)
{
    m_soundOn = on;
    if (on) {
        GameServices().UnmuteMusic();
        return;
    }
    GameServices().MuteMusic();
    // Sound off means silence: a music track the server started plays on by itself
    // otherwise. The sequencer plays one track at a time, so stopping any track stops it.
    GameServices().StopSound(kAnyMusicTrack);
}

void FXOptionBox::setSpareOn(bool on) { m_spareOn = on; }

long FXOptionBox::onCmdSoundOn(FXObject*, FXSelector, void*)
{
    // The handler flips the state itself: the checked flag, the icon and the setting are three
    // separate things and must be changed together.
    const bool on = !m_soundToggle->isChecked();
    m_soundToggle->setChecked(on);
    m_soundToggle->setIcon(on ? m_check : m_notCheck);
    setSoundOn(on);
    return 1;
}

// Works like the sound toggle, but the flag is only stored until the record is sent.
long FXOptionBox::onCmdSpareFlag(FXObject*, FXSelector, void*)
{
    const bool on = !m_spareToggle->isChecked();
    m_spareToggle->setChecked(on);
    m_spareToggle->setIcon(on ? m_check : m_notCheck);
    setSpareOn(on);
    return 1;
}

long FXOptionBox::onChgVolume(FXObject*, FXSelector sel, void* ptr)
{
    const int channel = static_cast<int>(FXSELID(sel)) - ID_VOLUME_FIRST;
    // The slider passes its new level as a number in the pointer argument.
    const int level = static_cast<int>(reinterpret_cast<std::intptr_t>(ptr));
    const float volume = VolumeOfLevel(level);
    // A drag ends in a command for the level its last change already set: the
    // music is not told the same volume twice.
    if (FXSELTYPE(sel) == SEL_COMMAND && m_volume[static_cast<std::size_t>(channel)] == volume) return 1;
    m_volume[static_cast<std::size_t>(channel)] = volume;
    // Channel 0 is the music and is heard at once; the other channels are only stored here.
    if (channel == 0) GameServices().SetMusicVolume(volume);
    return 1;
}

long FXOptionBox::onCmdMacroRow(FXObject*, FXSelector, void*)
{
    FXTableItem* row = m_macroTable->getCurrentItem();
    // With no current row the editing controls keep what they show.
    if (!row) return 1;
    m_keyLabel->setText(row->getText(0));
    m_actionLabel->setText(row->getText(1));
    m_macroText->setText(row->getText(2));
    m_soundLabel->setText(row->getText(3));
    // Selects the list entry with the same text as the row, because onCmdPlay takes its sound from
    // the list and not from the row.
    for (int i = 0; i < m_soundList->rowCount(); ++i)
        if (m_soundList->retrieveItem(i)->getText(0) == row->getText(3)) m_soundList->selectItem(i);
    return 1;
}

long FXOptionBox::onKeyMacroTable(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    // Returning 0 leaves the key unhandled when no row is current or the dialog is disabled.
    // Otherwise the key is consumed, and either Delete key also clears the row.
    if (!m_macroTable->getCurrentItem() || !isEnabled()) return 0;
    if (ev && (ev->code == KEY::Delete || ev->code == KEY::KP_Delete)) onCmdClearMacro(nullptr, 0, nullptr);
    return 1;
}

long FXOptionBox::onCmdPlay(FXObject*, FXSelector, void*)
{
    FXTableItem* sound = m_soundList->getCurrentItem();
    if (!m_macroTable->getCurrentItem() || !sound) return 1;
    // Each entry holds two sound ids: slot 1 is used when LocalSex() is 1 and slot 0 for any other
    // result. The entry without a sound gives -1, so nothing is played and Stop has nothing to do.
    m_playing = static_cast<int>(sound->getData(GameServices().LocalSex() == 1 ? 1 : 0));
    if (m_playing >= 0) GameServices().PlayRequestSound(m_playing);
    return 1;
}

long FXOptionBox::onCmdStop(FXObject*, FXSelector, void*)
{
    if (m_playing != -1) {
        GameServices().StopSound(m_playing);
        // Forgets the sound, so pressing Stop again makes no further call.
        m_playing = -1;
    }
    return 1;
}

long FXOptionBox::onChgMacroText(FXObject*, FXSelector, void*)
{
    FXTableItem* row = m_macroTable->getCurrentItem();
    const std::string& text = m_macroText->getText();
    // An empty text does not reach the row, which keeps its last text; the delete button is the
    // way to empty it.
    if (!row || text.empty()) return 1;
    const auto lineFeeds = std::count(text.begin(), text.end(), '\n');
    // One line feed is allowed, so a macro has at most two lines. The length is counted in bytes,
    // not in characters.
    if (text.size() <= static_cast<std::size_t>(kMacroTextLimit) && lineFeeds < 2) {
        row->setText(2, -1, text.c_str());
        m_macroTable->update();
    } else if (text.size() > static_cast<std::size_t>(kMacroTextLimit)) {
        ShowMessageBox(this, GetUiString(35), GetUiString(102), nullptr, MBOX_OK, 0, 0, 1, 0, 0, nullptr, 0);
    } else {
        ShowMessageBox(this, GetUiString(35), FormatUiStringOrValues(103, {2}), nullptr, MBOX_OK, 0, 0, 1, 0, 0,
                       nullptr, 0);
    }
    return 1;
}

long FXOptionBox::onCmdSaveMacros(FXObject*, FXSelector, void*)
{
    CSlotTable macros;
    // The record takes two macros, and the second test guards against a table with fewer rows.
    for (int r = 0; r < 2 && r < m_macroTable->rowCount(); ++r) {
        FXTableItem* row = m_macroTable->retrieveItem(r);
        // Slot 3 is the second number of the picked action. A cleared row holds 0xFFFFFFFF there,
        // which is sent as -1.
        macros.first[r] = static_cast<int>(row->getData(3));
        macros.second[r] = -1;
        macros.text[r] = CString(row->getText(2).c_str());
    }
    // Missing calls and a failed call give the same message, and the dialog closes in both cases.
    if (!m_calls || !m_calls->SetOptionMacro(macros)) GameServices().ErrorBox("SetOptionMacro RPC error");
    // Closing here sends the sound settings too, as any other close does.
    hide();
    return 1;
}

long FXOptionBox::onCmdClearMacro(FXObject*, FXSelector, void*)
{
    FXTableItem* row = m_macroTable->getCurrentItem();
    if (!row) return 1;
    // Column 0 is left out because it names the key, which belongs to the row and not to the
    // macro.
    for (int c = 1; c < 4; ++c) row->setText(c, -1, "");
    m_actionLabel->setText("");
    m_soundLabel->setText("");
    m_macroText->setText("");
    // The lists lose their selection as well, so they do not go on showing a choice that the row
    // no longer has.
    m_actionList->deselectItem(m_actionList->getSelected());
    m_soundList->deselectItem(m_soundList->getSelected());
    for (int d = 0; d < 4; ++d) row->setData(d, 0xFFFFFFFFu);
    m_macroTable->update();
    return 1;
}

long FXOptionBox::onCmdPickAction(FXObject*, FXSelector, void*)
{
    FXTableItem* row = m_macroTable->getCurrentItem();
    FXTableItem* picked = m_actionList->getCurrentItem();
    if (row && picked) {
        const std::string& text = picked->getText(0);
        m_actionLabel->setText(text);
        row->setText(1, -1, text.c_str());
        // Slots 2 and 3 belong to the action. Picking the second entry puts 35 in both, and saving
        // later sends slot 3. An entry with an empty text counts as no action.
        row->setData(2, text.empty() ? 0xFFFFFFFFu : picked->getData(0));
        row->setData(3, text.empty() ? 0xFFFFFFFFu : picked->getData(1));
    }
    // The list closes after a pick even if no macro row was current to receive it.
    m_actionDrop->hide();
    return 1;
}

long FXOptionBox::onCmdPickSound(FXObject*, FXSelector, void*)
{
    FXTableItem* row = m_macroTable->getCurrentItem();
    FXTableItem* picked = m_soundList->getCurrentItem();
    if (row && picked) {
        const std::string& text = picked->getText(0);
        m_soundLabel->setText(text);
        row->setText(3, -1, text.c_str());
        // Slots 0 and 1 belong to the sound, one id for each result of the test in onCmdPlay.
        row->setData(0, text.empty() ? 0xFFFFFFFFu : picked->getData(0));
        row->setData(1, text.empty() ? 0xFFFFFFFFu : picked->getData(1));
    }
    m_soundDrop->hide();
    return 1;
}

long FXOptionBox::onCmdDropDown(FXObject*, FXSelector sel, void*)
{
    FXPacker* mine = FXSELID(sel) == ID_ACTION_DROP ? m_actionDrop : m_soundDrop;
    FXPacker* other = mine == m_actionDrop ? m_soundDrop : m_actionDrop;
    // The two lists overlap on the page, since the action list covers 74 to 104 and the sound list
    // starts at 94, so opening one closes the other.
    other->hide();
    if (mine->shown()) mine->hide();
    else mine->show();
    recalc();
    return 1;
}

// Once a row is current the table consumes every key press; before that the key is left unhandled.
long FXOptionBox::onKeyHotKeyTable(FXObject*, FXSelector, void*) { return m_hotKeyList->getCurrentItem() ? 1 : 0; }

// Both buttons of the hot-key page end here, as the page has nothing of its own to store; hide()
// sends the sound settings for either.
long FXOptionBox::onCmdHide(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

// Answers for key releases, so that one is not handled further after its press was consumed.
long FXOptionBox::onConsume(FXObject*, FXSelector, void*) { return 1; }
long FXOptionBox::onNothing(FXObject*, FXSelector, void*) { return 1; }
long FXOptionBox::onKeySwallow(FXObject*, FXSelector, void*) { return 1; }

long FXOptionBox::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    // The base class paints first; the fill and the texts below go on top of it.
    FXSkinDialog::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setFont(m_app ? m_app->getNormalFont() : nullptr);
    dc.setForeground(kPanelFill);
    // Leaves 8 pixels free at the left, right and bottom, the width of the border pictures that
    // the sound and macro pages place there.
    dc.fillRectangle(8, kPageTop, kWidth - 16, kPageHeight - 8);
    // The rule under the page's heading; the macro table and the hot-key page's three
    // lines of explanation stand above it.
    const FXint rule = kPageTop + (m_page == 2 ? 45 : m_page == 1 ? 54 : 40);
    dc.setForeground(kLineColour);
    dc.drawLine(8, rule, kWidth - 9, rule);
    switch (m_page) {
    case 0:
        dc.setForeground(kHeadingColour);
        dc.drawText(16, kPageTop + 20, GetUiString(kSoundCaptions[0]));
        dc.setForeground(kSoundLabelColour);
        // Each caption starts 3 pixels above its slider; the first is drawn at 42 + 47 - 3 = 86.
        // The index is one ahead because caption 0 is the heading.
        for (int i = 0; i < 4; ++i) dc.drawText(16, kPageTop + kSliderY[i] - 3, GetUiString(kSoundCaptions[i + 1]));
        break;
    case 1: {
        dc.setForeground(kOtherLabelColour);
        const int headings[4] = {95, 96, 97, 93};
        FXint x = 14;
        // Adding these up puts the headings at 14, 43, 105 and 214, in line with the macro table's
        // columns.
        const FXint widths[4] = {29, 62, 109, 55};
        for (int i = 0; i < 4; ++i) {
            dc.drawText(x, kPageTop + 4, GetUiString(headings[i]));
            x += widths[i];
        }
        const int labels[4] = {91, 92, 93, 94};
        // The same heights as the controls that buildMacroPage places beside these labels, apart
        // from the page's offset.
        const FXint labelY[4] = {58, 58, 78, 100};
        const FXint labelX[4] = {14, 96, 96, 14};
        for (int i = 0; i < 4; ++i) dc.drawText(labelX[i], kPageTop + labelY[i], GetUiString(labels[i]));
        break;
    }
    // Page 2, the hot keys. Its three lines of explanation use consecutive strings from 98 and
    // stand 13 pixels apart, at 45, 58 and 71.
    default:
        dc.setForeground(kHeadingColour);
        for (int i = 0; i < 3; ++i) dc.drawText(14, kPageTop + 3 + 13 * i, GetUiString(98 + i));
        dc.setForeground(kOtherLabelColour);
        // Column headings for the hot-key list, which starts at 60 within the page; the second is
        // drawn at 183, where the key names begin (9 + 169 = 178) plus a small margin.
        dc.drawText(14, kPageTop + 48, GetUiString(101));
        dc.drawText(183, kPageTop + 48, GetUiString(91));
        break;
    }
    return 1;
}
