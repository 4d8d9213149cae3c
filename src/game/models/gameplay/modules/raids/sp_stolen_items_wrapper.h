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

  // Records the item and the count; a PvP chest item is not recorded. Nothing is recorded yet:
  // the empty undo state.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(const InventoryItem& /*item*/, int32_t /*count*/) {
    return UndoState::EmptyGameplay();
  }
};

}  // namespace game
