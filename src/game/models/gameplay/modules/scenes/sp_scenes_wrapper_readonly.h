#pragma once

// What readers of the model see of the signed-in player's scenes.

#include <cstdint>
#include <optional>

#include "core/models/events/event.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper.h"

namespace game {

class IGameplayModelReadonly;

class ISpScenesWrapperReadonly : public virtual IScenesWrapperReadonly {
 public:
  // Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpScenesWrapper.OnChanged"};
  mutable core::Event<IGameplayModelReadonly> OnTargetsChanged{"SpScenesWrapper.OnTargetsChanged"};

  virtual std::optional<int32_t> AttackTargetId() const = 0;
  virtual std::optional<int32_t> BuildingTargetId() const = 0;
};

}  // namespace game
