// An inventory-like item list drawn by the real software renderer: rows of 32 x 32
// item icons with the "new", "sale", "limit" and durability marks, one row selected
// (outlined, its icon shaded), and the empty slot boxes of the free places. Shared by
// the frame test and the painting benchmark.
#pragma once

#include <memory>
#include <vector>

class FXApp;
class FXIcon;
class FXMainWindow;
class FXYItemList;
class CYItemObject;

class ItemListScene {
public:
    // rows: the items shown; perRow, slotRows: the empty slot grid.
    ItemListScene(FXApp* app, int rows, int width, int height, int perRow, int slotRows);
    ~ItemListScene();
    ItemListScene(const ItemListScene&) = delete;
    ItemListScene& operator=(const ItemListScene&) = delete;

    FXMainWindow* Shell() const { return m_shell; }
    FXYItemList* List() const { return m_list; }

private:
    FXIcon* Picture(int w, int h, unsigned char r, unsigned char g, unsigned char b);
    FXApp* m_app = nullptr;
    FXMainWindow* m_shell = nullptr;
    FXYItemList* m_list = nullptr;
    std::vector<std::unique_ptr<FXIcon>> m_icons;
    std::vector<std::unique_ptr<CYItemObject>> m_items;
    int m_nextTexture = 15000;
};
