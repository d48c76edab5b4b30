#pragma once
// The main window: the archive's name, the entry list with its context menu,
// the buttons and the status line, built from ui/common's tables. Each
// handler is commands::main_form's; this class builds the widgets, draws
// what Qt does not, and forwards events.
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "commands/main_form.h"
#include "ui/common/form_layout.h"
#include "ui/qt/submenu_placer.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TForm_Splash;

namespace platform {
class files;
struct seams;
}  // namespace platform

namespace ui::qt {
class dialogs;
class entry_list_model;
class entry_list_view;
class list_box;
class main_window;
class status_line;
}  // namespace ui::qt

class TForm1 : public QWidget, public commands::main_form {
  Q_OBJECT
 public:
  // `boxes` shows every dialog; `fs` is the files seam of the commands.
  TForm1(ui::qt::dialogs& boxes, platform::files& fs, QWidget* parent = nullptr);
  ~TForm1() override;

  // The splash window that Timer1 and "About" show.
  void set_splash(TForm_Splash* splash) { splash_ = splash; }

  // A button of the form's table, and an item or a submenu of the context
  // menu's, by name; nullptr when there is none.
  QPushButton* button(std::string_view name) const;
  QAction* menu_item(std::string_view name) const;
  QMenu* submenu(std::string_view name) const;

  // The components that this window draws or fills itself.
  QLabel* Label_File = nullptr;
  ui::qt::entry_list_view* ListBox = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusText = nullptr;
  QProgressBar* Progress = nullptr;
  QMenu* PopupMenu = nullptr;
  QTimer* Timer1 = nullptr;

  ui::qt::entry_list_model& list_model() { return *model_; }
  platform::list_box& list();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void build_component(const ui::common::form_component& component);
  void build_popup_menu();
  void set_tab_order();
  void connect_keys();
  // Runs a handler of the shared form inside its guard.
  void run_handler(ui::common::form_handler handler);
  void show_popup_menu(const QPoint& global_position);
  // The context menu's items as the selection allows, just before it opens.
  void enable_popup_items();
  // Drags the selected rows out as files, written for the drag first.
  void drag_rows_out();
  // Hands a drop to the shared form once the drop itself has ended.
  void drop_later(const QStringList& paths, commands::drop_place place, int row);

  // What the shared handlers need of this window.
  platform::seams seams() override;
  std::optional<std::string> show_file_dialog(const commands::file_dialog_request& request) override;
  std::optional<std::string> show_directory_dialog(const std::string& caption, const std::string& start_dir) override;
  std::optional<std::size_t> show_row_choice(const platform::row_choice& choice) override;
  void show_splash() override;
  bool modal_box_open() const override;
  void stop_timer() override;
  void focus_list() override;
  void close_window() override;
  std::string program_file() const override;
  void open_document(const std::string& native_path) override;
  std::optional<std::string> ask_find_text(const std::string& text) override;
  void watch_edits(const std::vector<std::string>& files, bool look_again_soon) override;

  ui::qt::dialogs& dialogs_;
  platform::files& fs_;
  TForm_Splash* splash_ = nullptr;
  ui::qt::entry_list_model* model_ = nullptr;
  std::vector<QWidget*> components_;                            // as the form's table
  std::vector<std::pair<const ui::common::popup_item*, QAction*>> commands_;  // the menu's command items
  std::unique_ptr<ui::qt::status_line> status_;
  std::unique_ptr<ui::qt::list_box> list_;
  std::unique_ptr<ui::qt::main_window> window_;
  ui::qt::submenu_placer submenu_placer_;  // keeps every submenu beside its parent
  QFileSystemWatcher* edit_watcher_ = nullptr;  // the files being edited in their programs, and their folders
  QTimer* edit_timer_ = nullptr;                // looks at them again while a change rests
};

extern TForm1* Form1;
