// Interface icons: every small picture of the dialogs is a toolkit icon on a renderer
// texture made from an image under "Interface\". An optional size table,
// "Interface\icon.yb", gives the sizes of the icons in the order the client makes
// them. Icons are made on the main thread and, during start-up, on the loader thread:
// each is made under TextureLoadLock (see RenderView.h).
#pragma once

#include <string>

#include "platform/Types.h"

class FXIcon;

inline constexpr int kIconCapacity = 10000;

// Reads the size table once; nothing when an icon was made already or the file is
// missing. A count above 10000 keeps the first 10000 entries (a warning).
void LoadIconTable();
// A new icon for Interface\name + (".gif" or ".jpg") on the texture of that name
// (loaded on first use), sized by the table's entry for its place in the load order;
// past the table's entries (or without a table) by the renderer. Icons past the
// 10000th are still made but not listed.
FXIcon* LoadInterfaceIcon(const char* name, bool gif);
// The icon for an installation name ("Interface\pic.gif"; a ".gif" ending, any case,
// makes a GIF icon, anything else a JPEG one): the portal list's images.
FXIcon* LoadPortalIcon(const std::string& file);
// Icons made divided by the table's entry count; 0 without a table.
float GetIconLoadProgress();
void ReleaseInterfaceIcon(int index);
// Destroys every listed icon; returns the number made (which is not reset).
int ReleaseInterfaceIcons();
// Cuts name at its first '.' (in place) and compares the rest with extension,
// ignoring case; false when name has no '.'.
bool HasExtension(char* name, const char* extension);

// The icon made n-th (null when none), the number made, and the size table's entry
// (0, 0 outside the table).
FXIcon* InterfaceIconAt(int index);
LONG InterfaceIconCount();
void IconTableSize(int index, SHORT& width, SHORT& height);
// Forgets every icon and the table (for a fresh scene in tests).
void ResetInterfaceIcons();
// Goes up whenever an icon handed out before is destroyed: a cache of icons that sees
// it change must make its icons again.
unsigned InterfaceIconGeneration();
