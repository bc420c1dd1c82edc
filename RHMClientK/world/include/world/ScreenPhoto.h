// Photos of the screen, taken on the player's call.
#pragma once

#include <filesystem>

// Saves the primary buffer as the first free "VuvirAvave<n>.jpg" in the documents
// folder's "Photo" (n counting up for the process; a name is free when no file of
// it exists). Returns the path written.
std::filesystem::path CaptureScreenPhoto();
// The folder photos go to.
std::filesystem::path PhotoFolder();
