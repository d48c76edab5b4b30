#include "commands/extraction_walk.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "archive/entry_name_safety.h"
#include "archive/extract_entry.h"
#include "commands/counted_text.h"
#include "commands/parallel_writer.h"
#include "commands/protected_targets.h"
#include "commands/status_texts.h"
#include "commands/target_directories.h"
#include "commands/user_paths.h"
#include "platform/fatal.h"

namespace commands {

namespace {

constexpr std::size_t names_shown = 5;
constexpr const char* reason_linked_directory = "a link stands where its directory should be";
// A run above either size shows a progress bar.
constexpr std::size_t few_files = 20;
constexpr std::int64_t few_bytes = 8 * 1024 * 1024;

// The directory that the user chose or the game's; entries' paths go below it.
// A chosen directory is the user's own: its paths take the system's separator.
std::string base_directory(const archive::session& state, const extraction_options& options) {
  return options.mode == target_mode::original ? state.game_directory
                                               : below_user_folder(options.chosen_directory, {});
}

std::string output_directory(const std::string& base, std::string_view path, const extraction_options& options) {
  switch (options.mode) {
    case target_mode::original: return base + std::string(path);
    case target_mode::chosen_tree: return below_user_folder(options.chosen_directory, path);
    case target_mode::chosen_flat: break;
  }
  return base;
}

// How many directories a run keeps open: enough for the directories of most
// archives, a part of what the process may hold (writer threads hold more
// while their files are queued).
std::size_t directories_held() {
  return std::clamp<std::size_t>(platform::open_files_allowed() / 4, 16, 4096);
}

// The progress bar: units are bytes, plus one per entry so that empty files
// move it too. It moves with the pieces of a large entry as they are
// written, and is updated when its thousandth changes, not per piece.
class progress_bar {
 public:
  progress_bar(platform::main_window& window, const archive::catalogue& cat, const std::vector<std::size_t>& rows)
      : window_(window) {
    std::int64_t bytes = 0;
    for (const std::size_t row : rows)
      if (row < cat.entries.size()) bytes += std::max<std::int32_t>(cat.entries[row].data_size, 0);
    total_ = bytes + static_cast<std::int64_t>(rows.size());
    shown_ = rows.size() > few_files || bytes > few_bytes;
    if (shown_) window_.show_progress(0, total_);
  }
  ~progress_bar() {
    if (shown_) window_.show_progress(0, 0);
  }
  progress_bar(const progress_bar&) = delete;
  progress_bar& operator=(const progress_bar&) = delete;

  // Bytes of the entry being written, as its pieces are copied. A piece
  // heard again (the write started over) never moves the bar past the entry.
  void bytes_written(std::int64_t bytes) {
    within_ = std::min(within_ + std::max<std::int64_t>(bytes, 0), total_ - done_);
    show(done_ + within_);
  }
  void advance(const archive::entry_type& entry) {
    done_ += std::max<std::int32_t>(entry.data_size, 0) + 1;
    within_ = 0;
    show(done_);
  }

 private:
  void show(std::int64_t at) {
    const std::int64_t step = at * 1000 / total_;
    if (!shown_ || step == last_step_) return;
    last_step_ = step;
    window_.show_progress(at, total_);
  }

  platform::main_window& window_;
  std::int64_t total_ = 0;
  std::int64_t done_ = 0;
  std::int64_t within_ = 0;
  std::int64_t last_step_ = 0;
  bool shown_ = false;
};

// The archive is opened once for a run, at the first entry written, and
// closed at its end. When it cannot be opened, extract_entry meets that itself.
class archive_opener {
 public:
  explicit archive_opener(archive::extraction_source& source) : source_(source) {}
  ~archive_opener() {
    if (source_.archive_file != platform::no_file) source_.fs.close(source_.archive_file);
  }
  archive_opener(const archive_opener&) = delete;
  archive_opener& operator=(const archive_opener&) = delete;
  void open() {
    if (!tried_) source_.archive_file = source_.fs.open_read(source_.archive_path);
    if (!tried_ && source_.archive_file != platform::no_file) {
      read_ahead_ = std::make_unique<archive::archive_read_ahead>(source_.fs, source_.archive_file);
      source_.read_ahead = read_ahead_.get();
    }
    tried_ = true;
  }

 private:
  archive::extraction_source& source_;
  std::unique_ptr<archive::archive_read_ahead> read_ahead_;
  bool tried_ = false;
};

}  // namespace

extraction_outcome extract_rows(const archive::session& state, const platform::seams& seams,
                                const std::vector<std::size_t>& rows, const extraction_options& options) {
  archive::extraction_source source{state.archive_path, seams.fs};
  archive_opener archive(source);
  extraction_outcome outcome;
  progress_bar progress(seams.window, state.cat, rows);
  source.on_bytes = [&progress](std::int64_t bytes) { progress.bytes_written(bytes); };
  platform::answer answer = platform::answer::ok;  // ok stands for "not asked yet"
  bool asked = false;
  const std::string base = base_directory(state, options);
  // Every file is written beneath the base through directories held open.
  target_directories directories(seams.fs, base, directories_held());
  protected_targets protect(seams.fs, state);
  bool archive_looked_at = false;
  // The files this run wrote into directories that it did not make, by
  // identity: a name that meets one of them again meets the run's own file,
  // not one that was there before. (Every file in a directory that the run
  // made is its own.)
  identity_set written_by_run;
  // The names this run gave in directories that it made, as one bit of a
  // hash of the directory and the name (letter case and characters beyond
  // ASCII folded, so that names one file system takes as one share a bit):
  // a clear bit proves a name free there without a look at the disk, a set
  // one (now and then another name's) gets a look. Half a megabyte, and no
  // memory per name.
  constexpr std::size_t name_bits = std::size_t{1} << 22;
  std::vector<bool> named_in_made(name_bits);
  const auto bit_of = [](const platform::file_identity& directory, std::string_view name) {
    std::uint64_t hash = identity_hash{}(directory);
    for (unsigned char c : name) {
      c = c >= 0x80 ? 0x80 : (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
      hash = (hash ^ c) * 0x100000001B3ull;
    }
    return static_cast<std::size_t>(hash & (name_bits - 1));
  };

  const auto refuse = [&](const archive::entry_type& entry, const char* reason) {
    if (outcome.first_refused.size() < names_shown) {
      std::string shown = archive::printable_name_of(state.cat.full_name_of(entry));
      if (reason) shown.append(" (").append(reason).append(")");
      outcome.first_refused.push_back(std::move(shown));
    }
    ++outcome.refused;
  };
  // A failure goes to on_failure, or ends the program where there is none.
  const auto failed = [&](const archive::entry_type& entry, const archive::extraction_failure& failure) {
    if (!options.on_failure) platform::fatal_end(failure.message);
    options.on_failure(state.cat.full_name_of(entry), failure);
    ++outcome.failed;
  };
  const auto note_written = [&](const std::string& target, bool made_here,
                                const std::optional<platform::file_identity>& identity) {
    ++outcome.written;
    if (options.on_written) options.on_written(target);
    if (!made_here && identity) written_by_run.insert(*identity);
  };

  // Writer threads, for a run that can use them.
  std::unique_ptr<parallel_writer> writers;
  if (options.writers > 1 && options.on_failure && options.overwrite != overwrite_policy::ask) {
    writers = std::make_unique<parallel_writer>(seams.fs, options.writers);
    if (!writers->running()) writers.reset();
  }
  // One entry written here, on the walk's thread.
  const auto write_here = [&](const archive::entry_type& entry, const target_directories::place& where,
                              const std::string& directory_text, std::string_view name, bool name_in_use) {
    if (!target_directories::still_in_place(where, seams.fs)) {
      refuse(entry, reason_linked_directory);
      directories.look_again();
      return;
    }
    std::optional<platform::file_identity> identity;
    const archive::extraction_target target{*where.directory, directory_text, name, name_in_use};
    seams.window.set_status(status_busy);
    if (const auto failure = archive::try_extract_entry(entry, target, source, where.made_here ? nullptr : &identity)) {
      failed(entry, *failure);
      return;
    }
    const std::string written = directory_text + std::string(name);
    seams.window.set_status(status_written(written));
    note_written(written, where.made_here, identity);
  };
  // Entries a worker could not make as new files: written here, as the walk
  // would have, once the walk is between entries.
  std::vector<parallel_writer::result> write_here_later;
  const auto finished = [&](parallel_writer::result& done) {
    const archive::entry_type& entry = state.cat.entries[done.row];
    switch (done.kind) {
      case parallel_writer::outcome::written:
        note_written(done.target, !done.wants_identity, done.identity);
        seams.window.set_status(status_written(done.target));
        break;
      case parallel_writer::outcome::failed:
        failed(entry, done.failure);
        break;
      case parallel_writer::outcome::not_made:
        write_here_later.push_back(std::move(done));
        return;
      case parallel_writer::outcome::swapped:
        refuse(entry, reason_linked_directory);
        directories.look_again();
        break;
    }
    progress.advance(entry);
  };
  const auto catch_up = [&] {
    for (parallel_writer::result& later : write_here_later) {
      const archive::entry_type& entry = state.cat.entries[later.row];
      const std::string directory_text = later.target.substr(0, later.target.size() - later.name.size());
      write_here(entry, *later.where, directory_text, later.name, false);
      progress.advance(entry);
    }
    write_here_later.clear();
  };

  // The same name again, or a directory about to be made: every file queued
  // before is on disk first, as when the walk writes them one by one.
  const std::function<void()> queued_on_disk = [&] {
    if (!writers) return;
    writers->drain(finished);
    catch_up();
  };

  for (const std::size_t row : rows) {
    if (row >= state.cat.entries.size()) break;
    if (writers) {
      writers->collect(finished);
      catch_up();
    }
    const archive::entry_type& entry = state.cat.entries[row];
    const std::string_view path = state.cat.path_of(entry);
    const std::string_view name = state.cat.name_of(entry);
    if (!archive::is_safe_to_write(path, name)) {
      refuse(entry, nullptr);
      progress.advance(entry);
      continue;
    }
    const std::string_view directory_path = options.mode == target_mode::chosen_flat ? std::string_view() : path;
    const std::string directory_text = output_directory(base, path, options);
    const std::string target = directory_text + std::string(name);
    if (writers && writers->pending(target)) queued_on_disk();
    if (!archive_looked_at) {
      archive_looked_at = true;
      archive.open();
      protect.opened_archive(source.archive_file);
    }

    const auto place = directories.resolve(directory_path, queued_on_disk);
    if (place.kind == target_directories::status::link) {
      refuse(entry, reason_linked_directory);
      progress.advance(entry);
      continue;
    }
    if (place.kind == target_directories::status::failed) {
      failed(entry, {platform::msg_create_dirs, place.failure_reason});
      progress.advance(entry);
      continue;
    }
    const target_directories::place& where = *place.where;
    const std::string name_text(name);
    const std::size_t bit = where.made_here ? bit_of(where.directory->identity, name) : 0;
    const platform::name_look look =
        where.made_here && !named_in_made[bit] ? platform::name_look{} : seams.fs.look_in(*where.directory, name_text);
    if (const char* reason = protect.reason(*where.directory, name_text, look)) {
      refuse(entry, reason);
      progress.advance(entry);
      continue;
    }
    // A directory at the name is no file to keep or replace: the write fails on it and says so.
    const bool name_in_use =
        look.kind != platform::file_kind::missing && (look.kind != platform::file_kind::directory || look.link);
    bool write = true;
    if (name_in_use) {
      if (options.overwrite == overwrite_policy::ask && !asked) {
        answer = seams.window.ask({overwrite_question_text, overwrite_question_caption,
                                   platform::buttons::yes_no_cancel, {}});
        asked = true;
      }
      write = options.overwrite == overwrite_policy::yes ||
              (options.overwrite == overwrite_policy::ask && answer == platform::answer::yes);
    }
    if (write) {
      if (where.made_here) named_in_made[bit] = true;
      // A new small file goes to a worker, with its data read here in the archive's order.
      const unsigned char* data = nullptr;
      if (writers && !name_in_use && source.read_ahead && entry.data_offset >= 0 && entry.data_size >= 0 &&
          entry.data_size <= archive::archive_read_ahead::small_entry &&
          std::int64_t{entry.data_offset} + entry.data_size <= source.read_ahead->length())
        data = source.read_ahead->bytes_at(entry.data_offset, entry.data_size);
      if (data) {
        parallel_writer::job work{row, place.where, name_text, target, {data, data + entry.data_size},
                                  !where.made_here};
        writers->submit(std::move(work), finished);
        catch_up();
        continue;
      }
      write_here(entry, where, directory_text, name, name_in_use);
    } else {
      const bool runs_own = where.made_here || (look.identity && written_by_run.count(*look.identity) != 0);
      ++(runs_own ? outcome.kept_earlier : outcome.left_alone);
    }
    progress.advance(entry);

    if (asked && answer != platform::answer::yes && answer != platform::answer::no) {
      seams.window.set_status(cancelled_status);
      outcome.cancelled = true;
      break;
    }
  }

  if (writers) {
    writers->drain(finished);
    catch_up();
  }
  if (outcome.refused > 0) seams.window.show_message(refused_message(outcome));
  return outcome;
}

std::string refused_message(const extraction_outcome& outcome) {
  const bool one = outcome.refused == 1;
  std::string text = counted(outcome.refused, "entry was", "entries were") + " not extracted because " +
                     (one ? "its name is" : "their names are") +
                     " unsafe: " + (one ? "it" : "they") +
                     " could write outside the target directory or to another file than " + (one ? "its" : "their") +
                     " name says.\n";
  for (const auto& name : outcome.first_refused) text += "\n" + name;
  if (outcome.refused > static_cast<std::int64_t>(outcome.first_refused.size())) text += "\n...";
  return text;
}

}  // namespace commands
