/*
 * Implements real_dialogs. Each method builds a Qt box or dialog in full, hands it to the virtual
 * run, and turns the result into a platform answer, a native path, a row index or nullopt. Message
 * boxes show plain text and get a spacer row so that their caption is not cut. open_document does
 * not use run. It spawns xdg-open on a detached thread and posts the failure callback back to the
 * application's thread. The free helpers convert chosen paths and measure caption widths.
 */
#include "ui/qt/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QPointer>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <memory>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/native_paths.h"
#include "ui/qt/report_box.h"
#include "ui/qt/row_choice_box.h"

namespace ui::qt {

std::string chosen_path(const QString& native) {
  // QFile::encodeName gives the name's bytes in the local file-name encoding before the platform
  // turns them into the program's form.
  return platform::program_form_of_native(QFile::encodeName(native).toStdString());
}

int least_box_width(const QString& caption) {
  QFont title = QApplication::font();
  title.setBold(true);
  // The caption is measured in the application font made bold; box_width_for_caption turns that
  // advance into the box's least width.
  return common::box_width_for_caption(QFontMetrics(title).horizontalAdvance(caption));
}

void keep_caption_whole(QMessageBox& box) {
  // The box fixes its own size from its layout's minimum when it is shown:
  // an empty item across the layout's columns carries the least width.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  // A box whose layout is not a grid gets no forced width.
  if (!grid) return;
  // The spacer goes in a new row after the last one and spans every column. It has zero height and
  // a Minimum horizontal policy, so it can grow but never be narrower. With 3 rows and 2 columns,
  // it lands at row 3 across columns 0 and 1. The layout owns the item.
  grid->addItem(new QSpacerItem(least_box_width(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

void real_dialogs::show_box(QWidget* parent, box_kind kind, const QString& caption, const QString& text) {
  if (kind == box_kind::report) {
    // The report box is a separate dialog. The unique_ptr deletes it once run returns.
    const std::unique_ptr<QDialog> box = report_box(parent, caption, text);
    run(*box);
    return;
  }
  QMessageBox box(parent);
  box.setWindowTitle(caption);
  box.setTextFormat(Qt::PlainText);  // names from archives are shown as they are
  box.setText(text);
  // Only the error kind gets an icon; the other non-report kinds show none.
  box.setIcon(kind == box_kind::error ? QMessageBox::Critical : QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  keep_caption_whole(box);
  run(box);
}

platform::answer real_dialogs::ask(QWidget* parent, const platform::question& q) {
  QMessageBox box(parent);
  box.setWindowTitle(QString::fromStdString(q.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(q.text));
  box.setIcon(QMessageBox::NoIcon);  // a plain question: the buttons say what is asked
  // With no details, the box keeps no details button.
  if (!q.details.empty()) box.setDetailedText(QString::fromStdString(q.details));
  if (q.choices == platform::buttons::yes_no_cancel) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
  }
  box.setEscapeButton(QMessageBox::Cancel);  // closing the box answers cancel
  keep_caption_whole(box);
  // For a QMessageBox, exec returns the standard button pressed. Cancel, Escape and any other
  // value all fall to cancel.
  switch (run(box)) {
    case QMessageBox::Ok: return platform::answer::ok;
    case QMessageBox::Yes: return platform::answer::yes;
    case QMessageBox::No: return platform::answer::no;
    default: return platform::answer::cancel;
  }
}

std::optional<QString> real_dialogs::open_file(QWidget* parent, const open_dialog_settings& settings) {
  QFileDialog dialog(parent, settings.title, settings.initial_dir, settings.filter);
  dialog.setAcceptMode(settings.to_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(settings.to_save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!settings.default_suffix.isEmpty()) dialog.setDefaultSuffix(settings.default_suffix);
  dialog.setSizeGripEnabled(true);
  // An accepted dialog with nothing selected is treated like a cancel.
  if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Both file modes used here allow a single file, so the first selection is the one chosen.
  return dialog.selectedFiles().front();
}

std::optional<QString> real_dialogs::choose_directory(QWidget* parent, const QString& caption, const QString& start_dir) {
  QFileDialog dialog(parent, caption, start_dir);
  dialog.setFileMode(QFileDialog::Directory);  // has a button for a new folder
  // Files are hidden, so only folders can be picked.
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<std::size_t> real_dialogs::choose_row(QWidget* parent, const platform::row_choice& choice) {
  row_choice_box box(parent, choice);
  if (run(box) != QDialog::Accepted) return std::nullopt;
  // The index comes from row_choice_box and is not checked here.
  return box.chosen();
}

// Calls exec directly rather than through run.
void real_dialogs::show_modal(QDialog* dialog) { dialog->exec(); }

// The child is given this process's environment, so xdg-open sees the session's variables.
extern "C" char** environ;

void real_dialogs::open_document(const QString& native_path, std::function<void()> failed) {
  // xdg-open may run the program in the foreground until it ends, so it is
  // waited for on a thread of its own; its exit status says whether any
  // program took the document.
  const std::string path = native_path.toStdString();
  // The QPointer becomes null if the application object is destroyed, so no callback is posted to
  // it afterwards.
  QPointer<QCoreApplication> application(QCoreApplication::instance());
  // The path and the callback are moved into the thread, which is detached so that open_document
  // returns at once.
  std::thread([path, failed = std::move(failed), application] {
    std::string program = "xdg-open";
    // posix_spawnp takes non-const argument strings. These stay alive until the thread ends, and
    // the array ends with a null pointer.
    char* arguments[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    int status = 0;
    // posix_spawnp searches PATH and returns 0 when the child was started. A failed start counts
    // as not opened.
    bool opened = posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) == 0;
    if (opened) {
      // A wait cut short by a signal is repeated. Any other failure leaves the status as 0.
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      // Only a normal exit with status 0 counts as opened. A non-zero code or death by a signal
      // means no program took the document.
      opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The queued call runs failed later, in the application object's thread, not on this worker
    // thread.
    if (!opened && application) QMetaObject::invokeMethod(application, failed, Qt::QueuedConnection);
  }).detach();
}

std::optional<QString> real_dialogs::ask_text(QWidget* parent, const QString& caption, const QString& text) {
  QInputDialog box(parent);
  box.setWindowTitle(caption);
  box.setLabelText(QString());  // the caption says what the field is for
  box.setInputMode(QInputDialog::TextInput);
  box.setTextValue(text);
  if (run(box) != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

// This is the one place the built dialogs are shown. Tests override it to inspect each dialog
// instead of showing it.
int real_dialogs::run(QDialog& dialog) { return dialog.exec(); }

}  // namespace ui::qt
