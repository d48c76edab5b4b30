/*
 * Implements the test doubles. A throwing_fatal_end installs a handler that throws fatal_error
 * with the message. Each fake dialog records its request where a record exists, then returns the
 * front of its queue. When the queue is empty it returns cancel or nullopt instead.
 */
#include "support/fake_seams.h"

#include "platform/fatal.h"

namespace testing_support {

throwing_fatal_end::throwing_fatal_end() {
  platform::set_fatal_handler([](std::string_view message) { throw fatal_error(std::string(message)); });
}

// The handler is set to nullptr, not back to whatever handler was installed before.
throwing_fatal_end::~throwing_fatal_end() { platform::set_fatal_handler(nullptr); }

platform::answer fake_window::ask(const platform::question& q) {
  questions.push_back(q);
  if (answers.empty()) return platform::answer::cancel;
  const auto next = answers.front();
  answers.pop_front();
  return next;
}

std::optional<std::string> fake_window::choose_directory() {
  if (directories.empty()) return std::nullopt;
  auto next = directories.front();
  directories.pop_front();
  return next;
}

std::optional<std::string> fake_window::choose_replacement_file() {
  if (chosen_files.empty()) return std::nullopt;
  auto next = chosen_files.front();
  chosen_files.pop_front();
  return next;
}

// to_save is recorded before the empty check, so a cancelled chooser still appears in
// mod_set_to_save.
std::optional<std::string> fake_window::choose_mod_set(bool to_save) {
  mod_set_to_save.push_back(to_save);
  if (mod_sets.empty()) return std::nullopt;
  auto next = mod_sets.front();
  mod_sets.pop_front();
  return next;
}

std::optional<std::size_t> fake_window::choose_row(const platform::row_choice& choice) {
  row_choices.push_back(choice);
  if (rows.empty()) return std::nullopt;
  const auto next = rows.front();
  rows.pop_front();
  return next;
}

}  // namespace testing_support
