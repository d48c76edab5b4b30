#pragma once
// Every modal thing the window shows (message boxes, questions, file and
// directory choosers, the modal showing of the splash) and the hand-over of
// a document to the desktop go through one replaceable object, so that
// window tests answer them without a screen and never block.
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/window_seams.h"
#include "ui/common/form_window.h"

class QDialog;
class QMessageBox;
class QWidget;

namespace ui::qt {

// The settings of a file dialog.
struct open_dialog_settings {
  QString title;
  QString filter;          // Qt form: "Name (*.a *.b)"
  QString default_suffix;  // added to a typed name without one; empty for none
  QString initial_dir;     // native
  bool to_save = false;    // a name to save as, not an existing file to open
};

using common::box_kind;

// The least width of a box with this caption: the caption in the title
// bar's (bold) font, and the room of the bar's icon and buttons.
int least_box_width(const QString& caption);
// A message box sizes itself for its text and buttons only: one whose
// caption is wider gets the width that keeps the caption whole.
void keep_caption_whole(QMessageBox& box);

class dialogs {
 public:
  virtual ~dialogs() = default;
  // A box with one OK button; its text is always plain text.
  virtual void show_box(QWidget* parent, box_kind kind, const QString& caption, const QString& text) = 0;
  virtual platform::answer ask(QWidget* parent, const platform::question& q) = 0;
  // A native path, or nullopt on cancel.
  virtual std::optional<QString> open_file(QWidget* parent, const open_dialog_settings& settings) = 0;
  virtual std::optional<QString> choose_directory(QWidget* parent, const QString& caption,
                                                  const QString& start_dir) = 0;
  // A table to choose one row of; its index, or nullopt on cancel.
  virtual std::optional<std::size_t> choose_row(QWidget* parent, const platform::row_choice& choice) = 0;
  virtual void show_modal(QDialog* dialog) = 0;
  // Hands a document to the desktop's opener; `failed` runs later, on the
  // window's thread, when no program could open it.
  virtual void open_document(const QString& native_path, std::function<void()> failed) = 0;
  // A small box with one text field that starts with `text`; the text on
  // Enter, nullopt on cancel.
  virtual std::optional<QString> ask_text(QWidget* parent, const QString& caption, const QString& text) = 0;
};

// The real thing: Qt's boxes and dialogs, modal, and the desktop's viewer.
// Each box or dialog is built in full and then handed to run(), which shows
// it modally; tests replace run() to look at the real dialog instead.
class real_dialogs : public dialogs {
 public:
  void show_box(QWidget* parent, box_kind kind, const QString& caption, const QString& text) override;
  platform::answer ask(QWidget* parent, const platform::question& q) override;
  std::optional<QString> open_file(QWidget* parent, const open_dialog_settings& settings) override;
  std::optional<QString> choose_directory(QWidget* parent, const QString& caption, const QString& start_dir) override;
  std::optional<std::size_t> choose_row(QWidget* parent, const platform::row_choice& choice) override;
  void show_modal(QDialog* dialog) override;
  void open_document(const QString& native_path, std::function<void()> failed) override;
  std::optional<QString> ask_text(QWidget* parent, const QString& caption, const QString& text) override;

 protected:
  // Shows the dialog modally; its result as QDialog::exec gives it.
  virtual int run(QDialog& dialog);
};

inline const QString app_title = QString::fromLatin1(common::app_title);

// A path that the user chose in a dialog or dropped, in the program's form:
// the system's bytes of the name, and a backslash kept as part of a name.
std::string chosen_path(const QString& native);

}  // namespace ui::qt
