/*
 * Fills in crafting orders, hashes them and replaces the player's crafting state. An order refers
 * to its containers, storages and recipe by id only, so Source() and Target() reduce the objects
 * they are given to ids, and Recipe() looks the row up again in the static data.
 */
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserCraftingData);

namespace game {
namespace {

// Skips null storages and keeps the order of the rest: storages 4, null, 7 give {4, 7}.
std::vector<int32_t> ExistingStorageIds(const CraftingOrder::StorageList& storages) {
  std::vector<int32_t> ids;
  ids.reserve(storages.size());
  for (const auto& storage : storages) {
    if (storage) ids.push_back(storage->Id());
  }
  return ids;
}

}  // namespace

// Replaces the earlier source as a whole, container and storages together, so ids from two calls
// never mix.
CraftingOrder& CraftingOrder::Source(const IInventoryWrapperReadonly& container,
                                     const StorageList& storages) {
  SourceContainerId = container.Id();
  SourceStorageIds = ExistingStorageIds(storages);
  return *this;
}

CraftingOrder& CraftingOrder::Target(const IInventoryWrapperReadonly& container,
                                     const StorageList& storages) {
  TargetContainerId = container.Id();
  TargetStorageIds = ExistingStorageIds(storages);
  return *this;
}

std::shared_ptr<const ItemRecipe> CraftingOrder::Recipe(const StaticData& staticData) const {
  return staticData.Crafting ? staticData.Crafting->Recipe(RecipeId) : nullptr;
}

// A new member that should count in the hash has to be added to this chain by hand. OnBench()
// leaves the result unchanged.
int32_t CraftingOrder::CalcHash() const {
  // BenchId is not part of the hash.
  return core::Hash::Of(Id)
      .With(RecipeId)
      .With(PendingCount)
      .With(ProcessedSeconds)
      .With(State)
      .With(SourceContainerId)
      .With(SourceStorageIds)
      .With(TargetStorageIds)
      .With(TargetContainerId)
      .With(TargetSlotTypeId)
      .With(CraftedCount);
}

// The lists are moved, so `other` should not be read for them afterwards. The orders are replaced
// as objects, not merged: a CraftingOrder pointer obtained before the call no longer refers to an
// entry of Orders.
void UserCraftingData::Update(SpUserWrapper& /*user*/, UserCraftingData& other) {
  NextOrderId = other.NextOrderId;
  Orders = std::move(other.Orders);
  Recipes = std::move(other.Recipes);
  Blueprints = std::move(other.Blueprints);
}

int32_t UserCraftingData::CalcHash() const {
  return core::Hash::Of(NextOrderId).With(Orders).With(Recipes).With(Blueprints);
}

}  // namespace game
