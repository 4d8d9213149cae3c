#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"

#include <algorithm>
#include <optional>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"

namespace game {

const std::vector<std::shared_ptr<CraftingOrder>>& CraftingWrapperReadonly::Orders() const {
  static const std::vector<std::shared_ptr<CraftingOrder>> kNone;
  const auto& record = GameData();
  return record && record->CraftingData ? record->CraftingData->Orders : kNone;
}

double CraftingWrapperReadonly::CraftingSeconds(const CraftingOrder& order) const {
  std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  auto recipe = data ? order.Recipe(*data) : nullptr;
  if (!recipe) {
    throw base::ArgumentException(
        base::Format("Couldn't find recipe {0} of crafting order {1}.", order.RecipeId, order.Id));
  }
  if (!recipe->Bench || !order.BenchId) return recipe->ConstructionSeconds;
  return recipe->ConstructionSeconds * 1 / (BenchAcceleration(*order.BenchId) + 1);
}

void CraftingWrapper::RemoveWhere(
    const std::function<bool(const std::shared_ptr<CraftingOrder>&)>& predicate) {
  const auto& record = GameData();
  if (!record || !record->CraftingData) return;
  auto& orders = record->CraftingData->Orders;
  auto removed = std::remove_if(orders.begin(), orders.end(),
                                [&](const auto& order) { return order && predicate(order); });
  if (removed == orders.end()) return;
  orders.erase(removed, orders.end());
  OnChanged.Enqueue();
}

CraftingWrapper::UndoPtr CraftingWrapper::FinishIteration(
    const std::shared_ptr<CraftingOrder>& order) {
  struct Old {
    double processedSeconds;
    int32_t craftedCount;
    OrderState state;
  };
  auto restore =
      UndoState::Gameplay<Old>(Old{order->ProcessedSeconds, order->CraftedCount, order->State},
                               [order](IGameplayModel&, const Old& old) {
                                 order->ProcessedSeconds = old.processedSeconds;
                                 order->CraftedCount = old.craftedCount;
                                 order->State = old.state;
                               });
  order->ProcessedSeconds = 0;
  order->CraftedCount += 1;
  order->State = OrderState::Waiting;
  return UndoState::With(restore, Undo::Enqueue(OnChanged));
}

CraftingWrapper::UndoPtr CraftingWrapper::TryStartIteration(
    const std::shared_ptr<CraftingOrder>& order) {
  if (order->State != OrderState::Waiting) return UndoState::EmptyGameplay();
  auto moves = TryMoveItems(*order);
  if (!moves) return UndoState::EmptyGameplay();
  struct Old {
    std::optional<int32_t> pendingCount;
    OrderState state;
  };
  auto restore = UndoState::Gameplay<Old>(Old{order->PendingCount, order->State},
                                          [order](IGameplayModel&, const Old& old) {
                                            order->PendingCount = old.pendingCount;
                                            order->State = old.state;
                                          });
  if (order->PendingCount) *order->PendingCount -= 1;
  order->State = OrderState::Active;
  return UndoState::With(moves, restore);
}

}  // namespace game
