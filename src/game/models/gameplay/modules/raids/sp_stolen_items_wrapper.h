#pragma once

// The items the player lost and may buy back, a child of the raid wrapper over the same player
// data.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class IGameplayModelReadonly;
struct InventoryItem;

class ISpStolenItemsWrapperReadonly {
 public:
  virtual ~ISpStolenItemsWrapperReadonly() = default;

  // The entries, or an empty sequence.
  virtual const std::vector<std::shared_ptr<StolenItemInfo>>& All() const = 0;
  // The entry with the id, or null.
  virtual std::shared_ptr<StolenItemInfo> One(int32_t id) const = 0;
  // The first entry of the item type, or null.
  virtual std::shared_ptr<StolenItemInfo> One(InventoryItemTypeId typeId) const = 0;
  // As One, or LogicException (code 0).
  virtual std::shared_ptr<StolenItemInfo> Required(int32_t id) const = 0;
  virtual std::shared_ptr<StolenItemInfo> Required(InventoryItemTypeId typeId) const = 0;
  // The entry exists, the count is above 0 and at most the entry's Count (LogicException code 0),
  // and the player affords count × the price of one item (code 5).
  virtual void EnsureCanRedeem(int32_t id, int32_t count) const = 0;

  // The stolen items changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpStolenItemsWrapper.OnChanged"};
};

class SpStolenItemsWrapper final : public UserGameplayWrapper,
                                   public ISpStolenItemsWrapperReadonly {
 public:
  SpStolenItemsWrapper(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  const std::vector<std::shared_ptr<StolenItemInfo>>& All() const override;
  std::shared_ptr<StolenItemInfo> One(int32_t id) const override;
  std::shared_ptr<StolenItemInfo> One(InventoryItemTypeId typeId) const override;
  std::shared_ptr<StolenItemInfo> Required(int32_t id) const override;
  std::shared_ptr<StolenItemInfo> Required(InventoryItemTypeId typeId) const override;
  void EnsureCanRedeem(int32_t id, int32_t count) const override;

  // Records `count` of the item lost at death under NextId (whose increase is not undone),
  // expiring StolenItemsExpireTime after the time service's current time, with the item's
  // durability share; the appended entry is undone. A PvP chest is not recorded, and nothing is
  // recorded (with a warning) for a player's data without a raid part.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(const InventoryItem& item, int32_t count);
  [[nodiscard]] UndoStatePtr<IGameplayModel> Remove(const std::shared_ptr<StolenItemInfo>& item);
  // Buys `count` back: the entry's count falls (the entry goes at 0), the price in soft currency
  // is paid, the bank good of the item type is added with the entry's durability, and OnChanged
  // is queued, again when undone.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Redeem(int32_t id, int32_t count);

 private:
  const IStaticDataService& StaticService() const;
  // count × the price of one item, clamped to the 32-bit range.
  double PriceOf(const StolenItemInfo& item, int32_t count) const;
};

}  // namespace game
