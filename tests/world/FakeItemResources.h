// Records what the item builders ask of textures, materials, models, icons and
// sounds, and answers with running slot numbers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "scene/ItemFiles.h"

#include <tarvofox/FXIcon.h>

class FakeItemResources : public IItemResources {
public:
    // The prefix and lock depth are kept as they stood at the moment of the call, so a test can
    // tell afterwards whether a load ran between lock and unlock.
    struct Call {
        std::string what, name, prefix;
        int arg = 0;
        int lockDepth = 0;
    };

    LONG FindOrAddTexture(const char* name) override
    {
        Record("texture", name, 0);
        return nextTexture++;
    }
    LONG LoadZMaterial(const char* name, int gif) override
    {
        Record("material", name, gif);
        // Materials draw on the same counter as textures: a texture followed by a material gets
        // 100 and then 101.
        return nextTexture++;
    }
    LONG LoadZModelByPath(const char* file, const char* folder) override
    {
        // Folder and file are joined as they come, with no separator added, and neither may be
        // null.
        Record("model", (std::string(folder) + file).c_str(), 0);
        return nextModel++;
    }
    FXIcon* LoadInterfaceIcon(const char* name, bool gif) override
    {
        // Recorded before the icon is made, so calls already holds this entry: an icon asked for
        // first gets slot 0x1001.
        Record(gif ? "gif" : "jpeg", name, 0);
        // Real icons (items read their texture slots when they build pictures), each
        // with a slot of its own.
        icons.push_back(std::make_unique<FXIcon>(nullptr, static_cast<FXint>(0x1000 + calls.size())));
        return icons.back().get();
    }
    LONG SoundIndexByName(const char* name) override
    {
        Record("sound", name, 0);
        // One name is known, and every other answers -1, which lets a test cover both outcomes.
        return std::string(name) == "bird" ? 7 : -1;
    }
    void LockTexturePrefix() override
    {
        ++lockDepth;
        ++locks;
    }
    void UnlockTexturePrefix() override { --lockDepth; }

    std::vector<std::string> Names(const std::string& what) const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c.prefix + c.name);
        return out;
    }

    std::vector<Call> calls;
    std::vector<std::unique_ptr<FXIcon>> icons;
    LONG nextTexture = 100;
    LONG nextModel = 500;
    int lockDepth = 0;
    int locks = 0;

private:
    void Record(const char* what, const char* name, int arg)
    {
        // A null name is stored as an empty string.
        calls.push_back({what, name ? name : "", GetGameContext()->texturePrefix, arg, lockDepth});
    }
};
