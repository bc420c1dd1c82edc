/*
 * Watches the avatars and writes a line when something about them changes. Each TellAvatars call
 * compares the user's own character and the other players with what g_ownWalk and g_othersTold
 * kept from earlier calls, so a stop shows only across repeated calls. TellSelection remembers its
 * last value separately and looks the selection up in the same player map.
 */
#include "AvatarTrace.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "app/Maths.h"
#include "objects/ChatBalloon.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "platform/Trace.h"
#include "scene/GamePass.h"

namespace {

constexpr DWORD kToTargetFlags = kCharWalkToTarget | kCharRunToTarget;

struct OwnWalk {
    bool walking = false; // walked to a target since the last report
    bool placed = false;
    Vec3 last;
    LONG action = -1; // the action last told
};

// What was last told of another player's avatar: its resting place (empty while it
// moves) and its balloon.
struct OtherTold {
    std::string name;
    std::string rest;
    std::string balloon;
    float balloonMade = -1;
};

OwnWalk g_ownWalk;
std::map<DWORD, OtherTold> g_othersTold;

bool SameRestPlace(const Vec3& a, const Vec3& b) { return Vec3Distance(a, b) < 0.01f; }

// Rounds to whole units, so 120.4 80.2 0 reads "120 80 0".
std::string RestPlaceText(const Vec3& p)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f %.0f %.0f", p.x, p.y, p.z);
    return text;
}

void TellOwnAvatar()
{
    const CYLocalCharacter* c = g_localCharacter;
    if (!c) {
        // Forgetting the old state means the next character's action is told afresh and its first
        // position cannot pass for a stop.
        g_ownWalk = OwnWalk{};
        return;
    }
    if (c->currentAction != g_ownWalk.action) {
        g_ownWalk.action = c->currentAction;
        platform::Trace("qvld: the avatar's action is %d\n", static_cast<int>(c->currentAction));
    }
    if (c->flags & kToTargetFlags) g_ownWalk.walking = true;
    // Standing still needs a position from an earlier call, within 0.01 of this one, as well as no
    // speed, slide or target flag.
    const bool still = g_ownWalk.placed && SameRestPlace(g_ownWalk.last, c->position) && c->speed == 0 &&
                       Vec3Length(c->slideVelocity) < 0.01f && !(c->flags & kToTargetFlags);
    g_ownWalk.last = c->position;
    g_ownWalk.placed = true;
    if (!g_ownWalk.walking || !still) return;
    // One report per walk: an avatar that stays put is silent until a target flag is seen again.
    g_ownWalk.walking = false;
    platform::Trace("qvld: the avatar stands at %s\n", RestPlaceText(c->position).c_str());
}

// At rest: on the place last announced, neither sliding nor announced as moving, and
// turned to where it faces.
bool AtRest(const CYRemoteCharacter& c)
{
    return SameRestPlace(c.position, c.idealPosition) && Vec3Length(c.slideVelocity) < 0.01f &&
           Vec3Length(c.reportedVelocity) < 0.01f && c.azimuth == c.idealAzimuth;
}

void TellOther(const CYRemoteCharacter& c, OtherTold& told)
{
    const char* name = c.labelText;
    if (!*name) return;
    told.name = name;
    const std::string rest = AtRest(c) ? RestPlaceText(c.position) : std::string();
    if (rest != told.rest && !rest.empty()) platform::Trace("qvld: %s's avatar stands at %s\n", name, rest.c_str());
    // Stored even when empty: an avatar that moves off and returns to the same spot is told again,
    // while one that stays there is told once.
    told.rest = rest;

    const CYChatBalloonItemObject* balloon = ChatBalloonOf(&c);
    if (!balloon) {
        told.balloon.clear();
        told.balloonMade = -1;
        return;
    }
    std::string text;
    for (int i = 0; i < balloon->lineCount && i < CYChatBalloonItemObject::kMaxLines; ++i)
        text += (i ? " " : "") + balloon->lines[i];
    // The creation time is compared too, so the same words in a new balloon count as a new line.
    if (text == told.balloon && balloon->created == told.balloonMade) return;
    told.balloon = text;
    told.balloonMade = balloon->created;
    platform::Trace("qvld: %s's %s says \"%s\"\n", name, balloon->sourceText.empty() ? "balloon" : "sign",
                    text.c_str());
}

} // namespace

void TellAvatars()
{
    TellOwnAvatar();
    // Entries of players no longer in the map go first; erase hands back the next valid iterator.
    for (auto it = g_othersTold.begin(); it != g_othersTold.end();) {
        if (g_playerCharacters.count(it->first)) {
            ++it;
            continue;
        }
        if (!it->second.name.empty()) std::fprintf(stderr, "qvld: %s's avatar has left\n", it->second.name.c_str());
        it = g_othersTold.erase(it);
    }
    for (const auto& [owner, c] : g_playerCharacters)
        if (c) TellOther(*c, g_othersTold[owner]);
}

void TellSelection(const void* selected)
{
    static const void* told = nullptr;
    if (selected == told) return;
    // Kept for non-player selections too, so choosing a player, then something else, then that
    // player again tells twice.
    told = selected;
    for (const auto& [owner, c] : g_playerCharacters)
        if (c == selected && *c->labelText) std::fprintf(stderr, "qvld: %s's avatar is selected\n", c->labelText);
}
