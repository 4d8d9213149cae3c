#pragma once

// The player's crafting orders: the read-only face holds the state and the queries, the writable
// one edits them. Used under the model's edit guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/models/events/event.h"
#include "game/models/gameplay/modules/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class CraftingWrapperReadonly : public UserGameplayWrapper {
 public:
  // The orders changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"CraftingWrapper.OnChanged"};

  // The player's orders; empty while the record has no crafting part.
  const std::vector<std::shared_ptr<CraftingOrder>>& Orders() const;
  // Seconds one iteration of the order takes: the recipe's ConstructionSeconds, for a bench
  // order divided by (the bench's acceleration + 1). ArgumentException when the static data lacks
  // the order's recipe.
  double CraftingSeconds(const CraftingOrder& order) const;
  // The player has learnt the blueprint; false without a crafting part.
  bool IsLearnt(BlueprintId blueprint) const;

 protected:
  CraftingWrapperReadonly(IGameplayModel& model, int64_t userId,
                          std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The crafting-time acceleration of the bench with that scene object id. The scene model owns
  // the benches; until it reads them, no bench accelerates.
  virtual double BenchAcceleration(int32_t /*benchId*/) const { return 0; }
};

class CraftingWrapper : public CraftingWrapperReadonly {
 public:
  using UndoPtr = UndoStatePtr<IGameplayModel>;

  CraftingWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : CraftingWrapperReadonly(model, userId, std::move(gameData)) {}

  // The order edits take an order of Orders(); their undo holds it, not a place in the list.
  //
  // Removes the orders the predicate holds for, asking it once per order in list order (it may
  // edit the order it is given); queues OnChanged when any was removed. Not undoable (the time
  // normalization uses it).
  void RemoveWhere(const std::function<bool(const std::shared_ptr<CraftingOrder>&)>& predicate);
  // Finishes the running iteration: ProcessedSeconds 0, CraftedCount + 1, Waiting, OnChanged
  // queued. The undo restores the three and queues OnChanged again.
  [[nodiscard]] UndoPtr FinishIteration(const std::shared_ptr<CraftingOrder>& order);
  // Starts the next iteration of a Waiting order whose items can be taken: a present
  // PendingCount goes down by 1, the state becomes Active and the item moves are applied. Empty
  // undo, nothing changed, when the order is not Waiting or its items cannot be taken.
  [[nodiscard]] UndoPtr TryStartIteration(const std::shared_ptr<CraftingOrder>& order);
  // Marks the blueprint learnt: its id joins the learnt list and OnChanged is queued; nothing,
  // with the empty undo, when it is learnt already. The undo takes the id out again and queues
  // OnChanged. InvalidOperationException without a crafting part.
  [[nodiscard]] UndoPtr Learn(BlueprintId blueprint);

 protected:
  // Takes the order's ingredients and reserves its product; null when they cannot be taken,
  // else the undo of the moves. The inventory model owns the items; until it moves them an
  // iteration takes none.
  virtual UndoPtr TryMoveItems(CraftingOrder& /*order*/) { return UndoState::EmptyGameplay(); }
};

}  // namespace game
