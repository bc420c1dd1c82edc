// The bridge between the toolkit and the software renderer: fills the drawing table
// from the renderer's 2D functions and small wrappers (text with inline icons, text
// effects, polygons, buffer drawing, sounds), hands it over, creates the toolkit
// application and flushes it into each frame.
#pragma once

#include <cstdint>
#include <functional>

#include "tarvofox/FXDrawTable.h"

class FXApp;
class FXFont;
class FXRichFont;
class FXMainWindow;

// The renderer's 2D functions the bridge uses. Colours are 0x00BBGGRR.
struct ToolkitRenderer2D {
    void (*set2DOrigin)(const FXPoint32* p) = nullptr;
    void (*get2DOrigin)(FXPoint32* p) = nullptr;
    void (*add2DOrigin)(FXint dx, FXint dy) = nullptr;
    FXint (*draw2DSprite)(FXint x, FXint y, FXint w, FXint h, FXint mode, FXint texture) = nullptr;
    FXint (*draw2DSpriteShaded)(FXint x, FXint y, FXint w, FXint h, FXint mode, FXint texture) = nullptr;
    void (*setForeground)(std::uint32_t c) = nullptr;
    void (*getForeground)(std::uint32_t* c) = nullptr;
    void (*setBackground)(std::uint32_t c) = nullptr;
    void (*drawLine)(FXint x1, FXint y1, FXint x2, FXint y2) = nullptr;
    void (*fillRectangle)(FXint x, FXint y, FXint w, FXint h) = nullptr;
    void (*drawRectangle)(FXint x, FXint y, FXint w, FXint h) = nullptr;
    void (*drawRoundRectangle)(FXint x, FXint y, FXint w, FXint h, FXint r) = nullptr;
    void (*setTextFont)(void* fontHandle) = nullptr;
    void (*setTextBack)(bool opaque) = nullptr;
    void (*drawText)(FXint x, FXint y, const char* text, FXint length) = nullptr;
    void (*setClipRectangle)(FXint left, FXint top, FXint right, FXint bottom) = nullptr;
    void (*getClipRectangle)(FXint* left, FXint* top, FXint* right, FXint* bottom) = nullptr;
    void (*fillPolygon)(const FXPoint32* points, FXint count) = nullptr;
    void (*setStipple)(FXuint pattern) = nullptr;
    void (*setLineStyle)(FXuint style) = nullptr;
    void (*setCurrentBufferDCWidthHeight)(void* buffer, void* dc, FXint width, FXint height) = nullptr;
    void (*renderPrimary)() = nullptr;
    void (*getTranspColor)(FXushort* c) = nullptr;
    void (*getTranspClip)(FXbool* hit) = nullptr;
    FXint (*texWidth)(FXint texture) = nullptr;
    FXint (*texHeight)(FXint texture) = nullptr;
    void* (*getScreenWnd)() = nullptr;
};

// The sound front-end's interface sounds (id, two zeros), which the widgets play
// through the table's sound slot: the program installs it, and a widget's sound
// before that stops the process naming the seam.
using ToolkitSoundPlayer = void (*)(FXint id, FXint a, FXint b);
void SetToolkitUiSound(ToolkitSoundPlayer sound);

// Fills the 23 slots from the renderer functions; runs once at start, before any
// toolkit object exists. The functions are kept for the wrappers: every one is given
// (an empty one stops the process naming it), and a wrapper used before this stops
// the process naming the bridge's renderer.
void FillToolkitDrawTable(const ToolkitRenderer2D& renderer);
const drawingfuncs_s& ToolkitDrawTable();
const ETCfuncs_s& ToolkitExtraTable();
// Hands the table to the toolkit and clears the font state.
void InstallToolkitDrawFunctions();
void InstallToolkitExtraFunctions();

// The wrappers of the table.
void ToolkitSetForeground(FXColor c);
void ToolkitSetBackground(FXColor c);
void ToolkitSetTextFont(FXFont* font);
void ToolkitDrawText(FXint x, FXint y, const char* text, FXint length);
void ToolkitDrawTextEffect(FXint x, FXint y, const char* text, FXint length, FXint effect);
void ToolkitFillPolygon(const FXPoint* points, FXint count);
void ToolkitPlaySound(FXint id);
void ToolkitBeginBufferDraw(void* buffer, FXint width, void* dc);
void ToolkitEndBufferDraw(FXushort* transpColour, FXbool* transpClip);
FXint ToolkitTexWidth(FXint texture);
FXint ToolkitTexHeight(FXint texture);

// The view-keyboard flag: 1 at start; while 0 the program's key-state query reports
// every key as up.
void ToolkitSetViewKeyboard(FXbool mayRead);
bool ToolkitViewKeyboard();

// Font state of the text wrappers (for tests and the debug line).
FXFont* ToolkitCurrentFont();
FXRichFont* ToolkitCurrentRichFont();
bool ToolkitIconsVisible();

// The six colour settings the program gives the application, by position.
inline constexpr FXColor kToolkitColorSettings[6] = {0xFFC89696, 0xFF643232, 0xFF320000,
                                                     0xFF966464, 0xFF643232, 0xFFC8FFFF};

struct ToolkitAppHandles {
    void* window = nullptr;
    void* instance = nullptr;
    void* font = nullptr;
};

// Creates the application with its main window: installs both tables, sets the
// handles, builds the application ("", "Default"), sets the six colours, builds the
// main window through makeMain, then init(0) and create; the main window gets the
// normal arrow cursor and the focus.
FXApp* CreateToolkitApp(const ToolkitAppHandles& handles, const std::function<FXMainWindow*(FXApp*)>& makeMain,
                        FXMainWindow** mainOut);

// Once a frame after the 3D scene: flushes the application into the frame; with a
// debug level other than 0 it writes the pointer line at (100, 120).
void FlushToolkitAndOverlay(FXApp* app, int debugLevel);
