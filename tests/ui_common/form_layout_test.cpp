// The tables that both windows are built from: Form1's components, the
// context menu's tree and its enabling, the keys, and the splash's parts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/common/form_layout.h"
#include "ui/common/splash_layout.h"

using namespace ui::common;
using commands::main_form;

// Walks form_components in table order against the expected list. Besides each field, it checks
// that only buttons carry a click handler, that every place stays inside form_width by
// form_height, and that component_named returns the table element itself, compared by address.
TEST(form_components, places_captions_and_handlers) {
  const struct {
    const char* name;
    rect place;
    const char* caption;
    bool enabled;
    form_handler click;
  } expected[] = {
      {"Label_File", {8, 8, 625, 25}, " no file opened", true, nullptr},
      {"Button_Open", {632, 8, 57, 25}, "Open...", true, &main_form::Button_OpenClick},
      {"ListBox", {8, 40, 680, 385}, "", false, nullptr},
      {"Button_save", {8, 436, 113, 25}, "Save changes", false, &main_form::Button_saveClick},
      {"Button_Readme", {436, 436, 75, 25}, "Read me", true, &main_form::Button_ReadmeClick},
      {"Button_About", {524, 436, 75, 25}, "About", true, &main_form::Button_AboutClick},
      {"Button_Exit", {612, 436, 75, 25}, "Exit", true, &main_form::Button_ExitClick},
      {"StatusBar", {0, 469, 696, 19}, "", true, nullptr},
  };
  // ASSERT, not EXPECT, because the loop indexes form_components by the expected list's length,
  // and a shorter table would be read past its end.
  ASSERT_EQ(std::size(form_components), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    const form_component& component = form_components[k];
    EXPECT_STREQ(component.name, expected[k].name);
    EXPECT_EQ(component.place.left, expected[k].place.left) << component.name;
    EXPECT_EQ(component.place.top, expected[k].place.top) << component.name;
    EXPECT_EQ(component.place.width, expected[k].place.width) << component.name;
    EXPECT_EQ(component.place.height, expected[k].place.height) << component.name;
    EXPECT_STREQ(component.caption, expected[k].caption);
    EXPECT_EQ(component.enabled, expected[k].enabled) << component.name;
    EXPECT_TRUE(component.click == expected[k].click) << component.name;
    // A button without a handler fails here, and so does a label or list box that has one.
    EXPECT_EQ(component.kind == component_kind::button, component.click != nullptr) << component.name;
    EXPECT_LE(component.place.right(), form_width) << component.name;
    EXPECT_LE(component.place.bottom(), form_height) << component.name;
    EXPECT_EQ(component_named(component.name), &component);
  }
  // Index 0 is Label_File, the first row of the expected table.
  EXPECT_TRUE(form_components[0].italic);  // " no file opened" stands in italics
  EXPECT_EQ(component_named("Button_Nothing"), nullptr);
  // Asserted first because the next line dereferences the result.
  ASSERT_NE(component_named(save_button), nullptr);
  EXPECT_EQ(component_named(save_button)->kind, component_kind::button);

  std::vector<std::string> order;
  // focus_order differs from table order: ListBox follows Button_Open, and the three right-hand
  // buttons run Exit, About, Readme, the reverse of their table order.
  for (const form_component* component : focus_order()) order.push_back(component->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Button_Open", "ListBox", "Button_save", "Button_Exit", "Button_About",
                                             "Button_Readme"}));
}

// Checks the whole popup_items table in one pass: each name is unique, popup_item_named finds it,
// every parent appears earlier as a submenu, and handlers match the item kind. A second table then
// pins the parent, caption and handler of each command.
TEST(popup_items, a_tree_of_named_items_in_menu_order) {
  // Each item's parent is a submenu that comes before it; commands have a
  // handler, submenus and separators none; names are unique.
  std::set<std::string> names;
  std::set<std::string> submenus_so_far;
  std::vector<std::string> top;
  for (const popup_item& item : popup_items) {
    EXPECT_TRUE(names.insert(item.name).second) << item.name;
    EXPECT_EQ(popup_item_named(item.name), &item);
    if (item.parent) {
      EXPECT_TRUE(submenus_so_far.count(item.parent)) << item.name << " lies in " << item.parent;
    } else {
      top.push_back(item.name);
    }
    EXPECT_EQ(item.kind == item_kind::command, item.click != nullptr) << item.name;
    // A submenu is recorded only after its own parent check, so an item that names itself, or a
    // later submenu, as its parent fails.
    if (item.kind == item_kind::submenu) submenus_so_far.insert(item.name);
    if (item.kind == item_kind::separator) {
      EXPECT_STREQ(item.caption, "-");
    }
  }
  EXPECT_EQ(top, (std::vector<std::string>{"info_on_selected", "N1", "extract_selected", "extract_all", "N2", "replace",
                                           "remove_marker", "N3", "edit_in_program", "N4", "save_marks_as_mod_set",
                                           "mark_from_mod_set", "restore_a_backup"}));
  const struct {
    const char* name;
    const char* parent;
    const char* caption;
    form_handler click;
  } commands[] = {
      {"info_on_selected", nullptr, "info on selected file", &main_form::info_on_selectedClick},
      {"selected_to_original", "extract_selected", "to original directory(ies)", &main_form::selected_to_originalClick},
      {"selected_to_specified", "extract_selected", "to specified directory...", &main_form::selected_to_specifiedClick},
      {"all_to_original", "extract_all", "to original directory(ies)", &main_form::all_to_originalClick},
      {"all_to_specified", "extract_all", "to specified directory...", &main_form::all_to_specifiedClick},
      {"selected_by_file", "replace", "of selected file (by specified file)", &main_form::selected_by_fileClick},
      {"selected_by_original", "selected", "by corresponding files in the original directories",
       &main_form::selected_by_originalClick},
      {"selected_by_specified", "selected", "by corresponding files in a specified directory...",
       &main_form::selected_by_specifiedClick},
      {"all_by_original", "replace", "of all files (by files in original directories)",
       &main_form::all_by_originalClick},
      {"remove_marker", nullptr, "remove marker(s)", &main_form::remove_markerClick},
      {"edit_in_program", nullptr, "edit in its program", &main_form::edit_in_programClick},
      {"save_marks_as_mod_set", nullptr, "save marks as mod set...", &main_form::save_marks_as_mod_setClick},
      {"mark_from_mod_set", nullptr, "mark from mod set...", &main_form::mark_from_mod_setClick},
      {"restore_a_backup", nullptr, "restore a backup...", &main_form::restore_a_backupClick},
  };
  for (const auto& c : commands) {
    const popup_item* item = popup_item_named(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    // Null parents become empty strings, so top-level commands and nested ones are compared the
    // same way.
    EXPECT_EQ(std::string(item->parent ? item->parent : ""), std::string(c.parent ? c.parent : "")) << c.name;
    EXPECT_STREQ(item->caption, c.caption);
    EXPECT_TRUE(item->click == c.click) << c.name;
  }
  EXPECT_STREQ(popup_item_named("replace")->caption, "replace content...");
  EXPECT_STREQ(popup_item_named("selected")->parent, "replace");
}

// Only the single-row items, "remove marker(s)" and "save marks as mod
// set..." ever change; those two start disabled.
TEST(popup_items, enabling_follows_the_selection) {
  // The expectations show what decides each flag. The single-row items need exactly one selected
  // row, so a million selected rows count as not single. remove_marker follows the state's second
  // field, and save_marks_as_mod_set its third.
  const struct {
    const char* why;
    commands::popup_menu_state state;
    bool single, remove, save_set;
  } cases[] = {
      {"no row selected", {0, false, false}, false, false, false},
      {"no row selected, one marked", {0, false, true}, false, false, true},
      {"one unmarked row", {1, false, false}, true, false, false},
      {"one marked row", {1, true, true}, true, true, true},
      {"two rows, one marked", {2, true, true}, false, true, true},
      {"a million rows, none marked", {1000000, false, false}, false, false, false},
  };
  for (const auto& c : cases) {
    for (const popup_item& item : popup_items) {
      const std::string name = item.name;
      // Every other item, including submenus and separators, is expected to stay enabled whatever
      // the selection.
      bool expected = true;
      if (name == "info_on_selected" || name == "selected_by_file" || name == "edit_in_program") expected = c.single;
      if (name == "remove_marker") expected = c.remove;
      if (name == "save_marks_as_mod_set") expected = c.save_set;
      EXPECT_EQ(item_enabled(item, c.state), expected) << c.why << ": " << name;
    }
  }
  // starts_enabled is false for exactly the two items whose enabling changes with a marked row.
  for (const popup_item& item : popup_items)
    EXPECT_EQ(item.starts_enabled, std::string(item.name) != "remove_marker" &&
                                       std::string(item.name) != "save_marks_as_mod_set")
        << item.name;
}

// Ctrl keys are stored as uppercase letters and function keys by number: F3 finds the next match,
// F4 edits in the entry's program. Activating a list row runs info_on_selectedClick.
TEST(keys, lead_to_handlers) {
  ASSERT_EQ(std::size(control_keys), 2u);
  EXPECT_EQ(control_keys[0].letter, 'O');
  EXPECT_TRUE(control_keys[0].handler == &main_form::Button_OpenClick);
  EXPECT_EQ(control_keys[1].letter, 'F');
  EXPECT_TRUE(control_keys[1].handler == &main_form::FindClick);
  ASSERT_EQ(std::size(function_keys), 2u);
  EXPECT_EQ(function_keys[0].number, 3);
  EXPECT_TRUE(function_keys[0].handler == &main_form::find_nextClick);
  EXPECT_EQ(function_keys[1].number, 4);
  EXPECT_TRUE(function_keys[1].handler == &main_form::edit_in_programClick);
  EXPECT_TRUE(list_activated == &main_form::info_on_selectedClick);
}

// The splash is 452 by 452. The notice's corner follows from the version label: 343 - 330 = 13 and
// 338 - 91 = 247.
TEST(splash_components, places_and_clicks_front_to_back) {
  EXPECT_EQ(splash_area.width, 452);
  EXPECT_EQ(splash_area.height, 452);
  const rect version = splash_part(splash_kind::version).place;
  EXPECT_EQ(version.left, 343);
  EXPECT_EQ(version.top, 338);
  EXPECT_STREQ(splash_part(splash_kind::version).text, "1.01");
  // The version label lies 330 right of and 91 below the notice's corner.
  const rect notice = splash_part(splash_kind::notice).place;
  EXPECT_EQ(version.left - notice.left, 330);
  EXPECT_EQ(version.top - notice.top, 91);

  // The point (350, 345) is 7 pixels inside the version label's corner and also inside the notice.
  // splash_component_at must return the component in front, which here uses Label1Click. A null
  // handler means the hit component takes no click.
  const struct {
    int x, y;
    const char* name;
    splash_handler click;
  } clicks[] = {
      {5, 5, "Image1", &splash_form::Image1Click},
      {100, 260, "Label1", &splash_form::Label1Click},
      {350, 345, "LMDLabel1", &splash_form::Label1Click},  // over the notice: the label is in front
      {100, 395, "LMDScrollText1", nullptr},               // the ticker has no click of its own
      {8, 395, "LMDScrollText1", nullptr},
  };
  for (const auto& c : clicks) {
    const splash_component* hit = splash_component_at(c.x, c.y);
    // Asserted before hit is dereferenced below.
    ASSERT_NE(hit, nullptr) << c.x << "," << c.y;
    EXPECT_STREQ(hit->name, c.name) << c.x << "," << c.y;
    EXPECT_TRUE(hit->click == c.click) << c.x << "," << c.y;
  }
  // The area's right edge is exclusive: x runs from 0 to 451, so 452 misses, as does -1.
  EXPECT_EQ(splash_component_at(452, 10), nullptr);
  EXPECT_EQ(splash_component_at(-1, 10), nullptr);
}

// A submenu opens beside its parent, never on top of it while the screen
// has room on either side (screen 0..1024, parent menu at 600..800).
TEST(submenus, open_beside_their_parent_where_the_screen_has_room) {
  // Worked cases on a 0..1024 screen. With 600..800 and width 224, 800 + 224 = 1024 still fits on
  // the right. At width 280, 1080 overflows, so the menu goes left at 600 - 280 = 320. For
  // 200..800 with width 300, there are 224 pixels of room on the right and 200 on the left; the
  // right wins, flush with the edge at 1024 - 300 = 724. For 150..950, the left has more room, so
  // the left edge is 0.
  const struct {
    const char* why;
    int parent_left, parent_right, width, left;
  } cases[] = {
      {"room on the right", 300, 500, 200, 500},
      {"exactly room on the right", 600, 800, 224, 800},
      {"no room on the right: on the left", 600, 800, 280, 320},
      {"a third level beside a second level near the right edge", 700, 950, 280, 420},
      {"room on neither side: the wider side, on the screen", 200, 800, 300, 724},
      {"room on neither side, more on the left", 150, 950, 300, 0},
      {"wider than the screen: its left edge on the screen's", 0, 1024, 2000, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(submenu_left(c.parent_left, c.parent_right, c.width, 0, 1024), c.left) << c.why;
  // Below a second level that opened leftwards: the third goes on leftwards, over no menu.
  EXPECT_EQ(submenu_left(420, 666, 280, 0, 1024, true), 140);
  EXPECT_EQ(submenu_left(100, 346, 280, 0, 1024, true), 346) << "no room on the left: the right";

  // A 76-pixel overlap, 724..800, counts as covering the parent. A 3-pixel one, 797..800, does
  // not, and merely touching at 600 does not either.
  EXPECT_TRUE(covers_parent(724, 1024, 600, 800)) << "placed against the screen's edge, over the parent";
  EXPECT_FALSE(covers_parent(797, 1000, 600, 800)) << "the few pixels a style overlaps";
  EXPECT_FALSE(covers_parent(320, 600, 600, 800));
}
