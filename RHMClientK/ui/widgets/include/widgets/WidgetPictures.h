// Where the widgets and dialogs of the main window get their skin pictures: interface
// icons by name. Tests put a loader of their own in place (pictures of known sizes on
// the recording drawing table) and take it away again with nullptr.
#pragma once

class FXIcon;

using WidgetPictureLoader = FXIcon* (*)(const char* name, bool gif);

// The picture "Interface\<name>" (.gif when gif, else .jpg); null when it cannot be made.
FXIcon* LoadWidgetPicture(const char* name, bool gif = true);
void SetWidgetPictureLoader(WidgetPictureLoader loader);
// Goes up whenever pictures handed out before may have gone (another loader, the
// renderer's pictures released, interface icons destroyed): a cache of pictures that
// sees it change must load them again.
unsigned WidgetPictureGeneration();

// Loads the pictures through the software renderer by their installation names, in
// texture slots 14000 to 14999 of their own (for a program without the world's render
// view); the release frees the slots and the icons.
void UseRendererInterfacePictures();
void ReleaseRendererInterfacePictures();
