/*
 * Turns the live state of the interface and the world into up to three trace texts, for the flower
 * box, the vases and the avatars. TellFlowers builds each text afresh on every call and hands it
 * to TellFlowerLine with the text remembered for that subject, so calling it after each flush
 * prints only changes. A builder with nothing to show returns an empty text, which is remembered
 * but not printed.
 */
#include "FlowerTrace.h"

#include <string>

#include "StorageTrace.h"
#include "app/GameContext.h"
#include "hobby/FlowerBox.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureObject.h"
#include "objects/OtherPlayers.h"
#include "platform/Trace.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXButtonExEnableDND.h"

namespace {

std::string g_box, g_vases, g_avatars;

// Prints the text when it differs from what this key printed last.
void TellFlowerLine(std::string& last, const std::string& text)
{
    // Emptiness is remembered too, so a box that is hidden and then shown again at the same place
    // is told again.
    if (text == last) return;
    last = text;
    if (!text.empty()) platform::Trace("qvld: %s\n", text.c_str());
}

bool FlowerDrawn(const FXWindow* w)
{
    // The loop ends before the topmost window, whose own shown state is not tested. One hidden
    // window on the way up is enough to hide w.
    for (const FXWindow* p = w; p && p->getParent(); p = p->getParent())
        if (!p->shown()) return false;
    return w && w->getWidth() > 0;
}

std::string FlowerPoint(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string FlowerBoxLine(const FXFlowerBox* box)
{
    if (!box || !FlowerDrawn(box)) return std::string();
    std::string counts, buttons;
    for (int slot = 0; slot < 4; ++slot) {
        counts += (slot ? " " : "") + std::to_string(box->GetFlower(slot));
        // A slot without a button still has its count, so fewer points than counts can be listed.
        // A button at 100 and 20 wide gives 110, its middle.
        if (const FXWindow* b = box->FlowerButton(slot))
            buttons += (buttons.empty() ? "" : " ") +
                       FlowerPoint(b->getRootX() + b->getWidth() / 2, b->getRootY() + b->getHeight() / 2);
    }
    return "the flower box holds " + counts + ", its flower buttons at " + buttons;
}

// Each vase in the picture, with the flowers it shows (a bunch counts its flowers).
std::string FlowerVaseLines()
{
    const CYWorld* world = LoadedWorld();
    if (!world) return std::string();
    std::string out;
    // A lambda cannot name itself, so it receives itself as self: the loop walks the siblings, the
    // recursion their children.
    const auto visit = [&](auto&& self, CYBaseObject* o) -> void {
        for (; o; o = o->nextSibling) {
            int x = -1, y = -1;
            const CYFlowerItemObject* held =
                o->IsKindOf(CLASS_VASE) ? static_cast<CYVaseItemObject*>(o)->HeldFlower() : nullptr;
            if (o->IsKindOf(CLASS_VASE) && PickablePoint(o, x, y, held)) {
                // Trace puts its prefix before the whole text once, so each later vase brings its
                // own. All vases share one text, so a change in one prints them all again.
                out += std::string(out.empty() ? "" : "\nqvld: ") + "the vase at " + FlowerPoint(x, y) + " shows " +
                       std::to_string(held ? held->flowerCount : 0) + " flowers";
            }
            self(self, o->firstChild);
        }
    };
    visit(visit, world->firstChild);
    return out;
}

// Where the server last placed it, and still: a walking avatar is not told every frame.
bool FlowerAtRest(const CYRemoteCharacter& c)
{
    const Vec3 d{c.position.x - c.idealPosition.x, c.position.y - c.idealPosition.y, c.position.z - c.idealPosition.z};
    const Vec3& v = c.reportedVelocity;
    // Squared lengths spare the square root: 1e-4 stands for 0.01. An avatar 0.005 away gives
    // 0.000025 and passes, one 0.02 away gives 0.0004 and does not.
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-4f && v.x * v.x + v.y * v.y + v.z * v.z < 1e-4f;
}

// Each other player's avatar at rest in the picture.
std::string FlowerAvatarLines()
{
    std::string out;
    for (const auto& [owner, c] : g_playerCharacters) {
        int x = -1, y = -1;
        if (c && *c->labelText && FlowerAtRest(*c) && PickablePoint(c, x, y))
            out +=
                std::string(out.empty() ? "" : "\nqvld: ") + c->labelText + "'s avatar shows at " + FlowerPoint(x, y);
    }
    return out;
}

} // namespace

void TellFlowers(FXTarvoMainWindow* window)
{
    if (!window) return;
    TellFlowerLine(g_box, FlowerBoxLine(window->GetFlowerBox()));
    TellFlowerLine(g_vases, FlowerVaseLines());
    TellFlowerLine(g_avatars, FlowerAvatarLines());
}
