#pragma once

// A sound service that counts the requests to apply the sound settings and records the item
// types whose use sound was asked for, in order. Any thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "plugins/sound/sound_service.h"

namespace plugins::test {

class RecordingSoundService final : public ISoundService {
 public:
  void ApplySoundSettings() override { ++_applied; }
  void PostEventInventoryItems(int32_t itemTypeId) override {
    std::lock_guard lock(_mutex);
    _itemSounds.push_back(itemTypeId);
  }

  int Applied() const { return _applied.load(); }
  std::vector<int32_t> ItemSounds() const {
    std::lock_guard lock(_mutex);
    return _itemSounds;
  }

 private:
  std::atomic<int> _applied{0};
  mutable std::mutex _mutex;
  std::vector<int32_t> _itemSounds;
};

}  // namespace plugins::test
