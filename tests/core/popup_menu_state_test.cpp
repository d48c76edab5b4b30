// What the context menu learns of the selection before it opens: how many
// rows are selected, and whether one of them is marked in the catalogue.
#include <gtest/gtest.h>

#include "commands/popup_menu_state.h"
#include "platform/memory_list.h"

using commands::popup_menu_state_of;

TEST(popup_menu_state, follows_selection_and_marks) {
  const struct {
    const char* why;
    std::vector<std::size_t> selected;
    std::vector<std::size_t> marked;
    std::size_t count;
    bool marked_selected;
  } cases[] = {
      {"no row selected", {}, {1}, 0, false},
      {"one unmarked row, nothing marked", {0}, {}, 1, false},
      {"one marked row", {1}, {1}, 1, true},
      {"two rows, one marked", {0, 1}, {1}, 2, true},
      // Fewer rows selected than marked: the selection is walked.
      {"one unmarked row while unselected rows are marked", {0}, {1, 2, 3}, 1, false},
      {"one selected row among many marked ones", {2}, {0, 1, 2, 3}, 1, true},
      // Fewer rows marked than selected: the marks are walked.
      {"the marked row is the last of many", {0, 1, 2, 3}, {3}, 4, true},
      {"a mark outside a large selection", {0, 1, 2}, {3}, 3, false},
  };
  for (const auto& c : cases) {
    archive::catalogue cat;
    for (const char* name : {"a", "b", "c", "d"}) cat.add({}, "", name);
    for (const auto row : c.marked) cat.mark(row, "file");
    platform::memory_list list;
    list.reset_rows(4);
    list.select_only(c.selected);
    const auto state = popup_menu_state_of(cat, list);
    EXPECT_EQ(state.selected_rows, c.count) << c.why;
    EXPECT_EQ(state.marked_row_selected, c.marked_selected) << c.why;
    EXPECT_EQ(state.any_row_marked, !c.marked.empty()) << c.why;
  }
}
