#pragma once
// Writes new files of an extraction on worker threads while the walk goes on
// deciding. A worker only ever makes a new file in a directory that the walk
// holds:
// a file without a name takes the data and then its name, which replaces
// nothing. All that could meet another entry's file (making directories,
// replacing files, the overwrite rules) stays with the walk, in the entries'
// order; the walk waits for the workers before it makes a directory or
// decides on a target that is still queued.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "archive/extract_entry.h"
#include "commands/target_directories.h"
#include "platform/files.h"

namespace commands {

class parallel_writer {
 public:
  struct job {
    std::size_t row = 0;
    target_directories::place_ptr where;
    std::string name;
    std::string target;  // the directory's text + name, as the status shows it
    std::vector<unsigned char> data;
    bool wants_identity = false;  // the walk tells the files it wrote by identity
  };
  enum class outcome {
    written,
    failed,    // `failure` says why; nothing is left behind
    not_made,  // no file without a name here, or the name was taken meanwhile: the walk writes it itself
    swapped,   // the directory was no longer at its name: nothing was written
  };
  struct result {
    std::size_t row = 0;
    target_directories::place_ptr where;
    std::string name;
    std::string target;
    outcome kind = outcome::written;
    archive::extraction_failure failure;
    bool wants_identity = false;
    std::optional<platform::file_identity> identity;  // of the file written, when the job wanted it
  };
  using on_finished = std::function<void(result&)>;

  // Up to `threads` workers, each with a files object of its own; none where
  // the seam gives none, and then running() is false.
  parallel_writer(platform::files& fs, unsigned threads);
  ~parallel_writer();
  parallel_writer(const parallel_writer&) = delete;
  parallel_writer& operator=(const parallel_writer&) = delete;

  bool running() const { return !workers_.empty(); }
  // Whether `target` is queued or being written (for the walk's thread only).
  bool pending(const std::string& target) const { return pending_.count(target) != 0; }

  // Each hands what has finished to `finished`, on the calling thread.
  // submit waits while the queue is full; drain until nothing is left.
  void submit(job work, const on_finished& finished);
  void collect(const on_finished& finished);
  void drain(const on_finished& finished);

 private:
  void run(platform::files& fs);
  void hand_over(std::unique_lock<std::mutex>& lock, const on_finished& finished);

  std::vector<std::unique_ptr<platform::files>> files_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::deque<job> queue_;
  std::deque<result> done_;
  std::size_t queued_bytes_ = 0;
  std::size_t in_flight_ = 0;  // submitted and not handed over
  bool stopping_ = false;
  std::unordered_set<std::string> pending_;
};

}  // namespace commands
