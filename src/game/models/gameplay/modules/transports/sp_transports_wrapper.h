#pragma once

// The signed-in player's transports, over the player's data.

#include <memory>
#include <vector>

#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"

namespace game {

class SpInventoryWrapper;

class SpTransportsWrapper final : public SpSharedWrapper<TransportsWrapper> {
 public:
  SpTransportsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);

  // The wrapper of the transports' container, which it reads from the player's data at every
  // call; a child of this wrapper.
  SpInventoryWrapper* Inventory() const noexcept { return _inventory.get(); }

  const std::vector<std::shared_ptr<Transport>>& All() const override;
  bool IsMounted() const override;
  std::shared_ptr<Transport> MountedTransport() const override;

 private:
  std::shared_ptr<SpInventoryWrapper> _inventory;
};

}  // namespace game
