#pragma once

// What every item list of the stages builds for a category, checked in one place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/toolkit/ListIconView.h"
#include "game/toolkit/ListView.h"

namespace storytest {

// The list's cells for `category`: first the clear cell ("clear.png", number 0, never locked,
// no selection mark), then item k ("item" + k) with the picture prefix + k + ".png", the lock
// name and the selection mark; every cell of that category and of that list.
inline void expectListCells(game::ListView* list, int category, const std::string& prefix,
                            const std::string& lockName, int mark) {
    const auto& cells = list->getIconViews();
    for (size_t k = 0; k < cells.size(); ++k) {
        SCOPED_TRACE(k);
        game::ListIconView* cell = cells[k];
        const int number = static_cast<int>(k);
        EXPECT_EQ(cell->getIconNum(), number);
        EXPECT_EQ(cell->getName(), "item" + std::to_string(k));
        EXPECT_EQ(cell->getIconStyle(), category);
        EXPECT_EQ(cell->getListView(), list);
        EXPECT_EQ(cell->getFileName(), k == 0 ? "clear.png" : prefix + std::to_string(k) + ".png");
        EXPECT_EQ(cell->getIconName(), k == 0 ? "" : lockName);
        EXPECT_EQ(cell->getIsClickFlag(), k == 0 ? 0 : mark);
    }
}

}  // namespace storytest
