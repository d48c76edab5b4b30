#pragma once
// The main window: the archive's name, the entry list with its context menu,
// the buttons and the status line. Each handler calls one command of the core.
#include <QTimer>
#include <QWidget>
#include <memory>

#include "commands/main_form.h"
#include "ui/dialog_components.h"

class QAction;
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

namespace ui {
class dialogs;
class entry_list_model;
class entry_list_view;
class qt_list_box;
class qt_main_window;
class status_line;
}  // namespace ui

class TForm1 : public QWidget, public commands::main_form {
  Q_OBJECT
 public:
  // `boxes` shows every dialog; `fs` is the files seam of the commands.
  TForm1(ui::dialogs& boxes, platform::files& fs, QWidget* parent = nullptr);
  ~TForm1() override;

  // The splash window that Timer1 and "About" show.
  void set_splash(TForm_Splash* splash) { splash_ = splash; }

  // Components, named as on the window.
  QLabel* Label_File;
  QPushButton* Button_Open;
  ui::entry_list_view* ListBox;
  QPushButton* Button_save;
  QPushButton* Button_Readme;
  QPushButton* Button_About;
  QPushButton* Button_Exit;
  QStatusBar* StatusBar;
  QLabel* StatusText;
  QProgressBar* Progress;
  QMenu* PopupMenu;
  QAction* info_on_selected;
  QAction* N1;
  QMenu* extract_selected;
  QAction* selected_to_original;
  QAction* selected_to_specified;
  QMenu* extract_all;
  QAction* all_to_original;
  QAction* all_to_specified;
  QAction* N2;
  QMenu* replace;
  QAction* selected_by_file;
  QMenu* selected;
  QAction* selected_by_original;
  QAction* selected_by_specified;
  QAction* all_by_original;
  QAction* remove_marker;
  QTimer* Timer1;

  ui::entry_list_model& list_model() { return *model_; }
  platform::list_box& list();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void build_components();
  void build_popup_menu();
  void set_tab_order();
  void connect_handlers();
  void show_popup_menu(const QPoint& global_position);
  // The context menu's items as the selection allows, just before it opens.
  void enable_popup_items();

  // What the shared handlers need of this window.
  platform::seams seams() override;
  std::optional<std::string> choose_archive(const commands::file_dialog_component& dialog) override;
  void show_splash() override;
  bool modal_box_open() const override;
  void stop_timer() override;
  void focus_list() override;
  void close_window() override;
  std::string program_file() const override;
  void open_document(const std::string& native_path) override;

  ui::dialogs& dialogs_;
  platform::files& fs_;
  TForm_Splash* splash_ = nullptr;
  ui::entry_list_model* model_ = nullptr;
  std::unique_ptr<ui::status_line> status_;
  std::unique_ptr<ui::qt_list_box> list_;
  std::unique_ptr<ui::qt_main_window> window_;
};

extern TForm1* Form1;
