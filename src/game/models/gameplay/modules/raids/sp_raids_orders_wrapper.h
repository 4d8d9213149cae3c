#pragma once

// The player's PvP chest-opening orders, a child of the raid wrapper over the same player data.
// Only one chest opens at a time in the whole account.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ISceneWrapperReadonly;

class ISpRaidsOrdersWrapperReadonly {
 public:
  virtual ~ISpRaidsOrdersWrapperReadonly() = default;

  // The orders, or an empty sequence when the raid part is missing.
  virtual const std::vector<std::shared_ptr<RaidChestOpenOrder>>& All() const = 0;
  // The first order with the id, or null.
  virtual std::shared_ptr<RaidChestOpenOrder> One(int32_t id) const = 0;
  // As One, or LogicException (code 0) naming the held orders ("{id} → {chest type}").
  virtual std::shared_ptr<RaidChestOpenOrder> Required(int32_t id) const = 0;
  // The table exists in the scene and is a thief's table of any level, its open slot holds a
  // chest that has not expired at `now`, and no order exists; each failure a LogicException.
  virtual void EnsureCanStart(const ISceneWrapperReadonly& scene, int32_t tableId,
                              base::DateTime now) const = 0;
  // The order exists, is not completed at `now`, and the player affords its boost price (code 5).
  virtual void EnsureCanBoost(int32_t orderId, base::DateTime now) const = 0;
};

class SpRaidsOrdersWrapper final : public UserGameplayWrapper,
                                   public ISpRaidsOrdersWrapperReadonly {
 public:
  SpRaidsOrdersWrapper(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  const std::vector<std::shared_ptr<RaidChestOpenOrder>>& All() const override;
  std::shared_ptr<RaidChestOpenOrder> One(int32_t id) const override;
  std::shared_ptr<RaidChestOpenOrder> Required(int32_t id) const override;
  void EnsureCanStart(const ISceneWrapperReadonly& scene, int32_t tableId,
                      base::DateTime now) const override;
  void EnsureCanBoost(int32_t orderId, base::DateTime now) const override;

  // A new order under NextOrderId for the chest on the table, filled at the time service's
  // current time; the counter's increase and the appended order are undone.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Start(const ISceneWrapperReadonly& scene,
                                                   int32_t tableId);
  // The order completes at `now`; the undo restores its time.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Boost(int32_t orderId, base::DateTime now);
  // Removes the chest, with its slot, from the table, and the order.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Stop(int32_t orderId);
  [[nodiscard]] UndoStatePtr<IGameplayModel> Remove(
      const std::shared_ptr<RaidChestOpenOrder>& order);

 private:
  const StaticData& StaticRows() const;
};

}  // namespace game
