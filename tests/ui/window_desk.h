#pragma once
// A main window on scripted dialogs, with its own temporary directory and
// Wine prefix, and the few steps that window tests take on it.
#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "scripted_dialogs.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/entry_list_model.h"
#include "ui/qt/entry_list_view.h"

namespace testing_support {

// A window with its own Wine prefix (empty unless a test writes system.reg).
struct desk {
  temp_dir dir;
  scripted_dialogs dialogs;
  std::unique_ptr<TForm1> form;

  explicit desk(const std::string& system_reg = {}) {
    const std::string prefix = dir / "prefix";
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    if (!system_reg.empty()) {
      QDir().mkpath(QString::fromStdString(prefix));
      write_file(prefix + "/system.reg", system_reg);
    }
    form = std::make_unique<TForm1>(dialogs, platform::system_files());
  }

  // Four entries; the first at a known place.
  std::string write_archive(const std::string& name = "x.pak") {
    pak_builder pak;
    pak.add("textures/wall.bmp", std::string(1536, 'w'))
        .add("notes/readme.txt", "hello")
        .add("intro.bik", std::string(40, 'b'))
        .add("a/b/empty.wav", "");
    return write_file(dir / name, pak.build());
  }
  void open(const std::string& path) {
    dialogs.files.push_back(QString::fromStdString(path));
    form->button("Button_Open")->click();
  }
  void select(std::initializer_list<int> rows, int focus) {
    QItemSelection selection;
    for (const int row : rows) selection.select(form->list_model().index(row, 0), form->list_model().index(row, 4));
    auto* model = form->ListBox->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    model->setCurrentIndex(form->list_model().index(focus, 0), QItemSelectionModel::NoUpdate);
  }
  void mark(int row, const std::string& replacement) {
    select({row}, row);
    dialogs.files.push_back(QString::fromStdString(replacement));
    form->menu_item("selected_by_file")->trigger();
  }
  QString cell(int row, int column) { return form->list_model().index(row, column).data().toString(); }
  std::vector<QString> texts_of(ui::qt::box_kind kind) {
    std::vector<QString> texts;
    for (const auto& box : dialogs.boxes)
      if (box.kind == kind) texts.push_back(box.text);
    return texts;
  }
};

}  // namespace testing_support
