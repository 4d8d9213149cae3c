#pragma once

// The world under one lock, kept in its file after every change when it has one. The file's
// writes are made one at a time, in the order of the changes, on a writer of the store's own
// (base::FileWriter): on the executor's tasks when the store has one, at the call otherwise.
// Change returns once its write is on the disk; ChangeLater returns at once, its write queued
// behind those before it, so a thread that must not wait for the disk (the client's main thread
// that starts an embedded stand-in) need not. Every write holds the whole world as it was at its
// change, and the last one stays.

#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "apps/local_server/world.h"
#include "base/executor.h"
#include "base/file_writer.h"

namespace local_server {

class WorldStore {
 public:
  // A world kept only in memory.
  explicit WorldStore(World world) : _world(std::move(world)) {}
  // The world kept at `path`, or a new one when there is none yet; its writes on the tasks of
  // `executor`, or at the call without one.
  explicit WorldStore(std::filesystem::path path,
                      std::shared_ptr<base::IExecutor> executor = nullptr);
  // Writes what is queued.
  ~WorldStore();
  WorldStore(const WorldStore&) = delete;
  WorldStore& operator=(const WorldStore&) = delete;

  // Runs `change` on the world under the lock, then keeps the world in its file; answers what
  // `change` answers. A failure to keep it is thrown to the caller; the change stays in memory.
  template <class F>
  std::invoke_result_t<F, World&> Change(F&& change) {
    auto failure = std::make_shared<std::exception_ptr>();
    if constexpr (std::is_void_v<std::invoke_result_t<F, World&>>) {
      {
        std::lock_guard lock(_mutex);
        std::forward<F>(change)(_world);
        KeepLocked(failure);
      }
      AwaitKept(*failure);
    } else {
      std::optional<std::invoke_result_t<F, World&>> result;
      {
        std::lock_guard lock(_mutex);
        result.emplace(std::forward<F>(change)(_world));
        KeepLocked(failure);
      }
      AwaitKept(*failure);
      return *std::move(result);
    }
  }
  // Runs `change` on the world under the lock and queues its write without waiting for it. A
  // failed write is thrown by the next Flush unless a later write has kept the world since.
  template <class F>
  void ChangeLater(F&& change) {
    std::lock_guard lock(_mutex);
    std::forward<F>(change)(_world);
    KeepLocked(nullptr);
  }
  // Returns once the queued writes are on the disk; throws the failure of the last one.
  void Flush();
  // Runs `read` on the world under the lock; answers what `read` answers.
  template <class F>
  std::invoke_result_t<F, const World&> Read(F&& read) const {
    std::lock_guard lock(_mutex);
    return std::forward<F>(read)(std::as_const(_world));
  }

  // A copy of the world as it is now.
  World Snapshot() const;

 private:
  // Queues the world's write; its failure, if any, goes to `failure`. Called under _mutex.
  void KeepLocked(const std::shared_ptr<std::exception_ptr>& failure);
  // Waits for the queued writes and throws `failure` when there is one.
  void AwaitKept(const std::exception_ptr& failure);

  mutable std::mutex _mutex;
  World _world;
  std::optional<std::filesystem::path> _path;
  std::shared_ptr<base::FileWriter> _writer;  // with a path only; flushed before the fields go
  std::mutex _failureMutex;                   // guards _lastFailure
  std::exception_ptr _lastFailure;  // of the last write that landed; none when it did well
};

}  // namespace local_server
