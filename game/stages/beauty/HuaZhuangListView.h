#pragma once

#include <cstdint>

#include "game/toolkit/ListView.h"

namespace game {

// The make-up list categories; each value is also the icon style of its cells. 4 and 5 have
// no items.
enum HUAZHUANG_LIST : int32_t {
    HUAZHUANG_LIST_NONE = 1,
    HUAZHUANG_LIST_YANJING = 2,  // eyes
    HUAZHUANG_LIST_MEIMAO = 3,   // eyebrows
    HUAZHUANG_LIST_SAIHONG = 6,  // blush
    HUAZHUANG_LIST_KOUHONG = 7,  // lips
    HUAZHUANG_LIST_JIEMAO = 8,   // eyelashes
    HUAZHUANG_LIST_TOUFA = 9,    // hair
};

// The make-up stage's item list at the right edge, a child of HuaZhuangView, hidden until the
// strip first asks for a category. Each category is a clear cell (number 0, never locked)
// followed by its items 1, 2, ...; asking for the category shown last changes nothing.
class HuaZhuangListView : public ListView {
public:
    // Null when the list cannot be built.
    static HuaZhuangListView* create();
    // Loads "cvb_csb/list.csb" (right middle, fit, 768 x 1024) as the UI node.
    void onRun() override;
    // Rebuilds the list for `list`, slides it in and glides it from its end back to its start;
    // a category without items slides the list out and keeps the old cells.
    void addList(HUAZHUANG_LIST list);

    HUAZHUANG_LIST currentList = HUAZHUANG_LIST_NONE;  // the category shown last
};

}  // namespace game
