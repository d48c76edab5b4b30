#pragma once
// The main window Form1 as data: its components with their places, its
// context menu as a tree with the handler and the enabling rule of each item,
// and the keys that lead to handlers. Both windows build their widgets and
// wire their events by walking these tables, so that a component or a menu
// item is described once; a new menu item is a row here and a handler in
// commands::main_form.
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "commands/main_form.h"
#include "commands/popup_menu_state.h"

namespace ui::common {

// A place in a client area, in the pixels the window was designed with (96
// pixels per inch).
struct rect {
  int left;
  int top;
  int width;
  int height;
  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
  constexpr bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
};

// A handler of the main window, written once in commands::main_form.
using form_handler = void (commands::main_form::*)();

// Form1's client area and Timer1, whose first tick shows the splash.
inline constexpr int form_width = 696;
inline constexpr int form_height = 488;
inline constexpr int timer1_interval_ms = 100;

enum class component_kind { label, button, list, status_bar };

struct form_component {
  const char* name;
  component_kind kind;
  const char* caption;
  rect place;
  int tab_order;  // the place in the keyboard's focus order; -1: takes no focus
  bool enabled;   // at start
  bool italic;    // the text at start
  form_handler click;
};

inline constexpr form_component form_components[] = {
    {"Label_File", component_kind::label, " no file opened", {8, 8, 625, 25}, -1, true, true, nullptr},
    {"Button_Open", component_kind::button, "Open...", {632, 8, 57, 25}, 0, true, false,
     &commands::main_form::Button_OpenClick},
    {"ListBox", component_kind::list, "", {8, 40, 680, 385}, 1, false, false, nullptr},
    {"Button_save", component_kind::button, "Save changes", {8, 436, 113, 25}, 3, false, false,
     &commands::main_form::Button_saveClick},
    {"Button_Readme", component_kind::button, "Read me", {436, 436, 75, 25}, 6, true, false,
     &commands::main_form::Button_ReadmeClick},
    {"Button_About", component_kind::button, "About", {524, 436, 75, 25}, 5, true, false,
     &commands::main_form::Button_AboutClick},
    {"Button_Exit", component_kind::button, "Exit", {612, 436, 75, 25}, 4, true, false,
     &commands::main_form::Button_ExitClick},
    {"StatusBar", component_kind::status_bar, "", {0, 469, 696, 19}, -1, true, false, nullptr},
};

// The components that take the focus, in the keyboard's order.
std::vector<const form_component*> focus_order();
// The component of that name; nullptr when there is none.
const form_component* component_named(std::string_view name);

// The context menu PopupMenu, in menu order. An item lies in the submenu
// named as its parent, or in the menu itself.
enum class item_kind { command, separator, submenu };

// Which selection an item is enabled for when the menu opens.
enum class enabled_when { always, one_row_selected, marked_row_selected, any_row_marked };

struct popup_item {
  const char* name;
  const char* parent;  // nullptr: the menu itself
  item_kind kind;
  const char* caption;
  form_handler click;  // commands only
  enabled_when enabling;
  bool starts_enabled;
};

inline constexpr popup_item popup_items[] = {
    {"info_on_selected", nullptr, item_kind::command, "info on selected file",
     &commands::main_form::info_on_selectedClick, enabled_when::one_row_selected, true},
    {"N1", nullptr, item_kind::separator, "-", nullptr, enabled_when::always, true},
    {"extract_selected", nullptr, item_kind::submenu, "extract selected file(s)...", nullptr, enabled_when::always,
     true},
    {"selected_to_original", "extract_selected", item_kind::command, "to original directory(ies)",
     &commands::main_form::selected_to_originalClick, enabled_when::always, true},
    {"selected_to_specified", "extract_selected", item_kind::command, "to specified directory...",
     &commands::main_form::selected_to_specifiedClick, enabled_when::always, true},
    {"extract_all", nullptr, item_kind::submenu, "extract all files...", nullptr, enabled_when::always, true},
    {"all_to_original", "extract_all", item_kind::command, "to original directory(ies)",
     &commands::main_form::all_to_originalClick, enabled_when::always, true},
    {"all_to_specified", "extract_all", item_kind::command, "to specified directory...",
     &commands::main_form::all_to_specifiedClick, enabled_when::always, true},
    {"N2", nullptr, item_kind::separator, "-", nullptr, enabled_when::always, true},
    {"replace", nullptr, item_kind::submenu, "replace content...", nullptr, enabled_when::always, true},
    {"selected_by_file", "replace", item_kind::command, "of selected file (by specified file)",
     &commands::main_form::selected_by_fileClick, enabled_when::one_row_selected, true},
    {"selected", "replace", item_kind::submenu, "of selected files...", nullptr, enabled_when::always, true},
    {"selected_by_original", "selected", item_kind::command, "by corresponding files in the original directories",
     &commands::main_form::selected_by_originalClick, enabled_when::always, true},
    {"selected_by_specified", "selected", item_kind::command, "by corresponding files in a specified directory...",
     &commands::main_form::selected_by_specifiedClick, enabled_when::always, true},
    {"all_by_original", "replace", item_kind::command, "of all files (by files in original directories)",
     &commands::main_form::all_by_originalClick, enabled_when::always, true},
    {"remove_marker", nullptr, item_kind::command, "remove marker(s)", &commands::main_form::remove_markerClick,
     enabled_when::marked_row_selected, false},
    // Added after the original items, so that each of those keeps its place.
    {"N3", nullptr, item_kind::separator, "-", nullptr, enabled_when::always, true},
    {"edit_in_program", nullptr, item_kind::command, "edit in its program", &commands::main_form::edit_in_programClick,
     enabled_when::one_row_selected, true},
    {"N4", nullptr, item_kind::separator, "-", nullptr, enabled_when::always, true},
    {"save_marks_as_mod_set", nullptr, item_kind::command, "save marks as mod set...",
     &commands::main_form::save_marks_as_mod_setClick, enabled_when::any_row_marked, false},
    {"mark_from_mod_set", nullptr, item_kind::command, "mark from mod set...",
     &commands::main_form::mark_from_mod_setClick, enabled_when::always, true},
    {"restore_a_backup", nullptr, item_kind::command, "restore a backup...",
     &commands::main_form::restore_a_backupClick, enabled_when::always, true},
};

inline constexpr std::size_t popup_item_count = std::size(popup_items);

// Whether an item is enabled when the menu opens on this selection.
bool item_enabled(const popup_item& item, const commands::popup_menu_state& state);
// The item of that name; nullptr when there is none.
const popup_item* popup_item_named(std::string_view name);

// Where a submenu opens, along the screen's width: beside its parent menu,
// on the right where the screen has room for it, else on the left where it
// has room there, else on the side with more room, kept on the screen. A
// cascade keeps its way: below a parent that opened to the left of its own
// parent (`leftwards`), the left comes first, so that a third level does
// not cover the first. Edges are pixels, a right edge one past the last
// pixel; the result is the submenu's left edge.
int submenu_left(int parent_left, int parent_right, int width, int screen_left, int screen_right,
                 bool leftwards = false);
// Whether a submenu at [left, right) covers its parent more than the few
// pixels by which a style lets a submenu overlap its parent's frame.
bool covers_parent(int left, int right, int parent_left, int parent_right);

// The component whose state set_save_enabled changes.
inline constexpr std::string_view save_button = "Button_save";

// Keys of the main window: a letter with Ctrl, as 'O'.
struct key_binding {
  char letter;
  form_handler handler;
};
inline constexpr key_binding control_keys[] = {{'O', &commands::main_form::Button_OpenClick},
                                              {'F', &commands::main_form::FindClick}};

// Function keys of the main window, by number: 3 for F3.
struct function_key_binding {
  int number;
  form_handler handler;
};
inline constexpr function_key_binding function_keys[] = {{3, &commands::main_form::find_nextClick},
                                                        {4, &commands::main_form::edit_in_programClick}};

// Enter on the list, or a double-click on a row.
inline constexpr form_handler list_activated = &commands::main_form::info_on_selectedClick;

}  // namespace ui::common
