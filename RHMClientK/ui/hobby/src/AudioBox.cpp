/*
 * Shows the songs of one object in a list and passes play, stop and banner clicks on to the host.
 * The window starts with a few rows of introductory text, which SetTrackList replaces with the
 * first real list. SetTrackList also records in m_listed which object the rows belong to, and the
 * play and stop handlers send that id. m_objectId must therefore be set before SetTrackList is
 * called. Playing itself is left to the host.
 */
#include "hobby/AudioBox.h"

#include "app/Strings.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTableList.h"

// A double click on a track and the play button share one handler; a single click only refreshes
// the banner.
static const FXMapEntry FXAudioBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXAudioBox::ID_TRACKS, FXAudioBox::onCmdSelect),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXAudioBox::ID_TRACKS, FXAudioBox::onCmdPlay),
    TFX_MAPFUNC(SEL_COMMAND, FXAudioBox::ID_PLAY, FXAudioBox::onCmdPlay),
    TFX_MAPFUNC(SEL_COMMAND, FXAudioBox::ID_STOP, FXAudioBox::onCmdStop),
    TFX_MAPFUNC(SEL_COMMAND, FXAudioBox::ID_BANNER, FXAudioBox::onCmdBanner),
};
TFX_IMPLEMENT(FXAudioBox, FXSkinDialog, FXAudioBoxMap, TFX_COUNT(FXAudioBoxMap))

namespace {

constexpr FXuint kDialogOptions = 0xfe0000;
constexpr int kIntroText = 349;
constexpr FXColor kWood[] = {0xff00135c, 0xff2d4892, 0xff020958, 0xff020958};
constexpr FXint kColumn[] = {197};

FXVerticalFrame* Frame(FXComposite* p, FXint w, FXint h, FXint pad = 0)
{
    auto* f = new FXVerticalFrame(p, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, w, h, pad, pad, pad, pad, pad, pad);
    f->setBackColor(0);
    return f;
}

} // namespace

FXAudioBox::FXAudioBox(FXApp* app, IAudioBoxHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "Audio", skin, kDialogOptions, 0, 0, kWidth, kHeight, 16, 7, 150, 0), m_host(&host)
{
    m_titleLabel->setTextColor(0xff010101);
    auto* body =
        new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, kHeight - kTitleHeight, 0, 0, 0, 0, 0, 0);
    body->setBackColor(0);
    auto* top = new FXHorizontalFrame(body, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, kWidth, 81, 0, 0, 0, 0, 0, 0);
    top->setBackColor(0xff757557);
    new FXWoodLike(top, 0, 0, 4, 81, kWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(top, 227, 0, 4, 81, kWood, FXWoodLike::RIGHT_EDGE);
    auto* well = new FXVerticalFrame(top, LAYOUT_EXPLICIT, 7, 1, 218, 78, 0, 0, 0, 0, 0, 0);
    well->setBackColor(0xffaaa4a0);
    m_tracks = new FXTableList(well, kColumn, 1, 17, this, ID_TRACKS, LAYOUT_EXPLICIT, 4, 4, 211, 70, 3);
    m_tracks->setSelBackColour(0xff040000);
    m_tracks->setLineColour(0xffbaa7aa);
    // Row i shows string 349 + i. These rows can be selected like songs, but onCmdPlay ignores
    // them until SetTrackList has set m_hasList.
    for (int i = 0; i < kIntroRows; ++i)
        m_tracks->appendItem(new FXTableItem(std::string(GetUiString(kIntroText + i))));
    // The five widths add up to 231, the same span as the wood edges above and below (227 + 4).
    kWidgetSkin.ButtonBar(body, this, "audioboxunder", {82, 30, 7, 30, 82}, ID_PLAY, ID_STOP, kWidth, 2);
    FXVerticalFrame* foot = Frame(body, kWidth, 38);
    new FXWoodLike(foot, 0, 0, 4, 34, kWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(foot, 227, 0, 4, 34, kWood, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(foot, 0, 34, 231, 4, kWood, FXWoodLike::BOTTOM_EDGE);
    m_bannerImage = kWidgetSkin.Gif("menubox_ad1");
    m_banner = new FXButton(foot, "", m_bannerImage, this, ID_BANNER, LAYOUT_EXPLICIT, 5, 0, 223, 34, 2, 2, 2, 2);
    m_banner->setBackColor(0);
}

void FXAudioBox::SetTrackList(const std::vector<JukeboxTrack>& tracks)
{
    // The list is filled once per object: after a fill for object 7, another call for 7 returns
    // here even if its tracks differ, while a change of m_objectId to 9 clears and refills the
    // rows.
    if (m_hasList && m_listed == m_objectId) return;
    m_hasList = true;
    m_listed = m_objectId;
    m_tracks->clearItems();
    // Rows keep the order of the vector, because onCmdPlay sends the row number as the track
    // number.
    for (const JukeboxTrack& t : tracks) m_tracks->appendItem(new FXTableItem(t.title));
}

long FXAudioBox::onCmdPlay(FXObject*, FXSelector, void*)
{
    const int row = m_tracks->getSelected();
    // The row only has meaning in the list on screen, so it goes with m_listed; m_objectId may
    // already name another object whose tracks have not been filled in.
    if (row >= 0 && m_hasList) m_host->PlaySong(m_listed, row);
    return 1;
}

long FXAudioBox::onCmdStop(FXObject*, FXSelector, void*)
{
    // Stopping needs no selected row, only a list that belongs to some object.
    if (m_hasList) m_host->StopSong(m_listed);
    return 1;
}

long FXAudioBox::onCmdSelect(FXObject*, FXSelector, void*)
{
    if (m_tracks->getSelected() >= 0) {
        m_banner->setIcon(m_bannerImage);
        m_host->SetLabelColorFromMainWindow(m_banner);
    }
    return 1;
}

long FXAudioBox::onCmdBanner(FXObject*, FXSelector, void*)
{
    // A double click: the banner's second click.
    if (!fxSecondClick(getApp())) return 1;
    m_host->OpenBanner(m_banner, m_bannerImage);
    return 1;
}
