#pragma once

// A writer sequence for whole files: replacements as WriteFileMovingAside or WriteFileReplacing
// make them (a temporary file flushed to the disk, then renamed over the file) and removals,
// queued and done one at a time in queueing order as tasks of an executor, so that the thread
// that asks for a write does not wait for the disk. Each write is as durable as the helper it
// runs; only its time moves.
//
//   auto writer = FileWriter::Create(executor);
//   writer->Replace(path, text, [](const FileWriter::Outcome& outcome) { ... });
//   writer->Pending(path);  // the queued text, until it has landed
//   writer->Flush();        // at stop: everything queued so far is on the disk
//
// Ownership: shared; a queued task holds the writer weakly, and the writer's destructor writes
// what is still queued.
//
// Threads: every call from any thread. Writes run one at a time, on a task of the executor or on
// a thread in Flush, in the order they were queued, so two writes of one file land in that order
// and the last one stays. Pending answers the newest queued content of a file until its last
// queued write has landed, so a read through it sees every write it asked for. `done` runs on the
// writing thread, outside the writer's lock, after the write and before Flush counts it as done;
// it must not call Flush.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/executor.h"

namespace base {

class FileWriter final : public std::enable_shared_from_this<FileWriter> {
 public:
  // How a write ended.
  struct Outcome {
    std::filesystem::path path;
    // Where what stood in the file's place went (a replacement that moves aside only).
    std::optional<std::filesystem::path> movedAside;
    std::exception_ptr error;  // none when the write landed
  };
  using Done = std::function<void(const Outcome&)>;

  // Writes as tasks of `executor`; without one each write runs at its call.
  static std::shared_ptr<FileWriter> Create(std::shared_ptr<IExecutor> executor);
  // The process's writer, over ProcessExecutor(); never destroyed.
  static const std::shared_ptr<FileWriter>& Shared();

  // Writes what is still queued.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Queues the replacement of `path` by `data` after the writes queued before it, as
  // WriteFileMovingAside when `moveAside` says so and as WriteFileReplacing otherwise.
  void Replace(std::filesystem::path path, std::string data, bool moveAside, Done done = {});
  // Queues the removal of `path`; a missing file is no failure.
  void Remove(std::filesystem::path path, Done done = {});

  // While a write of `path` is queued or under way, what the file holds once it has landed: its
  // text, or none for a removal. No answer when no write of it is pending.
  std::optional<std::optional<std::string>> Pending(const std::filesystem::path& path) const;

  // Returns once every write queued before the call has landed or failed (and its `done` has
  // run): writes them on the calling thread while no other thread writes, waits otherwise.
  void Flush();

 private:
  explicit FileWriter(std::shared_ptr<IExecutor> executor);

  enum class Kind { kReplace, kReplaceMovingAside, kRemove };
  struct Job {
    Kind kind = Kind::kReplace;
    std::filesystem::path path;
    std::shared_ptr<const std::string> data;  // none for a removal
    Done done;
  };
  // The newest queued content of a file, and how many of its writes have not landed.
  struct PendingFile {
    std::shared_ptr<const std::string> data;
    std::size_t writes = 0;
  };

  void Enqueue(Job job);
  // Runs queued jobs until the queue is empty; the caller has claimed _writing.
  void Drain();
  static Outcome Run(const Job& job);

  const std::shared_ptr<IExecutor> _executor;
  mutable std::mutex _mutex;  // guards the fields below
  std::condition_variable _landed;
  std::deque<Job> _queue;
  std::map<std::string, PendingFile> _pending;  // by path
  uint64_t _queuedCount = 0;                    // writes ever queued
  uint64_t _doneCount = 0;                      // of them, landed or failed, their `done` run
  bool _writing = false;                        // a thread runs Drain
  bool _scheduled = false;                      // a task of the executor is queued to drain
};

}  // namespace base
