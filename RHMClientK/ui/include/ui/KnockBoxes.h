// The two small boxes of knocking at a private room's door: the visitor's, which
// waits with a Cancel button that stops the knock, and the owner's, whose button lets
// the visitor in. The main window asks with message boxes instead; these boxes are
// for callers that want a box of their own. Both go through the game's knock calls
// (MainWindowGame()).
#pragma once

#include <string>

#include "tarvofox/FXTopWindow.h"

class FXButton;

class FXBellBox : public FXDialogBox {
    TFX_DECLARE(FXBellBox)
public:
    enum { ID_CANCEL_KNOCK = 53 };
    explicit FXBellBox(FXApp* app);

    // Keeps the room owner's name and runs the box modally (the toolkit's modal run
    // returns at once; the result is the modal code when the box ends).
    void Run(const std::string& owner);
    const std::string& GetName() const { return m_name; }
    FXButton* GetButton() const { return m_button; }
    // The game window comes back before the box goes.
    void hide() override;

    long onCmdCancel(FXObject*, FXSelector, void*);

protected:
    FXBellBox() = default;

private:
    std::string m_name;
    FXButton* m_button = nullptr;
};

class FXBellCallBox : public FXDialogBox {
    TFX_DECLARE(FXBellCallBox)
public:
    enum { ID_ACCEPT_KNOCK = 53, ID_REFUSE_KNOCK = 54 };
    explicit FXBellCallBox(FXApp* app);

    // Keeps the knocker's name and runs the box modally.
    void Run(const std::string& knocker);
    const std::string& GetName() const { return m_name; }
    FXButton* GetButton() const { return m_button; }

    long onCmdAccept(FXObject*, FXSelector, void*);
    long onCmdRefuse(FXObject*, FXSelector, void*);

protected:
    FXBellCallBox() = default;

private:
    std::string m_name;
    FXButton* m_button = nullptr;
};
