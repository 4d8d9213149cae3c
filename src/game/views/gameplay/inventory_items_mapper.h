#pragma once

// The item graphics entries of the project configuration by item type, as the sound service
// reads them. The inventory views implement and register it.

#include <cstdint>
#include <optional>

#include "game/models/common/sound_event_id.h"

namespace game {

struct InventoryItemMap {
  SoundEventId SoundOnUse = SoundEventId::None;  // None: no sound
};

class InventoryItemsMapper {
 public:
  virtual ~InventoryItemsMapper() = default;
  // The entry of an item type, cached after the first lookup; none without one.
  virtual std::optional<InventoryItemMap> GetInventoryItemMapByType(int32_t type) = 0;
};

}  // namespace game
