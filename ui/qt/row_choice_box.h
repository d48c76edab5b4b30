#pragma once
// A modal table to choose one row of: a text above, the rows, OK and Cancel.
// A double-click or Enter on a row chooses it.
#include <QDialog>
#include <cstddef>
#include <optional>

#include "platform/window_seams.h"

class QTreeWidget;

namespace ui::qt {

class row_choice_box : public QDialog {
 public:
  row_choice_box(QWidget* parent, const platform::row_choice& choice);
  // The row selected when the box was accepted.
  std::optional<std::size_t> chosen() const;

 private:
  QTreeWidget* table_ = nullptr;
};

}  // namespace ui::qt
