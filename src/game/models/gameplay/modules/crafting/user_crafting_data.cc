#include "game/models/gameplay/modules/crafting/user_crafting_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserCraftingData);

namespace game {

std::shared_ptr<const ItemRecipe> CraftingOrder::Recipe(const StaticData& staticData) const {
  return staticData.Crafting ? staticData.Crafting->Recipe(RecipeId) : nullptr;
}

int32_t CraftingOrder::CalcHash() const {
  // BenchId is not part of the hash.
  return core::Hash::Of(Id)
      .With(RecipeId)
      .With(PendingCount)
      .With(ProcessedSeconds)
      .With(State)
      .With(CraftedCount);
}

void UserCraftingData::Update(SpUserWrapper& /*user*/, UserCraftingData& other) {
  Orders = std::move(other.Orders);
  Blueprints = std::move(other.Blueprints);
}

int32_t UserCraftingData::CalcHash() const { return core::Hash::Of(Orders).With(Blueprints); }

}  // namespace game
