// The portal list "interface\portal_list.yb": one entry per clickable place of the
// travel map, stored as a token text file with every byte complemented.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

class FXIcon;

struct PortalInfo {
    PortalInfo() = default;
    PortalInfo(LONG x, LONG y, LONG width, LONG height, FXIcon* normal, FXIcon* pressed, FXIcon* disabled,
               const std::string& key, const std::string& title, const std::string& description,
               const std::string& placeCode);
    virtual ~PortalInfo() = default;

    LONG x = 0;
    LONG y = 0;
    LONG width = 0;  // 0: the normal image's width
    LONG height = 0; // 0: the normal image's height
    FXIcon* normalIcon = nullptr;
    FXIcon* pressedIcon = nullptr;
    FXIcon* disabledIcon = nullptr;
    // Texts are absent (empty) when their token was empty.
    std::string key;
    std::string title;
    std::string description;
    std::string placeCode;
    float position[3] = {0, 0, 0};
    float angle = 0;
    bool buttonDisabled = false;
    bool hidden = false;
    FXIcon* crowdedIcon = nullptr;
    bool moveDisabled = false;
    LONG buildingType = 0;
    std::string displayName;
};

using PortalList = std::vector<std::unique_ptr<PortalInfo>>;

// Loads an interface icon by its installation name ("Interface\pic.gif"); the icon
// cache owns it (the dialogs pass the cache's LoadPortalIcon, world/InterfaceIcons.h).
// With images off, records carry no icons.
using PortalIconLoader = std::function<FXIcon*(const std::string& name)>;

// Reads the list file into list (emptied first) in file order. A missing file leaves
// the list as it was. An unknown option key ends the load after the last complete
// entry. Returns whether the file was found. With images on, each image comes from
// loadIcon; the start-up reads the list without images and so needs no icons.
bool LoadPortalList(const char* path, PortalList& list, bool loadImages, const PortalIconLoader& loadIcon = {});

// Field n of a portal key (fields are separated by '_'; "" past the last one). Field 0
// names the page the button sits on (w0, z2, t5), field 1 what it leads to.
std::string PortalKeyField(const std::string& key, int n);
// The first record whose key equals key, ignoring case; null when none.
const PortalInfo* FindPortalByKey(const PortalList& list, const std::string& key);

// The installation name an image name of the list stands for: cut at the first '.',
// "Interface\<name>.gif" for a "gif" extension (any case), else "Interface\<name>.jpg".
std::string PortalImageFile(const std::string& imageName);
