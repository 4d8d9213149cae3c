#pragma once

// A sound service that counts the requests to apply the sound settings and records the item
// types whose use sound was asked for and the events posted, in order. Any thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/common/sound/sound_service.h"

namespace game::test {

class RecordingSoundService final : public ISoundService {
 public:
  struct Post {
    SoundEventId eventId;
    std::optional<int32_t> sceneObjectId;
    friend bool operator==(const Post&, const Post&) = default;
  };

  void ApplySoundSettings() override { ++_applied; }
  void PostEvent(SoundEventId eventId, std::optional<int32_t> sceneObjectId) override {
    std::lock_guard lock(_mutex);
    _posts.push_back({eventId, sceneObjectId});
  }
  void PostEventInventoryItems(int32_t itemTypeId) override {
    std::lock_guard lock(_mutex);
    _itemSounds.push_back(itemTypeId);
  }

  int Applied() const { return _applied.load(); }
  std::vector<int32_t> ItemSounds() const {
    std::lock_guard lock(_mutex);
    return _itemSounds;
  }
  std::vector<Post> Posts() const {
    std::lock_guard lock(_mutex);
    return _posts;
  }

 private:
  std::atomic<int> _applied{0};
  mutable std::mutex _mutex;
  std::vector<int32_t> _itemSounds;
  std::vector<Post> _posts;
};

}  // namespace game::test
