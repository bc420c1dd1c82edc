// The in-game editor of the world and its items: a test box for the portal list, the
// item editor (place, turn and scale the selected object; edit its class's fields from
// the class grammar), the world editor (change the world, the lighting value, lists of
// item clones) and the tree editor. Nothing in the game opens them; each opener builds
// its box once and keeps it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "tarvofox/FXTopWindow.h"

class CYBaseObject;
class CYItemObject;
class FXComboBox;
class FXList;
class FXSlider;
class FXTabBook;
class FXTextField;
class FXYItemList;
struct WorldList;

// What the editor asks of the game.
class IWorldEditHost {
public:
    virtual ~IWorldEditHost() = default;
    // The main window's selected object; null when none is selected.
    virtual CYBaseObject* SelectedObject() = 0;
    // Marks the world's static layer for drawing again on the next frame.
    virtual void InvalidateBackground() = 0;
    // The world list the Room tab offers.
    virtual const WorldList& Worlds() = 0;
    // Changes the world to the world with that number.
    virtual void ChangeWorld(LONG worldNumber) = 0;
    // Sets the program-wide lighting value and draws the world again.
    virtual void SetLighting(int value) = 0;
};

inline constexpr const char* kWorldEditTitle = "World Edit";
inline constexpr const char* kWorldEditBoxTitle = "World Edit Box";

class FXVerticalFrame;
// The body of a box: the box's client area below the title line it draws.
FXVerticalFrame* WorldEditBody(FXDialogBox* box);

// OK and Cancel hide the box; built with its notify flag, they then end the front
// window's wait (OK as done, Cancel as quit).
class FXPortalListTest : public FXDialogBox {
    TFX_DECLARE(FXPortalListTest)
public:
    enum { ID_OK = 53, ID_DISMISS = 54 };
    static constexpr FXint kWidth = 300, kHeight = 260;
    FXPortalListTest(FXApp* app, bool notify);
    long onCmdOk(FXObject*, FXSelector, void*);
    long onCmdDismiss(FXObject*, FXSelector, void*);

protected:
    FXPortalListTest() = default;

private:
    bool m_notify = false;
};

class FXItemEditBox : public FXDialogBox {
    TFX_DECLARE(FXItemEditBox)
public:
    enum {
        ID_OK = 53,
        ID_DISMISS = 54,
        ID_POSITION = 55,
        ID_X = 56,
        ID_Y = 57,
        ID_Z = 58,
        ID_AZIMUTH = 59,
        ID_VALUE = 60,
        ID_CHOICE = 61,
        ID_SCALE = 62,
        ID_FIELDS = 63,
    };
    static constexpr FXint kWidth = 300, kHeight = 260;
    FXItemEditBox(FXApp* app, IWorldEditHost& host);
    ~FXItemEditBox() override;
    // Fills the box from the selected object, then shows it.
    void show() override;
    // Takes the object (null for none): its place, turn, scale and class fields; what
    // Cancel puts back is what it holds now.
    void Fill(CYBaseObject* object);
    CYBaseObject* Edited() const { return m_object; }
    // Chooses the field the value field or the choices box edits; false outside them.
    bool SelectField(FXint n);
    FXint SelectedField() const { return m_field; }
    // A field's value as the box holds it.
    std::string FieldValue(FXint n) const;
    FXTextField* Field(FXuint id) const;
    FXComboBox* Choices() const { return m_choices; }
    FXList* FieldList() const { return m_fields; }

    long onCmdOk(FXObject*, FXSelector, void*);
    long onCmdDismiss(FXObject*, FXSelector, void*);
    long onChangedPlace(FXObject*, FXSelector, void*);
    long onChangedValue(FXObject*, FXSelector, void*);
    long onCmdChoice(FXObject*, FXSelector, void*);
    long onCmdFieldRow(FXObject*, FXSelector, void*);

protected:
    FXItemEditBox() = default;

private:
    struct Place {
        float x = 0, y = 0, z = 0, azimuth = 0;
        float scale[3] = {1, 1, 1};
    };
    Place Current() const;
    void Apply(const Place& p);
    void ShowPlace(const Place& p, FXuint except);
    void ShowFieldRow(FXint n);
    std::string* ValueOf(FXint n) const;

    IWorldEditHost* m_host = nullptr;
    CYBaseObject* m_object = nullptr;
    Place m_before;
    int m_class = -1;
    FXint m_field = -1;
    FXTextField* m_position = nullptr;
    FXTextField* m_x = nullptr;
    FXTextField* m_y = nullptr;
    FXTextField* m_z = nullptr;
    FXTextField* m_azimuth = nullptr;
    FXTextField* m_scale = nullptr;
    FXTextField* m_value = nullptr;
    FXComboBox* m_choices = nullptr;
    FXList* m_fields = nullptr;
};

class FXWorldEditBox : public FXDialogBox {
    TFX_DECLARE(FXWorldEditBox)
public:
    enum {
        ID_REFRESH_FIRST = 61, // 61 dress, 62 furniture, 63 food, 64 other items; 65..67 empty only
        ID_REFRESH_LAST = 67,
        ID_WORLD_FIRST = 68, // one button per world list entry
        ID_LM = 1069,
        ID_LP = 1070,
    };
    static constexpr FXint kWidth = 200, kHeight = 480;
    static constexpr int kItemTabs = ID_REFRESH_LAST - ID_REFRESH_FIRST + 1;
    FXWorldEditBox(FXApp* app, IWorldEditHost& host);
    ~FXWorldEditBox() override;

    FXTabBook* Tabs() const { return m_tabs; }
    FXSlider* Slider(FXuint id) const { return id == ID_LM ? m_lm : id == ID_LP ? m_lp : nullptr; }
    // The item list of item tab n (0 to 6).
    FXYItemList* ItemList(int n) const;
    int WorldButtons() const { return m_worldButtons; }

    long onCmdWorld(FXObject*, FXSelector, void*);
    long onCmdLm(FXObject*, FXSelector, void*);
    long onCmdLp(FXObject*, FXSelector, void*);
    long onCmdRefresh(FXObject*, FXSelector, void*);

protected:
    FXWorldEditBox() = default;

private:
    void Refill(int tab);

    IWorldEditHost* m_host = nullptr;
    FXTabBook* m_tabs = nullptr;
    FXSlider* m_lm = nullptr;
    FXSlider* m_lp = nullptr;
    int m_worldButtons = 0;
    std::vector<LONG> m_worldNumbers;
    FXYItemList* m_lists[kItemTabs] = {};
    // The clones each list shows; they go when the list is emptied.
    std::vector<std::unique_ptr<CYItemObject>> m_clones[kItemTabs];
};

class FXTreeEditBox : public FXDialogBox {
    TFX_DECLARE(FXTreeEditBox)
public:
    enum { ID_OK = 53 };
    static constexpr FXint kWidth = 300, kHeight = 260;
    explicit FXTreeEditBox(FXApp* app);
    long onCmdOk(FXObject*, FXSelector, void*);

protected:
    FXTreeEditBox() = default;
};

// The openers: each builds its box once (the item and tree editors read the class
// grammar first), keeps it and shows it.
FXItemEditBox* OpenItemEditBox(FXApp* app, IWorldEditHost& host);
FXWorldEditBox* OpenWorldEditBox(FXApp* app, IWorldEditHost& host);
FXTreeEditBox* OpenTreeEditBox(FXApp* app);
// Deletes the boxes the openers built (at exit, or when their application goes).
void CloseWorldEditBoxes();
