#pragma once

// An IUserNotesLoader that records each load and keeps its callback, for the test to end it:
// Succeed(i) runs the load's callback as a successful query would (storing no notes); a load the
// test never ends stands for a failed query, which is silent.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/alliances/user_notes_loader.h"

namespace game::test {

class RecordingUserNotesLoader final : public IUserNotesLoader {
 public:
  void LoadUserNotes(std::vector<int64_t> userIds, std::function<void()> loaded) override {
    std::lock_guard lock(_mutex);
    _loads.push_back({std::move(userIds), std::move(loaded)});
  }

  // The user ids of every load so far, in order.
  std::vector<std::vector<int64_t>> Loads() const {
    std::lock_guard lock(_mutex);
    std::vector<std::vector<int64_t>> ids;
    ids.reserve(_loads.size());
    for (const Load& load : _loads) ids.push_back(load.userIds);
    return ids;
  }

  // Runs the callback of load `index` (outside the lock); each runs once at most.
  void Succeed(size_t index) {
    std::function<void()> loaded;
    {
      std::lock_guard lock(_mutex);
      loaded = std::exchange(_loads.at(index).loaded, nullptr);
    }
    if (loaded) loaded();
  }

 private:
  struct Load {
    std::vector<int64_t> userIds;
    std::function<void()> loaded;
  };

  mutable std::mutex _mutex;  // guards _loads
  std::vector<Load> _loads;
};

}  // namespace game::test
