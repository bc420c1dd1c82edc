/*
 * Builds a complete item list window from generated pictures, so that no image files are needed.
 * The constructor first fills the shared mark pictures, then makes the window and its list,
 * appends the items with a repeating pattern of marks, and finally creates and shows the window.
 * The scene owns the icons and items while the rows only point at them, so the destructor deletes
 * the window before anything the rows refer to.
 */
#include "ItemListScene.h"

#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <string>

#include "objects/ItemObject.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXTopWindow.h"
#include "widgets/FXYItemList.h"

namespace {
class ShownItem : public CYItemObject {
public:
    ShownItem(const char* itemName, FXIcon* icon) : CYItemObject(itemName) { attach.icons = {icon, nullptr}; }
};
} // namespace

FXIcon* ItemListScene::Picture(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    // Three bytes per texel, row after row without padding.
    std::vector<unsigned char> texels(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &texels[static_cast<std::size_t>((y * w + x) * 3)];
            // A square shaded towards its lower right, with a light edge.
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // The darkening can pass zero: at (30, 30) the shade is 120, so a blue of 80 would
            // become -40 and wrap to 216 in the cast. Hence the clamp.
            const int shade = (x + y) * 2;
            p[0] = static_cast<unsigned char>(edge ? 255 : std::max(0, r - shade));
            p[1] = static_cast<unsigned char>(edge ? 255 : std::max(0, g - shade));
            p[2] = static_cast<unsigned char>(edge ? 255 : std::max(0, b - shade));
        }
    // Every picture takes the next number, so no two textures of a scene share an id.
    const int id = m_nextTexture++;
    flTexImage2D(GL_TEXTURE_2D, id, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    m_icons.push_back(std::make_unique<FXIcon>(m_app, id, w, h));
    return m_icons.back().get();
}

ItemListScene::ItemListScene(FXApp* app, int rows, int width, int height, int perRow, int slotRows) : m_app(app)
{
    ItemListMarks& marks = GetItemListMarks();
    marks.newMark = Picture(12, 8, 250, 220, 40);
    marks.sale = Picture(12, 8, 230, 40, 40);
    marks.limit = Picture(8, 8, 60, 160, 240);
    marks.poorDurability = Picture(8, 8, 250, 140, 30);
    // No "item_select" picture: a selected row is outlined and its icon shaded (a
    // texture made in memory has no see-through colour for a frame picture).
    marks.select = nullptr;
    const unsigned char colours[][3] = {{200, 120, 80}, {90, 170, 110}, {100, 120, 210}, {190, 180, 90}};
    m_shell = new FXMainWindow(app, "items", nullptr, nullptr, 0, 0, 0, 800, 600);
    m_list = new FXYItemList(m_shell, nullptr, 0,
                             YLIST_BIG_ICONS | YLIST_COLUMNS | YLIST_FLOW_ROWS | YLIST_EMPTY_SLOTS |
                                 ICONLIST_SINGLESELECT | LAYOUT_EXPLICIT | VSCROLLER_NEVER | HSCROLLER_NEVER,
                             20, 20, width, height, perRow, slotRows, 32, 32);
    m_list->setFillColor(0xff5a6470);
    m_list->setEmptySlotColor(0xff3a424c);
    for (int i = 0; i < rows; ++i) {
        const auto& c = colours[i % 4];
        const std::string name = "item " + std::to_string(i);
        m_items.push_back(std::make_unique<ShownItem>(name.c_str(), Picture(32, 32, c[0], c[1], c[2])));
        // With seven rows, 1 and 4 get this flag, 0 and 4 are new, 2 is limited and 3 is on sale.
        // Row 4 thus combines two marks, and rows 5 and 6 have none.
        if (i % 3 == 1) m_items.back()->flags |= kItemFlagExpiring;
        m_list->GetHolder()->AppendItem(m_items.back().get(), i % 4 == 0, i % 5 == 2, i % 4 == 3);
    }
    // Row 1 exists only from two rows on; the empty scene selects nothing.
    if (rows > 1) m_list->selectItem(1);
    app->create();
    m_shell->show();
}

ItemListScene::~ItemListScene()
{
    // The window goes first, while the icons and items its rows point at still exist. Those are
    // freed with the member vectors after this body.
    delete m_shell;
    // The marks are shared beyond this scene and would otherwise keep pointing at its freed icons.
    GetItemListMarks() = ItemListMarks{};
    for (auto& icon : m_icons) flReleaseTexture(static_cast<unsigned>(icon->getTexture()));
}
