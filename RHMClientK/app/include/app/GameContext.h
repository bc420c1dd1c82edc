// The client's one application-wide record: the clocks of the game loop, the key
// state of the current pass, the installation's language, the sound device and the
// toolkit application (each written by the subsystem that creates it and cleared by the
// one that destroys it; the record owns neither), the texture folder prefix used while
// models load, the creature framework's globals, the debug level, the staff of the
// current private room and the current date and time. It holds only what this layer and
// the ones below it define: the running program's parts above it (the world, the local
// character, the item templates, the render view, the camera, the main window) each
// have one home in the library that defines them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/Maths.h"
#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "platform/Types.h"

class _YSOUNDDEVICE;
class FXApp;

struct CYGameContext {
    float drawTime = 0;
    float prevDrawTime = 0;
    float gameTime = 0;
    float prevGameTime = 0;
    float frameInterval = 0;
    DWORD prevKeys = 0;
    DWORD keys = 0;
    DWORD keysPressed = 0;
    DWORD keysReleased = 0;
    LONG languageIndex = 0; // 0 Korean, 1 English, 2 Japanese
    _YSOUNDDEVICE* sound = nullptr;
    FXApp* app = nullptr;
    char texturePrefix[260] = {};
    void* hwnd = nullptr;

    // The creature framework's globals: apart from the axes and the debug level the
    // client never writes them, so they read as zero or null.
    LONG mapName = 0;
    Vec3 forward, up, right;
    float traceAllSolid = 0, traceStartSolid = 0;
    float traceFraction = 0;
    Vec3 traceEndPos, tracePlaneNormal;
    float tracePlaneDist = 0;
    void* traceHitEntity = nullptr;
    float traceInOpen = 0, traceInWater = 0;
    LONG traceHitGroup = 0;
    LONG debugLevel = 0; // 0 off, 1 on, 100 full
    LONG maxClients = 0;
    char* stringBase = nullptr;
    // The creature records' names: append-only, offset 0 is "", each text kept once.
    std::string entityStrings = std::string(1, '\0');

    std::vector<std::pair<CString, LONG>> roomStaff;
    COleDateTime now;
    COleDateTimeSpan span;
};

// Created on the first call (language from resource string 14, `now` set, the C
// library generator seeded); the same record afterwards. Never null.
CYGameContext* GetGameContext();
// The game's clock starts at this time of day (today) in place of the local time and
// runs on from the call: a run whose frames are compared sees one light. A negative
// hour: the local time again.
void SetGameStartTime(int hour, int minute);
// The game's date and time: the local time, or the set start's time run on since.
COleDateTime GameDateTimeNow();
// The scene shut-down: empties the staff list and deletes the record; the next
// GetGameContext makes a new one.
void DeleteGameContext();

// Seconds since the program started, for the game's clocks (drawTime, gameTime). The
// millisecond clock wraps after 49 days and a float of seconds since boot loses its
// milliseconds after a few days, so time counts from the program's start in 64 bits.
float GameSeconds();
// Counts from 0 again from the next call: for a millisecond clock put in place of the
// one counted so far (a test's own clock), whose difference to the last reading means
// nothing and would throw the count (and the precision of its seconds) far off.
void RestartGameSeconds();

// The offset of the text in the context's entity string pool, appending it the first
// time; 0 for null or "".
LONG InternEntityString(const char* text);
// The text at a pool offset; "" for an offset outside the pool.
const char* EntityString(LONG offset);

// True when the name equals a room staff name, ignoring case.
bool IsNameListed(const CString& name);
