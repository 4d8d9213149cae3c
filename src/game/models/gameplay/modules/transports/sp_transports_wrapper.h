#pragma once

// The signed-in player's transports, over the player's data.

#include <memory>
#include <vector>

#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"

namespace game {

struct SceneObject;

class SpTransportsWrapper final : public SpSharedWrapper<TransportsWrapper> {
 public:
  SpTransportsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}

  const std::vector<std::shared_ptr<Transport>>& All() const override;
  bool IsMounted() const override;
  std::shared_ptr<Transport> MountedTransport() const override;
  // The transport kept in a stable object; null when the object is absent, not a building,
  // without a stable part, or when its transport is missing.
  std::shared_ptr<Transport> One(const SceneObject* sceneObject) const;
};

}  // namespace game
