#pragma once

// The player's data part of crafting (UserCraftingData, a part of UserGameData): the orders at
// benches and on the hero, the recipes opened by upgrades and the learnt blueprints.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "json/record.h"

namespace game {

class IInventoryWrapperReadonly;
class InventoryStorageWrapperReadonly;
class SpUserWrapper;
struct StaticData;
struct ItemRecipe;

enum class OrderState : int32_t {
  Waiting = 1,  // waits to start its next iteration
  Active = 2,   // an iteration is running
};

struct CraftingOrder {
  using StorageList = std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>;

  int32_t Id = 0;  // given from UserCraftingData::NextOrderId when added
  ItemRecipeId RecipeId{};
  double ProcessedSeconds = 0;  // spent on the running iteration
  OrderState State = OrderState::Waiting;
  // Iterations still to start; none means as many as the ingredients allow (bench orders).
  std::optional<int32_t> PendingCount;
  int32_t CraftedCount = 0;
  int32_t SourceContainerId = 0;          // the container the ingredients are taken from
  std::vector<int32_t> SourceStorageIds;  // its storages searched, in search order
  // The bench's scene object id; none for hero crafting.
  std::optional<int32_t> BenchId;
  int32_t TargetContainerId = 0;                      // the container that receives the product
  std::vector<int32_t> TargetStorageIds;              // its storages that receive it, in order
  SlotTypeId TargetSlotTypeId = SlotTypeId::Regular;  // the kind of slot the product goes to

  CraftingOrder() = default;
  // A Waiting order of the recipe with that many iterations to start (none: as many as the
  // ingredients allow).
  CraftingOrder(ItemRecipeId recipeId, std::optional<int32_t> count)
      : RecipeId(recipeId), PendingCount(count) {}

  int32_t Key() const noexcept { return Id; }
  // Waiting with no iteration left to start.
  bool IsFinished() const noexcept {
    return State == OrderState::Waiting && (!PendingCount || *PendingCount == 0);
  }
  // Moves the order to the bench with that scene object id; returns the order.
  CraftingOrder& OnBench(int32_t benchId) noexcept {
    BenchId = benchId;
    return *this;
  }
  // The source (or target) container and the ids of those of the storages that exist, in the
  // given order; returns the order.
  CraftingOrder& Source(const IInventoryWrapperReadonly& container, const StorageList& storages);
  CraftingOrder& Target(const IInventoryWrapperReadonly& container, const StorageList& storages);
  CraftingOrder& Slots(SlotTypeId slotTypeId) noexcept {
    TargetSlotTypeId = slotTypeId;
    return *this;
  }
  // The recipe of RecipeId in the static data, or null.
  std::shared_ptr<const ItemRecipe> Recipe(const StaticData& staticData) const;
  // Every member but BenchId.
  int32_t CalcHash() const;

  JSON_RECORD(CraftingOrder, JF(Id, "i"), JF(RecipeId, "r"), JF(ProcessedSeconds, "o"),
              JF(State, "s"), JF(PendingCount, "t"), JF(CraftedCount, "c"),
              JF(SourceContainerId, "x"), JF(SourceStorageIds, "u"), JF(BenchId, "b"),
              JF(TargetContainerId, "l"), JF(TargetStorageIds, "a"), JF(TargetSlotTypeId, "y"));
};

struct UserCraftingData final {
  int32_t NextOrderId = 1;                             // the id of the next order added
  std::vector<std::shared_ptr<CraftingOrder>> Orders;  // insertion order
  std::vector<int32_t> Recipes;                        // the recipe ids opened by upgrades
  std::vector<int32_t> Blueprints;                     // the learnt blueprint ids

  // Takes the four members over from the server's copy; raises no event.
  void Update(SpUserWrapper& user, UserCraftingData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserCraftingData, JF(NextOrderId, "r"), JF(Orders, "o"), JF(Recipes, "c"),
                   JF(Blueprints, "b"));
};

}  // namespace game
