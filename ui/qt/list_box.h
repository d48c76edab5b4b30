/*
 * Declares the Qt implementation of the platform list-box interface on top of an entry_list_view
 * and an entry_list_model. Rows are addressed by std::size_t, and the selection can be read row by
 * row or as a list, and set in runs.
 */
#pragma once
// The core's entry list over the window's view and its selection model.
#include "platform/window_seams.h"
#include "ui/common/list_selection.h"

namespace ui::qt {

class entry_list_model;
class entry_list_view;

class list_box : public platform::list_box {
 public:
  list_box(entry_list_view& view, entry_list_model& model) : view_(view), model_(model) {}

  void set_enabled(bool enabled) override;
  void reset_rows(std::size_t count) override;
  std::size_t row_count() const override;
  std::size_t selected_count() const override;
  bool is_selected(std::size_t row) const override;
  std::vector<std::size_t> selected_rows() const override;
  void set_selected(std::size_t row) override;
  std::optional<std::size_t> item_index() const override;
  void set_item_index(std::size_t row) override;
  void select_runs(const std::vector<platform::row_run>& runs) override;
  void show_row(std::size_t row) override;
  void row_changed(std::size_t row) override;

 private:
  // Returns a reference, so the runs belong to another object and must be read again after the
  // selection changes.
  const common::row_selection& selected_runs() const;

  // These are references, not owned: the view and the model must outlive this list_box, and a copy
  // of it works on the same two objects.
  entry_list_view& view_;
  entry_list_model& model_;
};

}  // namespace ui::qt
