// The drawing table: the toolkit draws nothing by itself. Every line, rectangle,
// sprite and piece of text goes through these 23 functions, which the program fills
// (from the software renderer and small wrappers of its own) and hands over once.
#pragma once

#include "tarvofox/fxdefs.h"

class FXFont;

struct drawingfuncs_s {
    void (*set2DOrigin)(const FXPoint32* p);                                                    // 0
    void (*get2DOrigin)(FXPoint32* p);                                                          // 1
    void (*add2DOrigin)(FXint dx, FXint dy);                                                    // 2
    FXint (*draw2DSprite)(FXint x, FXint y, FXint w, FXint h, FXint mode, FXint texture);       // 3
    FXint (*draw2DSpriteShaded)(FXint x, FXint y, FXint w, FXint h, FXint mode, FXint texture); // 4
    void (*setForeground)(FXColor c);                                                           // 5
    void (*drawLine)(FXint x1, FXint y1, FXint x2, FXint y2);                                   // 6
    void (*fillRectangle)(FXint x, FXint y, FXint w, FXint h);                                  // 7
    void (*drawRectangle)(FXint x, FXint y, FXint w, FXint h);                                  // 8
    void (*drawRoundRectangle)(FXint x, FXint y, FXint w, FXint h, FXint r);                    // 9
    void (*setTextFont)(FXFont* font);                                                          // 10
    void (*drawText)(FXint x, FXint y, const char* text, FXint length);                         // 11
    void (*drawTextEffect)(FXint x, FXint y, const char* text, FXint length, FXint effect);     // 12
    void (*setClipRectangle)(FXint left, FXint top, FXint right, FXint bottom); // 13 (inclusive corners)
    void (*fillPolygon)(const FXPoint* points, FXint count);                    // 14
    void (*setStipple)(FXuint pattern);                                         // 15
    void (*setLineStyle)(FXuint style);                                         // 16
    void (*playSound)(FXint id);                                                // 17
    void (*beginBufferDraw)(void* buffer, FXint width, void* dc);               // 18
    void (*endBufferDraw)(FXushort* transpColour, FXbool* transpClip);          // 19
    void (*setBackground)(FXColor c);                                           // 20
    FXint (*texWidth)(FXint texture);                                           // 21
    FXint (*texHeight)(FXint texture);                                          // 22
};
static_assert(sizeof(drawingfuncs_s) == 23 * sizeof(void (*)()), "the drawing table has 23 slots");

struct ETCfuncs_s {
    void (*setViewKeyboard)(FXbool mayRead);
};

// Hands the tables to the toolkit (copied); null takes them out again. The program
// hands over whole tables: a table with an empty slot stops the process naming the
// slot, and drawing before a table was given stops it naming the table.
void GiveFnptrsToInterface(const drawingfuncs_s* table);
void GiveETCfuncToInterface(const ETCfuncs_s* table);

// The table in force.
const drawingfuncs_s& fxDrawTable();
// Tells the program whether the 3D view may read the keyboard (false while a text
// editor has the focus).
void fxSetViewKeyboard(FXbool mayRead);
