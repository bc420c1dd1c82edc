// The one recording character scene of the tests: installed while it lives, the
// ground, water and world the test sets, and a record of what the characters drew
// and asked of the main window.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "objects/Character.h"
#include "objects/CharacterScene.h"

// Answers the characters' questions from public fields that the test sets, and writes what they
// ask for into other public fields that the test reads afterwards. The constructor registers the
// object and the destructor registers null, so only one should live at a time: destroying a second
// would leave none registered.
class RecordingCharacterScene : public ICharacterScene {
public:
    RecordingCharacterScene() { SetCharacterScene(this); }
    ~RecordingCharacterScene() override { SetCharacterScene(nullptr); }
    // A copy would not register itself, yet its destructor would still unregister the scene.
    RecordingCharacterScene(const RecordingCharacterScene&) = delete;
    RecordingCharacterScene& operator=(const RecordingCharacterScene&) = delete;

    // Only x counts, and the edge is water: with waterFromX at 10, 9.9 is dry and 10 is wet. The
    // default lies so far out that ordinary positions are dry.
    bool IsWater(float x, float) const override { return x >= waterFromX; }
    float GroundHeight(float, float) const override { return ground; }
    LONG WorldNumber() const override { return world; }
    CYBaseObject* WorldObject() const override { return worldObject; }
    void HideTravelMap() override { ++travelMapHidden; }
    bool IsSelected(const CYCharacter& c) const override { return &c == selected; }
    // Keeps the label name, not the address, so the record can be read after the character is
    // gone.
    void ForgetCharacter(const CYCharacter& c) override { forgotten.push_back(c.LabelName()); }
    void DrawStatusIcon(int icon, int x, int y) override
    {
        drawn.push_back("icon " + std::to_string(icon) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void DrawLabel(const char* text, int, int, DWORD colour, DWORD outline, int style) override
    {
        // Each call overwrites the last, so only the latest label can be checked.
        label = text;
        labelColour = colour;
        labelOutline = outline;
        labelStyle = style;
    }

    void DrawDebugText(int x, int y, const char* text, DWORD colour) override
    {
        char head[24];
        std::snprintf(head, sizeof head, "%d,%d %08X ", x, y, static_cast<unsigned>(colour));
        // The text is joined outside the fixed buffer, so its length is not limited by it.
        debug.push_back(head + std::string(text));
    }

    float waterFromX = 1e9f;
    float ground = 0;
    LONG world = 0;
    CYBaseObject* worldObject = nullptr;
    int travelMapHidden = 0;
    const CYCharacter* selected = nullptr;
    std::vector<std::string> forgotten;
    std::vector<std::string> drawn;
    std::vector<std::string> debug;
    std::string label;
    DWORD labelColour = 0, labelOutline = 0;
    int labelStyle = 0;
};
