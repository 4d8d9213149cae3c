#pragma once

// The player's PvP chest-opening orders, a child of the raid wrapper over the same player data.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ISpRaidsOrdersWrapperReadonly {
 public:
  virtual ~ISpRaidsOrdersWrapperReadonly() = default;

  // The orders, or an empty sequence when the raid part is missing.
  virtual const std::vector<std::shared_ptr<RaidChestOpenOrder>>& All() const = 0;
  // The first order with the id, or null.
  virtual std::shared_ptr<RaidChestOpenOrder> One(int32_t id) const = 0;
};

class SpRaidsOrdersWrapper final : public UserGameplayWrapper,
                                   public ISpRaidsOrdersWrapperReadonly {
 public:
  SpRaidsOrdersWrapper(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  const std::vector<std::shared_ptr<RaidChestOpenOrder>>& All() const override;
  std::shared_ptr<RaidChestOpenOrder> One(int32_t id) const override;
};

}  // namespace game
