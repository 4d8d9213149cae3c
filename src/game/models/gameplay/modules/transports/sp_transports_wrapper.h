#pragma once

// The signed-in player's transports, over the player's data.

#include <memory>
#include <vector>

#include "core/models/events/event.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"

namespace game {

class IGameplayModelReadonly;
class SpInventoryWrapper;
struct SceneObject;

class SpTransportsWrapper final : public SpSharedWrapper<TransportsWrapper> {
 public:
  SpTransportsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);

  // The wrapper of the transports' container, which it reads from the player's data at every
  // call; a child of this wrapper.
  SpInventoryWrapper* Inventory() const noexcept { return _inventory.get(); }

  // The transports changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"Transports.OnChanged"};

  const std::vector<std::shared_ptr<Transport>>& All() const override;
  bool IsMounted() const override;
  std::shared_ptr<Transport> MountedTransport() const override;
  // Clears the mounted transport; no undo record.
  void Dismount() const;

  // The transport kept in a stable object; null when the object is absent, not a building,
  // without a stable part, or when its transport is missing.
  std::shared_ptr<Transport> One(const SceneObject* sceneObject) const;

 private:
  std::shared_ptr<SpInventoryWrapper> _inventory;
};

}  // namespace game
