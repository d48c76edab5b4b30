#include "commands/extraction_walk.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "archive/entry_name_safety.h"
#include "archive/extract_entry.h"
#include "commands/parallel_writer.h"

namespace commands {

namespace {

constexpr std::size_t names_shown = 5;
// A run above either size shows a progress bar.
constexpr std::size_t few_files = 20;
constexpr std::int64_t few_bytes = 8 * 1024 * 1024;

// The directory that the user chose or the game's; entries' paths go below it.
std::string base_directory(const archive::session& state, const extraction_options& options) {
  return options.mode == target_mode::original ? state.game_directory : options.chosen_directory + "\\";
}

std::string output_directory(const std::string& base, std::string_view path, const extraction_options& options) {
  std::string directory = base;
  if (options.mode != target_mode::chosen_flat) directory += path;
  return directory;
}

// Whether every directory of an entry's path below the base is a directory
// of its own and not a symbolic link that would lead the data elsewhere.
// The walk asks once per path; directories found sound are remembered, since
// paths share their first directories.
class link_free_paths {
 public:
  link_free_paths(platform::files& fs, std::string base) : fs_(fs), base_(std::move(base)) {}

  bool sound(std::string_view path) {
    for (std::size_t end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1)) {
      const std::string prefix(path.substr(0, end + 1));
      if (checked_.count(prefix) != 0) continue;
      if (fs_.is_link(base_ + std::string(path.substr(0, end)))) return false;
      checked_.insert(prefix);
    }
    return true;
  }

 private:
  platform::files& fs_;
  std::string base_;
  std::unordered_set<std::string> checked_;
};

// The progress bar: units are bytes, plus one per entry so that empty files
// move it too. It is updated when its thousandth changes, not per entry.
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

  void advance(const archive::entry_type& entry) {
    done_ += std::max<std::int32_t>(entry.data_size, 0) + 1;
    const std::int64_t step = done_ * 1000 / total_;
    if (!shown_ || step == last_step_) return;
    last_step_ = step;
    window_.show_progress(done_, total_);
  }

 private:
  platform::main_window& window_;
  std::int64_t total_ = 0;
  std::int64_t done_ = 0;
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
  archive::extraction_source source{state.archive_path, seams.fs, seams.window};
  archive_opener archive(source);
  extraction_outcome outcome;
  progress_bar progress(seams.window, state.cat, rows);
  platform::answer answer = platform::answer::ok;  // ok stands for "not asked yet"
  bool asked = false;
  const std::string base = base_directory(state, options);
  link_free_paths paths(seams.fs, base);
  // What the run learnt of each path of the catalogue (by where its text
  // lies): a million entries share a few thousand paths.
  struct path_state {
    bool sound = false;  // no linked directory on the way
    bool ready = false;  // an entry was written there: the directory exists
    bool made = false;   // and this run made it, so it holds only what the run wrote
  };
  std::unordered_map<std::uint32_t, path_state> paths_seen;
  // The targets written into directories that the run made, as one bit of
  // each one's hash: a clear bit proves a name free there, a set one (now
  // and then another name's) gets a look at the disk. Half a megabyte, and
  // no memory per name.
  constexpr std::size_t written_bits = std::size_t{1} << 22;
  std::vector<bool> written_in_made(written_bits);
  const auto bit_of = [](const std::string& text) { return std::hash<std::string>{}(text) & (written_bits - 1); };

  // Writer threads, for a run that can use them.
  std::unique_ptr<parallel_writer> writers;
  if (options.writers > 1 && options.on_failure && options.overwrite != overwrite_policy::ask) {
    writers = std::make_unique<parallel_writer>(seams.fs, options.writers);
    if (!writers->running()) writers.reset();
  }
  // One entry written here, on the walk's thread.
  const auto write_here = [&](const archive::entry_type& entry, std::string_view name, const std::string& directory,
                              const archive::target_facts& facts) {
    if (!options.on_failure) {
      archive::extract_entry(entry, name, directory, source, facts);
      return true;
    }
    if (const auto failed = archive::try_extract_entry(entry, name, directory, source, facts)) {
      options.on_failure(state.cat.full_name_of(entry), *failed);
      ++outcome.failed;
      return false;
    }
    return true;
  };
  // Entries a worker could not make as new files: written here, as the walk
  // would have, once the walk is between entries.
  std::vector<std::size_t> write_here_later;
  const auto finished = [&](parallel_writer::result& done) {
    const archive::entry_type& entry = state.cat.entries[done.row];
    switch (done.kind) {
      case parallel_writer::outcome::written:
        ++outcome.written;
        seams.window.set_status(archive::success_text(done.target));
        break;
      case parallel_writer::outcome::failed:
        options.on_failure(state.cat.full_name_of(entry), done.failure);
        ++outcome.failed;
        break;
      case parallel_writer::outcome::not_made:
        write_here_later.push_back(done.row);
        return;
    }
    progress.advance(entry);
  };
  const auto catch_up = [&] {
    for (const std::size_t row : write_here_later) {
      const archive::entry_type& entry = state.cat.entries[row];
      const std::string directory = output_directory(base, state.cat.path_of(entry), options);
      if (write_here(entry, state.cat.name_of(entry), directory, {true, false})) ++outcome.written;
      progress.advance(entry);
    }
    write_here_later.clear();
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
    auto [seen, first_time] = paths_seen.try_emplace(entry.path_at);
    path_state& known = seen->second;
    if (first_time) known.sound = options.mode == target_mode::chosen_flat || paths.sound(path);
    if (!archive::is_safe_to_write(path, name) || !known.sound) {
      if (outcome.first_refused.size() < names_shown)
        outcome.first_refused.push_back(archive::printable_name_of(state.cat.full_name_of(entry)));
      ++outcome.refused;
      progress.advance(entry);
      continue;
    }

    const std::string directory = output_directory(base, path, options);
    const std::string target = directory + std::string(name);
    if (writers && writers->pending(target)) {
      // The same name again: decide once the first one is on disk.
      writers->drain(finished);
      catch_up();
    }
    bool write = true;
    const bool name_in_use = known.made && !written_in_made[bit_of(target)] ? false : seams.fs.name_in_use(target);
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
      archive.open();
      const bool existed = known.ready || seams.fs.directory_exists(directory);
      const archive::target_facts facts{existed, name_in_use};
      const auto written = [&] {
        if (!known.ready) known = {known.sound, true, !existed};
        if (known.made) written_in_made[bit_of(target)] = true;
      };
      // A new small file in a directory that exists goes to a worker, with
      // its data read here in the archive's order.
      const unsigned char* data = nullptr;
      if (writers && existed && !name_in_use && source.read_ahead && entry.data_offset >= 0 &&
          entry.data_size >= 0 && entry.data_size <= archive::archive_read_ahead::small_entry &&
          std::int64_t{entry.data_offset} + entry.data_size <= source.read_ahead->length())
        data = source.read_ahead->bytes_at(entry.data_offset, entry.data_size);
      if (data) {
        written();
        parallel_writer::job work{row, directory, target, {data, data + entry.data_size}};
        writers->submit(std::move(work), finished);
        catch_up();
        continue;
      }
      // A directory is about to be made: every file queued before it is on
      // disk first, as when the walk writes them one by one.
      if (writers && !existed) {
        writers->drain(finished);
        catch_up();
      }
      if (write_here(entry, name, directory, facts)) {
        ++outcome.written;
        written();
      }
    } else {
      ++outcome.left_alone;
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
  std::string text = std::to_string(outcome.refused) +
                     " entries were not extracted because their names are unsafe: they could write outside "
                     "the target directory or to another file than their name says.\n";
  for (const auto& name : outcome.first_refused) text += "\n" + name;
  if (outcome.refused > static_cast<std::int64_t>(outcome.first_refused.size())) text += "\n...";
  return text;
}

}  // namespace commands
