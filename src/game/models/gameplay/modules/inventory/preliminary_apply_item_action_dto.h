#pragma once

// The item use's part of a preliminary action on the wire (key "x" of the action).

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "json/record.h"

namespace game {

struct PreliminaryApplyItemActionDto final {
  int32_t ContainerId = 0;  // of the used item
  int32_t StorageId = 0;
  int32_t SlotIndex = 0;
  int32_t Count = 0;  // items used
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  JSON_RECORD(PreliminaryApplyItemActionDto, JF(ContainerId, "t"), JF(StorageId, "s"),
              JF(SlotIndex, "o"), JF(Count, "c"), JF(PlayerPlace, "p"));
};

}  // namespace game
