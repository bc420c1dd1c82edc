// Recording fakes of the drawing table (what the toolkit draws) and of the renderer's
// 2D functions (what the bridge makes of it). Calls are kept as text, in order.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXDrawTable.h"
#include "tarvofox/ToolkitBridge.h"

namespace rec {

std::vector<std::string>& Log();
void Clear();
// Installs the recording drawing table (the toolkit level) and recording extra
// functions, which keep the view-keyboard flag the toolkit last gave (ViewKeyboard).
void InstallRecordingTable();
drawingfuncs_s RecordingTable();
FXbool ViewKeyboard();
// The recording renderer for the bridge; the bridge's table is then installed.
ToolkitRenderer2D RecordingRenderer();
void InstallRecordingBridge();
// The recording interface sound, which every test linking the toolkit starts with
// (FreshSeamsToolkit.cpp).
void RecordUiSound(FXint id, FXint a, FXint b);
// Texture sizes the fakes report.
void SetTextureSize(int texture, int w, int h);
// Only the calls whose text starts with one of the prefixes.
std::vector<std::string> Only(const std::vector<std::string>& prefixes);

} // namespace rec
