// What the item dialogs' benchmarks share: a toolkit application drawn by the software
// renderer on a fake clock, and ten item templates (each with a picture of its own
// when asked) filed in the game context and put back when the scene goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ToolkitFrame.h"
#include "app/GameContext.h"
#include "app/UiFormat.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "objects/ObjectKinds.h"
#include "platform/Clock.h"
#include "tarvofox/FXIcon.h"

class ItemBenchScene {
public:
    static constexpr int kTemplates = 10;

    explicit ItemBenchScene(bool pictures)
    {
        platform::SetClock(&clock);
        SetUiFormatTraceSink([](const char*) {});
        app = new FXApp("", "Default");
        app->setScreenSize(800, 600);
        for (int i = 0; i < kTemplates; ++i) {
            auto t = std::make_unique<CYItemObject>(("item" + std::to_string(i)).c_str());
            t->id = MakeItemId(CLASS_ITEM, i + 1);
            t->durability = 10;
            t->price = 100;
            if (pictures) {
                Texture(16000 + i, static_cast<unsigned char>(40 + 20 * i), static_cast<unsigned char>(200 - 15 * i));
                icons.push_back(std::make_unique<FXIcon>(app, 16000 + i, 32, 32));
                t->attach.icons = {icons.back().get(), nullptr};
            }
            table.push_back(t.get());
            templates.push_back(std::move(t));
        }
        m_savedTable = g_itemTemplates.templates;
        m_savedCount = g_itemTemplates.templateCount;
        g_itemTemplates.templates = table.data();
        g_itemTemplates.templateCount = static_cast<LONG>(table.size());
    }
    ~ItemBenchScene()
    {
        DeleteApp();
        g_itemTemplates.templates = m_savedTable;
        g_itemTemplates.templateCount = m_savedCount;
        fxSetFontService(nullptr);
        platform::SetClock(nullptr);
    }
    ItemBenchScene(const ItemBenchScene&) = delete;
    ItemBenchScene& operator=(const ItemBenchScene&) = delete;

    // The application and every dialog on it go (a scene whose dialogs use its own
    // members calls this first).
    void DeleteApp()
    {
        delete app;
        app = nullptr;
    }

    ToolkitFrameRenderer renderer;
    platform::FakeClock clock{1000};
    FXApp* app = nullptr;
    std::vector<std::unique_ptr<CYItemObject>> templates;
    std::vector<CYItemObject*> table;
    std::vector<std::unique_ptr<FXIcon>> icons;

private:
    // A 32 x 32 picture of one colour.
    static void Texture(int id, unsigned char r, unsigned char b)
    {
        std::vector<unsigned char> texels(32 * 32 * 3);
        for (std::size_t i = 0; i < texels.size(); i += 3) {
            texels[i] = r;
            texels[i + 1] = 120;
            texels[i + 2] = b;
        }
        flTexImage2D(GL_TEXTURE_2D, id, 3, 32, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    }

    CYItemObject** m_savedTable = nullptr;
    LONG m_savedCount = 0;
};
