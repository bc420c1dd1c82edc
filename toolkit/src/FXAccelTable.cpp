/*
 * Maps key combinations to messages for target objects. Hot keys are reduced to one normal form
 * both when stored and when looked up, so an entry and a key event compare as plain integers. Key
 * events arrive through the message map, and the matching entry's down or up message goes to its
 * target.
 */
#include "tarvofox/FXAccelTable.h"

#include <algorithm>

#include "platform/ByteText.h"

static const FXMapEntry FXAccelTableMap[] = {
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXAccelTable::onKeyPress),
    TFX_MAPFUNC(SEL_KEYRELEASE, 0, FXAccelTable::onKeyRelease),
};
TFX_IMPLEMENT(FXAccelTable, FXObject, FXAccelTableMap, TFX_COUNT(FXAccelTableMap))

namespace {
// Drops the other state bits, such as held mouse buttons, which would otherwise spoil the match.
constexpr FXuint kModMask = SHIFTMASK | CONTROLMASK | ALTMASK | METAMASK;

// Folds keys that should act alike: 'A' (65) becomes 'a' (97). Shift stays in the modifiers, so
// Ctrl+A and Ctrl+Shift+A remain distinct.
FXuint NormaliseKey(FXuint sym)
{
    if (sym == KEY::KP_Enter) return KEY::Return;
    // Letters by their lower-case key: a shifted letter is the same accelerator.
    if (sym < 0x80) return static_cast<FXuint>(platform::AsciiLower(static_cast<char>(sym)));
    return sym;
}
} // namespace

FXHotKey FXAccelTable::normalise(FXHotKey k)
{
    FXuint mods = (k >> 16) & kModMask;
    FXuint sym = k & 0xFFFF;
    return MKHOTKEY(mods, NormaliseKey(sym));
}

void FXAccelTable::addAccel(FXHotKey hotkey, FXObject* target, FXSelector seldn, FXSelector selup)
{
    const FXHotKey k = normalise(hotkey);
    // Removing first keeps one entry per key, so the latest registration wins.
    removeAccel(k);
    m_entries.push_back(Entry{k, target, seldn, selup});
}

void FXAccelTable::removeAccel(FXHotKey hotkey)
{
    const FXHotKey k = normalise(hotkey);
    std::erase_if(m_entries, [k](const Entry& e) { return e.key == k; });
}

bool FXAccelTable::hasAccel(FXHotKey hotkey) const
{
    const FXHotKey k = normalise(hotkey);
    return std::any_of(m_entries.begin(), m_entries.end(), [k](const Entry& e) { return e.key == k; });
}

FXObject* FXAccelTable::targetOfAccel(FXHotKey hotkey) const
{
    const FXHotKey k = normalise(hotkey);
    for (const Entry& e : m_entries)
        if (e.key == k) return e.target;
    return nullptr;
}

void FXAccelTable::removeTarget(FXObject* target)
{
    std::erase_if(m_entries, [target](const Entry& e) { return e.target == target; });
}

const FXAccelTable::Entry* FXAccelTable::find(const FXEvent* ev) const
{
    // Code 0 marks an event without a key, such as plain text input.
    if (!ev || ev->code == 0) return nullptr;
    FXuint mods = ev->state & kModMask;
    FXuint sym = ev->code & 0xFFFF;
    const FXHotKey k = MKHOTKEY(mods, NormaliseKey(sym));
    for (const Entry& e : m_entries)
        if (e.key == k) return &e;
    return nullptr;
}

long FXAccelTable::onKeyPress(FXObject* sender, FXSelector, void* ptr)
{
    const Entry* e = find(static_cast<const FXEvent*>(ptr));
    if (!e) return 0;
    // The entry is not touched after this call, so the handler may change the table. The key
    // counts as used even without a target or message.
    if (e->target && e->messagedn) e->target->tryHandle(sender, e->messagedn, ptr);
    return 1;
}

long FXAccelTable::onKeyRelease(FXObject* sender, FXSelector, void* ptr)
{
    const Entry* e = find(static_cast<const FXEvent*>(ptr));
    if (!e) return 0;
    if (e->target && e->messageup) e->target->tryHandle(sender, e->messageup, ptr);
    return 1;
}
