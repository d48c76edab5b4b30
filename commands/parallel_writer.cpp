/*
 * Runs the extraction's file writes on worker threads. submit queues a job under mutex_ and wakes
 * a worker. The worker writes the job through write_job as a new file without a name that then
 * takes its name, and puts a result on done_. submit, collect and drain pass the finished results
 * to the caller's callback on the caller's thread. The queues, queued_bytes_, in_flight_ and
 * stopping_ are shared under mutex_, while pending_ is touched only by the walk's thread, outside
 * the lock.
 */
#include "commands/parallel_writer.h"

#include <system_error>
#include <utility>

#include "archive/new_file.h"
#include "platform/fatal.h"

namespace commands {

namespace {

// Enough to keep the workers busy, little enough to hold in memory.
constexpr std::size_t most_queued = 256;
// 16 MiB of job data waiting in the queue.
constexpr std::size_t most_queued_bytes = 16 << 20;

// Maps write_new_file's answer onto an outcome; a failed write has already put its reason into
// done.failure.
parallel_writer::outcome write_job(platform::files& fs, const parallel_writer::job& work,
                                   parallel_writer::result& done) {
  const auto write = [&](platform::file_handle file) {
    const auto size = static_cast<std::int64_t>(work.data.size());
    // Empty data needs no write call; a write shorter than the data counts as failed.
    if (size == 0 || fs.write(file, work.data.data(), size) == size) return true;
    done.failure = {platform::msg_error_writing, fs.last_error()};
    return false;
  };
  // Looked at last, so that a swap of the directory until now is found.
  const auto in_place = [&] { return target_directories::still_in_place(*work.where, fs); };
  switch (archive::write_new_file(fs, *work.where->directory, work.name, write, in_place,
                                  work.wants_identity ? &done.identity : nullptr)) {
    case archive::new_file_result::named:
      return parallel_writer::outcome::written;
    case archive::new_file_result::write_failed:
      return parallel_writer::outcome::failed;
    case archive::new_file_result::withdrawn:
      return parallel_writer::outcome::swapped;
    case archive::new_file_result::not_made:
      break;
  }
  return parallel_writer::outcome::not_made;
}

}  // namespace

// Stops at the first thread for which the seam gives no files object.
parallel_writer::parallel_writer(platform::files& fs, unsigned threads) {
  for (unsigned k = 0; k < threads; ++k) {
    std::unique_ptr<platform::files> own = fs.for_another_thread();
    if (!own) break;
    files_.push_back(std::move(own));
  }
  for (auto& own : files_) {
    try {
      // files_ is complete before the first thread starts, so the files object each worker holds
      // by reference never moves.
      workers_.emplace_back([this, &fs = *own] { run(fs); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer workers, or none and the walk writes alone
    }
  }
}

parallel_writer::~parallel_writer() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

// A worker returns only once stopping_ is set and the queue is empty, so jobs queued before
// destruction are still written.
void parallel_writer::run(platform::files& fs) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    job work = std::move(queue_.front());
    queue_.pop_front();
    // Bytes leave the count as soon as a job is taken, so submit's limit weighs only jobs still
    // waiting.
    queued_bytes_ -= work.data.size();
    lock.unlock();

    result done;
    done.row = work.row;
    done.kind = write_job(fs, work, done);
    done.wants_identity = work.wants_identity;
    done.where = std::move(work.where);
    done.name = std::move(work.name);
    done.target = std::move(work.target);
    work = job{};  // the data goes before the lock is taken

    lock.lock();
    // in_flight_ stays as it is until hand_over passes the result on, so drain waits for the
    // callback too.
    done_.push_back(std::move(done));
    work_done_.notify_all();
  }
}

// Called with the lock held. It lets the lock go around each callback, so workers can keep adding
// results meanwhile.
void parallel_writer::hand_over(std::unique_lock<std::mutex>& lock, const on_finished& finished) {
  while (!done_.empty()) {
    result done = std::move(done_.front());
    done_.pop_front();
    --in_flight_;
    lock.unlock();
    pending_.erase(done.target);
    finished(done);
    lock.lock();
  }
}

// Waits only while other jobs are queued: a 20 MiB job goes into an empty queue, but behind a
// queued 1 MiB job it waits until 1 + 20 fits within 16 MiB again.
void parallel_writer::submit(job work, const on_finished& finished) {
  pending_.insert(work.target);
  std::unique_lock<std::mutex> lock(mutex_);
  hand_over(lock, finished);
  while (!queue_.empty() && (queue_.size() >= most_queued || queued_bytes_ + work.data.size() > most_queued_bytes)) {
    work_done_.wait(lock, [this] { return !done_.empty(); });
    hand_over(lock, finished);
  }
  queued_bytes_ += work.data.size();
  queue_.push_back(std::move(work));
  ++in_flight_;
  lock.unlock();
  // A single worker is woken, once the lock is free.
  work_ready_.notify_one();
}

// Passes on what has finished, without waiting.
void parallel_writer::collect(const on_finished& finished) {
  std::unique_lock<std::mutex> lock(mutex_);
  hand_over(lock, finished);
}

// Returns once every submitted job has been passed to `finished`.
void parallel_writer::drain(const on_finished& finished) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    hand_over(lock, finished);
    if (in_flight_ == 0) return;
    work_done_.wait(lock, [this] { return !done_.empty(); });
  }
}

}  // namespace commands
