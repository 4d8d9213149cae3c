/*
 * Requests that carry a value are appended to one list per kind under a shared mutex, and those
 * without one only raise an atomic counter. Order is therefore kept within a kind but not between
 * kinds: an event and a listener move cannot be placed before or after each other. The readers
 * hand back copies or counts, so a test may look while other threads still post.
 */
#pragma once

// A sound service that counts the requests to apply the sound settings and records the item
// types whose use sound was asked for, the events, parameters, listener moves and mutes, each in
// order. Any thread.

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
  void ApplySoundSettings() override { ++_applied; }
  void MoveListenerToLayer(int32_t layerId) override {
    std::lock_guard lock(_mutex);
    _listenerLayers.push_back(layerId);
  }
  // An event without a scene object is kept as nullopt, so it stays distinct from one posted for
  // object 0.
  void PostEvent(SoundEventId eventId, std::optional<int32_t> sceneObjectId) override {
    std::lock_guard lock(_mutex);
    _events.emplace_back(eventId, sceneObjectId);
  }
  void SetRTPCValue(SoundRTPC rtpcId, float value) override {
    std::lock_guard lock(_mutex);
    _rtpcValues.emplace_back(rtpcId, value);
  }
  void PostEventInventoryItems(int32_t itemTypeId) override {
    std::lock_guard lock(_mutex);
    _itemSounds.push_back(itemTypeId);
  }
  // Mutes and unmutes are counted apart and no muted state is kept: Mute, Unmute, Mute gives 2 and
  // 1.
  void Mute() override { ++_mutes; }
  void Unmute() override { ++_unmutes; }

  int Applied() const { return _applied.load(); }
  int Mutes() const { return _mutes.load(); }
  int Unmutes() const { return _unmutes.load(); }
  std::vector<int32_t> ItemSounds() const {
    std::lock_guard lock(_mutex);
    return _itemSounds;
  }
  std::vector<std::pair<SoundEventId, std::optional<int32_t>>> Events() const {
    std::lock_guard lock(_mutex);
    return _events;
  }
  std::vector<std::pair<SoundRTPC, float>> RtpcValues() const {
    std::lock_guard lock(_mutex);
    return _rtpcValues;
  }
  std::vector<int32_t> ListenerLayers() const {
    std::lock_guard lock(_mutex);
    return _listenerLayers;
  }

 private:
  std::atomic<int> _applied{0};
  std::atomic<int> _mutes{0};
  std::atomic<int> _unmutes{0};
  // Guards the four lists below; the counters above are atomic and stay outside it. It is mutable
  // because the const readers lock it too.
  mutable std::mutex _mutex;
  std::vector<int32_t> _itemSounds;
  std::vector<std::pair<SoundEventId, std::optional<int32_t>>> _events;
  std::vector<std::pair<SoundRTPC, float>> _rtpcValues;
  std::vector<int32_t> _listenerLayers;
};

}  // namespace game::test
