// Keyboard accelerators: a key (with its modifiers) sends a message to a target.
#pragma once

#include <vector>

#include "tarvofox/FXObject.h"

class FXAccelTable : public FXObject {
    TFX_DECLARE(FXAccelTable)
public:
    FXAccelTable() = default;
    ~FXAccelTable() override = default;

    // hotkey: MKHOTKEY(modifiers, key symbol); letters match either case (Caps Lock),
    // Shift only when the hot key names it.
    void addAccel(FXHotKey hotkey, FXObject* target, FXSelector seldn, FXSelector selup = 0);
    void removeAccel(FXHotKey hotkey);
    bool hasAccel(FXHotKey hotkey) const;
    FXObject* targetOfAccel(FXHotKey hotkey) const;
    // Forgets every entry aimed at target (its owner is going away).
    void removeTarget(FXObject* target);

    long onKeyPress(FXObject*, FXSelector, void*);
    long onKeyRelease(FXObject*, FXSelector, void*);

private:
    struct Entry {
        FXHotKey key = 0;
        FXObject* target = nullptr;
        FXSelector messagedn = 0;
        FXSelector messageup = 0;
    };
    static FXHotKey normalise(FXHotKey k);
    const Entry* find(const FXEvent* ev) const;
    std::vector<Entry> m_entries;
};
