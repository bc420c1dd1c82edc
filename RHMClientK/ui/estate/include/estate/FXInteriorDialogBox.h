// The interior dialog: a wall set's variant, or a texture for each part of a piece of
// furniture, tried on the object at once; closing it asks for the changes' price in
// the confirmation dialog, and the purchase is one server call. A cancel or a refusal
// puts the object back as it was.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "estate/EstateServices.h"
#include "tarvofox/FXTopWindow.h"

class FXButtonEx;
class FXComboBox;
class FXIcon;
class FXLabel;
class FXTabBook;
class FXTableList;
class FXText;
class FXYItemList;

// What the dialog reads of the edited object and does to it.
class IInteriorObject {
public:
    virtual ~IInteriorObject() = default;
    // Two objects are the same when their identities are.
    virtual const void* Identity() const = 0;
    virtual std::string Name() const = 0;
    // The id the purchase names: the object's, or a wall set's current element's.
    virtual LONG PurchaseId() const = 0;
    virtual LONG ObjectId() const = 0;
    virtual int PartCount() const = 0;
    virtual std::string PartName(int part) const = 0;
    virtual int TextureCount(int part) const = 0;
    virtual LONG TextureImage(int part, int texture) const = 0;
    virtual int TexturePrice(int part, int texture) const = 0;
    virtual int TextureInUse(int part) const = 0;
    // Shows the texture on the part (a wall set: on every sibling).
    virtual void ApplyTexture(int part, int texture) = 0;
    virtual bool IsWallSet() const = 0;
    virtual int VariantCount() const = 0;
    virtual std::string VariantName(int variant) const = 0;
    virtual FXIcon* VariantIcon(int variant) const = 0;
    virtual int VariantPrice(int variant) const = 0;
    virtual int VariantInUse() const = 0;
    virtual void PreviewVariant(int variant) = 0;
    // The object's settings on all its siblings.
    virtual void ApplyToSiblings() = 0;
};

class FXInteriorDialogBox;

class FXInteriorConfirmDialogBox : public FXDialogBox {
    TFX_DECLARE(FXInteriorConfirmDialogBox)
public:
    enum { ID_YES = 53, ID_NO = 54 };
    FXInteriorConfirmDialogBox(FXApp* app, FXInteriorDialogBox& owner);
    ~FXInteriorConfirmDialogBox() override;

    FXTableList* changeList() const { return m_changes; }
    FXText* nameText() const { return m_name; }
    FXLabel* totalLabel() const { return m_total; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdYes(FXObject*, FXSelector, void*);
    long onCmdNo(FXObject*, FXSelector, void*);

protected:
    FXInteriorConfirmDialogBox() = default;

private:
    FXInteriorDialogBox* m_owner = nullptr;
    FXTableList* m_changes = nullptr;
    FXText* m_name = nullptr;
    FXLabel* m_total = nullptr;
};

class FXInteriorDialogBox : public FXDialogBox {
    TFX_DECLARE(FXInteriorDialogBox)
public:
    enum { ID_PART = 53, ID_TEXTURES = 54, ID_VARIANTS = 55, ID_TABS = 56, ID_CLOSE_BOX = 57 };
    static constexpr int kIconPool = 25;
    // Rooms of this world class keep their changes without asking.
    static constexpr LONG kFreeWorldClass = 4;

    struct Links {
        std::function<LONG()> worldNumber;
        std::function<void()> invalidateBackground;
    };
    FXInteriorDialogBox(FXApp* app, Links links);
    ~FXInteriorDialogBox() override;

    // Opens the dialog's content for the object (the dialog keeps it); reset records
    // its settings as the ones to go back to. Ignored while the confirmation is shown.
    void SetRoom(std::unique_ptr<IInteriorObject> object, int reset);

    IInteriorObject* object() const { return m_object.get(); }
    FXInteriorConfirmDialogBox* confirmation() const { return m_confirm; }
    FXComboBox* partSelector() const { return m_parts; }
    FXYItemList* textureList() const { return m_textures; }
    FXYItemList* variantList() const { return m_variants; }
    FXTabBook* tabs() const { return m_tabs; }
    const std::vector<int>& chosenTextures() const { return m_chosen; }
    int chosenVariant() const { return m_chosenVariant; }

    // The confirmation's rows (name, price) and total, from the choices.
    struct Change {
        std::string name;
        int price = 0;
    };
    std::vector<Change> Changes(int& total) const;
    // The purchase's entries.
    std::vector<InteriorChange> Order() const;
    // Back to the settings recorded at the reset.
    void Revert();
    // The confirmation's answers.
    void Bought();
    void Refused();
    void Cancelled();
    void PurchaseFailed();

    long onCmdPart(FXObject*, FXSelector, void*);
    long onTexturePicked(FXObject*, FXSelector, void*);
    long onVariantPicked(FXObject*, FXSelector, void*);
    long onCmdTab(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);

protected:
    FXInteriorDialogBox() = default;

private:
    void fill(bool newObject);
    void invalidate();
    void forget();

    Links m_links;
    std::unique_ptr<IInteriorObject> m_object;
    std::vector<int> m_initial;
    std::vector<int> m_chosen;
    int m_initialVariant = -1;
    int m_chosenVariant = -1;
    std::vector<std::unique_ptr<FXIcon>> m_pool;
    FXInteriorConfirmDialogBox* m_confirm = nullptr;
    FXComboBox* m_parts = nullptr;
    FXTabBook* m_tabs = nullptr;
    FXWindow* m_variantTab = nullptr;
    FXWindow* m_textureTab = nullptr;
    FXYItemList* m_variants = nullptr;
    FXYItemList* m_textures = nullptr;
};
