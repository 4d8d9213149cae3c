#pragma once

// The world under one lock, kept in its file after every change when it has one.

#include <filesystem>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "apps/local_server/world.h"

namespace local_server {

class WorldStore {
 public:
  // A world kept only in memory.
  explicit WorldStore(World world) : _world(std::move(world)) {}
  // The world kept at `path`, or a new one when there is none yet.
  explicit WorldStore(std::filesystem::path path);

  // Runs `change` on the world under the lock, then keeps the world in its file; answers what
  // `change` answers. A failure to keep it is thrown to the caller; the change stays in memory.
  template <class F>
  std::invoke_result_t<F, World&> Change(F&& change) {
    std::lock_guard lock(_mutex);
    if constexpr (std::is_void_v<std::invoke_result_t<F, World&>>) {
      std::forward<F>(change)(_world);
      KeepLocked();
    } else {
      auto result = std::forward<F>(change)(_world);
      KeepLocked();
      return result;
    }
  }
  // Runs `read` on the world under the lock; answers what `read` answers.
  template <class F>
  std::invoke_result_t<F, const World&> Read(F&& read) const {
    std::lock_guard lock(_mutex);
    return std::forward<F>(read)(std::as_const(_world));
  }

  // A copy of the world as it is now.
  World Snapshot() const;

 private:
  void KeepLocked();

  mutable std::mutex _mutex;
  World _world;
  std::optional<std::filesystem::path> _path;
};

}  // namespace local_server
