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

bool CraftingWrapperReadonly::IsLearnt(BlueprintId blueprint) const {
  const auto& record = GameData();
  if (!record || !record->CraftingData) return false;
  const std::vector<int32_t>& learnt = record->CraftingData->Blueprints;
  return std::find(learnt.begin(), learnt.end(), static_cast<int32_t>(blueprint)) != learnt.end();
}

CraftingWrapper::UndoPtr CraftingWrapper::Learn(BlueprintId blueprint) {
  const auto& record = GameData();
  if (!record || !record->CraftingData) {
    throw base::InvalidOperationException("The player's data has no crafting part.");
  }
  if (IsLearnt(blueprint)) return UndoState::EmptyGameplay();
  const std::shared_ptr<UserCraftingData> crafting = record->CraftingData;
  crafting->Blueprints.push_back(static_cast<int32_t>(blueprint));
  OnChanged.Enqueue();
  const std::weak_ptr<UserCraftingData> learnt = crafting;
  return UndoState::Gameplay([learnt, blueprint](IGameplayModel& model) {
    if (const auto held = learnt.lock()) {
      auto& ids = held->Blueprints;
      const auto found = std::find(ids.begin(), ids.end(), static_cast<int32_t>(blueprint));
      if (found != ids.end()) ids.erase(found);
    }
    if (CraftingWrapper* wrapper = model.User().Crafting()) wrapper->OnChanged.Enqueue();
  });
}

}  // namespace game
