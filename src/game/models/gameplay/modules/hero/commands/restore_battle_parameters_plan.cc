/*
 * Simulates eating on a copy of the hero's three values and lists the stacks used on the way. The
 * food is first gathered into one pool shared by all three kinds; each kind then takes stacks from
 * it until its value reaches the threshold or no stack helps.
 */
#include "game/models/gameplay/modules/hero/commands/restore_battle_parameters_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

// A food stack of the pool with its recoveries.
struct PooledFood {
  std::shared_ptr<InventoryStorageWrapper> storage;
  std::shared_ptr<InventoryItem> item;
  std::array<double, 3> recovery{};  // by Parameter
};

}  // namespace

std::vector<RestoreBattleParametersPlan::Use> RestoreBattleParametersPlan::Of(
    const IGameplayModelReadonly& model, const IStaticDataService& service) {
  const auto& user = model.User();
  const IUserHeroWrapperReadonly* hero = user.Hero();
  if (!hero) throw base::InvalidOperationException("The player's model has no hero.");
  // The composites are reads of the container wrapper that its read face does not offer yet.
  const auto* inventory = dynamic_cast<const InventoryWrapper*>(user.Inventory());
  if (!inventory) throw base::InvalidOperationException("The player's model has no inventory.");

  // Both arrays follow the order of Parameter, as does each food's recovery array, so one index
  // serves all three.
  std::array<double, 3> working{hero->BattleParameters().Health, hero->Hunger(), hero->Thirst()};
  constexpr std::array<double, 3> kThresholds{HealthThreshold, HungerThreshold, ThirstThreshold};

  std::vector<PooledFood> pool;
  const auto carried = inventory->PocketsWithBackpackAndEquipment();
  for (auto& [storage, item] : carried->Items().Foods()) {
    const auto type = RequiredType(item->TypeId, service);
    if (!type->FoodInfo) continue;
    const FoodTypeInfo& food = *type->FoodInfo;
    pool.push_back(
        {storage, item, {food.HealthRecovery, food.HungerRecovery, food.ThirstRecovery}});
  }

  std::vector<Use> uses;
  for (size_t kind = 0; kind < kThresholds.size(); ++kind) {
    // The foods taken for an earlier kind have already raised this value too, so the loop may have
    // nothing to do.
    while (working[kind] < kThresholds[kind]) {
      // Only food that raises the value: a negative recovery would be eaten to lower it.
      auto best = pool.end();
      for (auto it = pool.begin(); it != pool.end(); ++it) {
        if (!IsGreaterThanZero(it->recovery[kind]) || it->item->Count() < 1) continue;
        // The strict comparison keeps the first of equal stacks.
        if (best == pool.end() || it->recovery[kind] > best->recovery[kind]) best = it;
      }
      if (best == pool.end()) break;
      // With health 5, threshold 30 and recovery 10, wanted is ceil(25 / 10) = 3. A stack of 2
      // gives both units and lifts health to 25, and the next round looks for another stack.
      const double wanted = std::ceil((kThresholds[kind] - working[kind]) / best->recovery[kind]);
      const int32_t stack = best->item->Count();
      // Compared as a double before the cast: a tiny recovery can give a number too large for
      // int32_t, and then the stack's size is taken instead.
      const int32_t count = wanted >= stack ? stack : std::max(1, static_cast<int32_t>(wanted));
      for (size_t k = 0; k < working.size(); ++k) working[k] += count * best->recovery[k];
      uses.push_back({inventory->Id(), best->storage->Id(),
                      best->storage->Items().IndexOf(*best->item), count, best->item->TypeId});
      // Comes last, since erasing invalidates the iterator read above; it also keeps a stack from
      // being planned twice.
      pool.erase(best);
    }
  }
  return uses;
}

}  // namespace game
