#include "DialogHarness.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>
#include <type_traits>

#include "ClientCore.h"
#include "ClientEstateServices.h"
#include "ProgramServerConnection.h"
#include "ProgramWiring.h"
#include "Recorder.h"
#include "SampleInstall.h"
#include "SampleMainWindow.h"
#include "SampleTravel.h"
#include "ToolkitOnRenderer.h"
#include "TravelServices.h"
#include "app/BridgeCommands.h"
#include "app/GameContext.h"
#include "app/LoadingScene.h"
#include "app/Startup.h"
#include "platform/AppFolders.h"
#include "platform/PathResolver.h"
#include "platform/Registry.h"
#include "platform/video/Display.h"
#include "rpc/CallDescriptor.h"
#include "rpc/WireCodec.h"
#include "scene/ItemFiles.h"
#include "tarvofl/flFileLayer.h"
#include "tarvofl/tarvofl.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXIconList.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTopWindow.h"
#include "tarvofox/FXWindow.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"
#include "world/Frame.h"
#include "world/InterfaceIcons.h"
#include "world/RenderView.h"
#include "world/StudioModelFile.h"
#include "world/WorldPreload.h"
#include "world/ZModel.h"

namespace dialogtest {

namespace {

DialogHarness* g_current = nullptr;

// On the recording table nothing loads a picture's pixels, so an interface picture
// would be 0 x 0 and a button made of one could never be clicked. The widgets' pictures
// get the sample installation's sizes there instead, each on a texture of its own.
std::map<std::string, std::unique_ptr<FXIcon>>& SizedPictures()
{
    static std::map<std::string, std::unique_ptr<FXIcon>> pictures;
    return pictures;
}

// The size a GIF of the installation's interface folder gives in its header (the
// logical screen's width and height, little-endian, after the six-byte signature); the
// installation keeps each GIF masked under its stored name. False when there is no
// such GIF.
bool GifSize(const std::string& name, int& width, int& height)
{
    if (!g_current || name.empty()) return false;
    std::ifstream in(g_current->Installation() / "Interface" / (name + ".dxr"), std::ios::binary);
    unsigned char header[10] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    tarvofl::MaskTextureBytes(header, sizeof header);
    if (header[0] != 'G' || header[1] != 'I' || header[2] != 'F') return false;
    width = header[6] | header[7] << 8;
    height = header[8] | header[9] << 8;
    return width > 0 && height > 0;
}

FXIcon* SizedPicture(const std::string& key, int width, int height)
{
    const int texture = 40000 + static_cast<int>(SizedPictures().size());
    rec::SetTextureSize(texture, width, height);
    auto& slot = SizedPictures()[key];
    slot = std::make_unique<FXIcon>(FXApp::instance(), texture, width, height);
    return slot.get();
}

FXIcon* SampleSizedPicture(const char* nameIn, bool gif)
{
    const std::string name = nameIn ? nameIn : "";
    const std::string key = name + (gif ? ".gif" : ".jpg");
    if (auto it = SizedPictures().find(key); it != SizedPictures().end()) return it->second.get();
    for (const sampledata::MainWindowPicture& p : sampledata::MainWindowPictures())
        if (p.name == name) return SizedPicture(key, p.width, p.height);
    // The dialogs' own GIFs (the hobby boxes', the shops') by their files' headers.
    if (int width = 0, height = 0; gif && GifSize(name, width, height)) return SizedPicture(key, width, height);
    // Not one of the sample's pictures: as the client loads it.
    return LoadInterfaceIcon(nameIn, gif);
}

// ---- decoding the server's received calls by the call table ----

template <typename T>
std::string ArgText(const T& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    } else if constexpr (std::is_same_v<T, CString>) {
        return v.str();
    } else if constexpr (requires { v.c_str(); }) {
        return std::string(v.c_str());
    } else if constexpr (requires { v.size(); }) {
        return "[" + std::to_string(v.size()) + "]";
    } else {
        return "{}";
    }
}

template <typename Call>
bool DecodeAs(DWORD id, const std::vector<BYTE>& bytes, ReceivedCall& out)
{
    if (Call::kId != id) return false;
    out.name = Call::kName;
    typename Call::Args::Tuple values{};
    try {
        CSSPacket p(CSSPacket::modeLoad);
        p.Assign(bytes.data(), static_cast<int>(bytes.size()));
        rhmrpc::ReadTuple(p, values);
    } catch (...) {
        out.name = "?";
        return true;
    }
    std::apply([&](const auto&... v) { (out.args.push_back(ArgText(v)), ...); }, values);
    return true;
}

template <typename... Calls>
void DecodeAny(TypeList<Calls...>*, DWORD id, const std::vector<BYTE>& bytes, ReceivedCall& out)
{
    (DecodeAs<Calls>(id, bytes, out) || ...);
}

std::filesystem::path FreshFolder()
{
    std::string name = (std::filesystem::temp_directory_path() / "rhm-dialogs-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr)
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    return name;
}

// The stand-in server's state for one harness: a fresh database file (and place
// registry) in `folder`.
void PrepareServerState(gameserver::Options& options, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    options.registry = folder / "registry";
    options.state = folder / "state.db";
}

} // namespace

ReceivedCall DecodeClientCall(DWORD id, const std::vector<BYTE>& args)
{
    ReceivedCall out;
    out.id = id;
    out.name = "?";
    DecodeAny(static_cast<AllClientCalls*>(nullptr), id, args, out);
    return out;
}

// The window side the start-up talks to: the direct log-on needs no dialog, and the
// game window's passes are the harness's.
class DialogHarness::Shell : public IClientShell {
public:
    void RunLogonDialog(IClientCore&) override { logonDialogAsked = true; }
    void RunGameWindow(IClientCore&) override {}
    void ShowShutdownWait(IClientCore&) override {}
    void SetServerWaitText(const char*) override {} // the harness's calls are answered at once
    bool logonDialogAsked = false;
};

DialogHarness::DialogHarness(HarnessOptions options)
{
    m_root = FreshFolder();
    m_install = m_root / "installation";
    m_serverState = m_root / "server";
    std::error_code ec;
    m_oldDirectory = std::filesystem::current_path(ec);
    platform::SetAppFoldersRoot(m_root / "user");
    platform::SetClock(&m_clock);
    RestartGameSeconds();
    g_current = this;
    // The main window's item boxes reach nothing until a test installs its services.
    SetItemBoxGame(&m_itemGame);

    StartServer(options);
    if (!m_failure.empty()) return;
    StartClient(options);
    StartToolkit(options.renderer);
}

DialogHarness::~DialogHarness()
{
    // The interface pictures belong to this application and renderer.
    ResetInterfaceIcons();
    if (m_renderer) DestroyRenderView();
    if (!m_renderer) {
        SetWidgetPictureLoader(nullptr);
        ResetMessageBoxPictures();
        SizedPictures().clear();
    }
    if (m_app) {
        m_input.reset();
        m_app.reset();
        m_window = nullptr;
    }
    if (m_renderer) fxSetFontService(nullptr);
    SetItemBoxGame(nullptr);
    if (m_run) FinishClient(*m_core, *m_shell, *m_run);
    JoinLoadingAnimation();
    SetLoadingRenderer(nullptr);
    SetGameWindowHooks(nullptr);
    SetTravelServices(nullptr);
    m_travel.reset();
    SetEstateServices(nullptr);
    m_estate.reset();
    m_core.reset();
    SetServerConnection(nullptr);
    m_connection.reset();
    m_client.reset();
    if (m_server) m_server->Stop();
    m_server.reset();
    g_current = nullptr;
    platform::SetClock(nullptr);
    platform::SetRegistryFiles({}, {});
    platform::SetInstallationRoot({});
    platform::SetAppFoldersRoot({});
    std::error_code ec;
    if (!m_oldDirectory.empty()) std::filesystem::current_path(m_oldDirectory, ec);
    std::filesystem::remove_all(m_root, ec);
}

void DialogHarness::StartServer(const HarnessOptions& options)
{
    gameserver::Options o;
    o.listenAddress = "127.0.0.1";
    o.port = 0;
    o.accounts.push_back({options.user, options.password, 1, 0, std::nullopt, 0, 0});
    PrepareServerState(o, m_serverState);
    // The server holds what the sample installation's map names.
    std::istringstream sample(sampledata::TravelServerConfig());
    for (std::string line, error; std::getline(sample, line);)
        if (!gameserver::ReadConfigLine(line, o, error)) m_failure = "the sample server state: " + error;
    if (options.server) options.server(o);
    m_server = std::make_unique<gameserver::GameServer>(std::move(o));
    if (!m_server->Start()) m_failure = "the stand-in server cannot start";
}

void DialogHarness::StartClient(const HarnessOptions& options)
{
    sampledata::Options sample;
    sample.serverAddress = m_server->Address();
    sample.serverPort = static_cast<int>(m_server->Port());
    std::string error;
    if (!sampledata::WriteInstallation(m_install, sample, &error)) {
        m_failure = "the sample installation: " + error;
        return;
    }
    platform::SetRegistryFiles(m_install / "settings.reg", m_root / "user.reg");
    platform::SetInstallationRoot(m_install);

    m_client = std::make_unique<CRHMClient>();
    // The main window and its dialogs reach the server over this client, as the
    // program's do over its one.
    m_connection = std::make_unique<CProgramServerConnection>(*m_client);
    SetServerConnection(m_connection.get());
    SetOptionCalls(&ClientOptionCalls());
    m_client->SetClock(&m_clock);
    m_client->SetNeighbours(&m_neighbours);
    m_client->Stage().SetNotices(&m_stageNotices);
    m_core = std::make_unique<CClientCoreAdapter>(*m_client);
    m_shell = std::make_unique<Shell>();
    m_travel = std::make_unique<CClientTravelServices>(*m_client);
    SetTravelServices(m_travel.get());
    m_estate = std::make_unique<CClientEstateServices>(*m_client);
    SetEstateServices(m_estate.get());
    ResetTravelFlags();
    ClearBridgeCommand();
    m_run = std::make_unique<ClientRun>();
    const std::vector<std::string> words{"-nu", "-i", options.user, "-psw", options.password};
    const StartupEnd end = ::StartClient(*m_core, *m_shell, words, *m_run);
    m_loggedOn = m_run->windowDue;
    if (!m_loggedOn) {
        m_failure = "the start-up ended with " + std::to_string(static_cast<int>(end));
        for (const auto& n : m_notices.notices) m_failure += "; notice: " + n.text;
    }
}

void DialogHarness::StartToolkit(bool renderer)
{
    m_renderer = renderer;
    ResetInterfaceIcons();
    // The client starts as a new program would, whatever an earlier harness of this
    // process loaded: the world's models read again into the new render view, the
    // preloaded series, the avatars' texture ids and the item ids from their starts.
    UnloadAllZModels();
    nextArtifactModel = nextLampModel = nextGrassTexture = nextTileTexture = nextAlphaTexture = 0;
    ResetStudioTextureIdsForTest();
    g_itemNumbering = {};
    if (renderer) {
        rhmtest::StartToolkitOnRenderer();
        // The interface pictures load through the render view as textures.
        CreateRenderView();
    } else {
        rec::InstallRecordingTable();
    }
    m_app = std::make_unique<FXApp>("", "Default");
    m_input = std::make_unique<PlayerInput>(*m_app);
    if (!renderer) SetWidgetPictureLoader(SampleSizedPicture);
    m_window = new FXMainWindow(m_app.get(), "", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);

    SetGameWindowHooks(&m_windowHooks);
    SetLoadingRenderer(&m_loadingRenderer);
}

void DialogHarness::Pump(int passes, DWORD ms)
{
    for (int i = 0; i < passes; ++i) {
        m_clock.Advance(ms);
        if (m_core) m_core->ProcessQueuedMessages();
        // A pass of the game loop: the game's state may have moved on.
        if (m_app) m_app->refresh();
        if (m_app) m_app->flush();
    }
}

bool DialogHarness::PumpUntil(const std::function<bool()>& done)
{
    // A wall-clock limit, not a count of passes: on a loaded machine the server's
    // threads may not run for seconds at a time. A minute holds on two cores shared
    // with a parallel build and the rest of the suite (the longest answer seen there
    // took a few seconds); what passes returns as soon as it sees its state, so only a
    // real failure waits that long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        Pump(1, 0);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return done();
}

FXWindow* DialogHarness::Find(FXWindow* under, FXuint id) { return PlayerInput::Find(under, id); }

std::vector<std::string> DialogHarness::CutTexts(FXWindow* under)
{
    std::vector<std::string> cut;
    if (!under || !under->shown()) return cut;
    const auto* label = dynamic_cast<const FXLabel*>(under);
    if (label && !dynamic_cast<const FXAnimationLabel*>(under) && !label->textWhole(label->getTextFont())) {
        const FXFont* font = label->getTextFont();
        cut.push_back(std::string(label->getClassName()) + " \"" + label->getText() + "\" (" +
                      std::to_string(font->getTextWidth(label->getText())) + "x" +
                      std::to_string(font->getFontHeight()) + ") in " + std::to_string(label->getWidth()) + "x" +
                      std::to_string(label->getHeight()));
    }
    for (FXWindow* child = under->getFirst(); child; child = child->getNext()) {
        std::vector<std::string> inner = CutTexts(child);
        cut.insert(cut.end(), inner.begin(), inner.end());
    }
    return cut;
}

bool DialogHarness::Click(FXWindow* under, FXuint id, int clicks)
{
    return m_input && m_input->Click(under, id, clicks);
}

FXWindow* DialogHarness::ClickAt(int x, int y, int clicks)
{
    return m_input ? m_input->ClickAt(x, y, clicks) : nullptr;
}

bool DialogHarness::ClickRow(FXIconList* list, int row, int clicks)
{
    return m_input && m_input->ClickRow(list, row, clicks);
}

bool DialogHarness::ClickRow(FXList* list, int row, int clicks)
{
    return m_input && m_input->ClickRow(list, row, clicks);
}

bool DialogHarness::ClickTableRow(FXTableList* list, int row, int clicks)
{
    return m_input && m_input->ClickTableRow(list, row, clicks);
}

bool DialogHarness::Choose(FXComboBox* combo, int row) { return m_input && m_input->ChooseRow(combo, row); }

FXWindow* DialogHarness::DragAt(int fromX, int fromY, int toX, int toY)
{
    if (!m_app || !m_input) return nullptr;
    m_app->flush();
    FXWindow* under = m_app->getWindowAt(fromX, fromY);
    m_input->Move(fromX, fromY);
    m_input->Press(fromX, fromY);
    int x = fromX, y = fromY;
    // A pixel at a time, as a hand moves: every place between reaches the widget.
    while (x != toX || y != toY) {
        x += toX > x ? 1 : toX < x ? -1 : 0;
        y += toY > y ? 1 : toY < y ? -1 : 0;
        m_input->Move(x, y, platform::input::LEFTBUTTONMASK);
    }
    m_input->Release(x, y);
    return under;
}

bool DialogHarness::Slide(FXSlider* slider, int value)
{
    if (!slider || !m_app || !m_input || !PlayerInput::Visible(slider)) return false;
    m_app->flush();
    const bool vertical = slider->isVertical();
    const int head = slider->headPosition() + slider->headSize() / 2;
    int x = slider->getRootX() + (vertical ? slider->getWidth() / 2 : head);
    int y = slider->getRootY() + (vertical ? head : slider->getHeight() / 2);
    if (m_app->getWindowAt(x, y) != slider) return false;
    m_input->Move(x, y);
    m_input->Press(x, y);
    // A vertical slider grows upwards; the head goes a pixel at a time, so the slider
    // tells every value it passes.
    const int step = (value > slider->getValue()) != vertical ? 1 : -1;
    const int length = vertical ? slider->getHeight() : slider->getWidth();
    for (int moved = 0; moved <= length && slider->getValue() != value; ++moved) {
        (vertical ? y : x) += step;
        m_input->Move(x, y, platform::input::LEFTBUTTONMASK);
    }
    m_input->Release(x, y);
    return slider->getValue() == value;
}

void DialogHarness::PressKey(FXuint keysym)
{
    if (m_input) m_input->Key(keysym);
}

bool DialogHarness::Type(FXWindow* under, FXuint id, const std::string& text, bool enter)
{
    return m_input && m_input->Type(under, id, text, enter);
}

namespace {
void PaintTree(FXWindow* w)
{
    if (!w || !w->shown()) return;
    w->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    for (FXWindow* child = w->getFirst(); child; child = child->getNext()) PaintTree(child);
}
} // namespace

std::vector<std::string> DialogHarness::DrawnTree(FXWindow* window)
{
    if (m_renderer || !m_app) return {};
    m_app->flush();
    rec::Clear();
    PaintTree(window);
    return rec::Log();
}

std::vector<std::string> DialogHarness::Drawn(FXWindow* window)
{
    if (m_renderer || !m_app) return {};
    m_app->flush();
    rec::Clear();
    if (window) window->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    return rec::Log();
}

rhmtest::RgbImage DialogHarness::Frame(int x, int y, int width, int height)
{
    if (!m_renderer || !m_app) return {};
    m_app->flush();
    if (width == 0) {
        x = y = 0;
        width = 800;
        height = 600;
    }
    return rhmtest::FromRgb565(reinterpret_cast<const std::uint16_t*>(flGetPrimaryBuffer()), 800, x, y, width, height);
}

rhmtest::RgbImage DialogHarness::PresentOverBackBuffer()
{
    if (!m_renderer || !m_app) return {};
    flCopyBackToPrimary();
    m_app->flush();
    flSwapBuffer(nullptr);
    int w = 0, h = 0;
    const std::vector<std::uint16_t> frame = rhmtest::FramePresenter().LastFrame(&w, &h);
    return rhmtest::FromRgb565(frame.data(), w, 0, 0, w, h);
}

rhmtest::RgbImage DialogHarness::FrameOf(const FXWindow* widget)
{
    const int x = std::clamp(widget->getRootX(), 0, 800), y = std::clamp(widget->getRootY(), 0, 600);
    const int width = std::min(widget->getWidth(), 800 - x), height = std::min(widget->getHeight(), 600 - y);
    if (width <= 0 || height <= 0) return {};
    return Frame(x, y, width, height);
}

std::vector<ReceivedCall> DialogHarness::Received() const
{
    std::vector<ReceivedCall> out;
    if (!m_server) return out;
    for (const gameserver::ReceivedCall& c : m_server->ReceivedCalls()) out.push_back(DecodeClientCall(c.id, c.args));
    return out;
}

std::vector<ReceivedCall> DialogHarness::Received(DWORD id) const
{
    std::vector<ReceivedCall> out;
    for (ReceivedCall& c : Received())
        if (c.id == id) out.push_back(std::move(c));
    return out;
}

HarnessMainWindow::HarnessMainWindow(DialogHarness& harness) : m_game(std::make_unique<ClientMainWindowGame>([] {}))
{
    SetMainWindowGame(m_game.get());
    m_window = new FXTarvoMainWindow(&harness.App());
    harness.App().create();
    MainWindowSeams seams;
    seams.window = m_window;
    InstallMainWindowSeams(seams);
}

HarnessMainWindow::~HarnessMainWindow()
{
    DeleteAllMessageBoxes();
    MainWindowSeams seams;
    seams.window = m_window;
    RemoveMainWindowSeams(seams);
    delete m_window;
    SetMainWindowGame(nullptr);
}

} // namespace dialogtest
