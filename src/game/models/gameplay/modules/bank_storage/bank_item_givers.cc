/*
 * Applies a given good directly to the player's model and reports only learnt blueprints in the
 * claim result; the other outcomes return an empty one. InventoryBankItemGiver resolves the item
 * type and passes the state to the blueprint or the default giver, which share one helper for
 * storing goods. The resources and effect givers do nothing for a good without their data, but
 * throw when the player lacks the account or effects part.
 */
#include "game/models/gameplay/modules/bank_storage/bank_item_givers.h"

#include <cstdint>

#include "base/date_time.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// An effect good's duration in hours as a span, to the millisecond; ArgumentOutOfRangeException
// naming "hours" for one without a span.
base::TimeSpan EffectGoodDuration(double hours) {
  // One hour is 3,600,000 milliseconds, so 1.5 hours become 5,400,000.
  return CheckedMilliseconds(hours * 3600000.0, "hours");
}

// The good's inventory item type: from the state's static data when it has one, else through the
// service, as BankItemType::InventoryRepresentation.
std::shared_ptr<const InventoryItemType> InventoryRowOf(
    const BankItemGiverState& state, const core::Dep<IStaticDataService>& service) {
  if (!state.Data) return state.Item.InventoryRepresentation(*service);
  const auto& inventory = state.Item.InventoryData;
  // There is no fallback to the service once the state carries static data. A null result makes
  // the callers treat the good as an ordinary item and store it.
  if (!inventory || !state.Data->Inventory) return nullptr;
  return state.Data->Inventory->Item(inventory->ItemTypeId);
}

// Adds the items to the bank storage without a coefficient; the undo is not kept.
void StoreGivenGoods(IGameplayModel& model, BankItemTypeId id, int32_t count) {
  SpBankStorageWrapper* bank = model.User().BankStorage();
  if (!bank) throw base::InvalidOperationException("The player has no bank storage.");
  (void)bank->Add(id, count, std::nullopt);
}

}  // namespace

PrizeClaimResult ResourcesBankItemGiver::Give(const BankItemGiverState& state) {
  if (!state.Item.ResourcesData || !state.Item.ResourcesData->Resources) {
    return PrizeClaimResult::Empty();
  }
  SpAccountWrapper* account = Model->User().Account();
  if (!account) throw base::InvalidOperationException("The player has no account.");
  (void)account->Add(state.Item.ResourcesData->Resources->Multiplied(state.Count));
  return PrizeClaimResult::Empty();
}

PrizeClaimResult EffectBankItemGiver::Give(const BankItemGiverState& state) {
  const auto& effect = state.Item.EffectData;
  if (!effect) return PrizeClaimResult::Empty();
  SpEffectsWrapper* effects = Model->User().Effects();
  if (!effects) throw base::InvalidOperationException("The player has no effects.");
  effects->Apply(effect->EffectTypeId, effect->Power, EffectGoodDuration(effect->DurationHours));
  return PrizeClaimResult::Empty();
}

bool BlueprintBankItemGiver::IsApplicable(const InventoryItemType& type) const {
  return type.IsBlueprint();
}

PrizeClaimResult BlueprintBankItemGiver::Give(IGameplayModel& model,
                                              const BankItemGiverState& state) {
  PrizeClaimResult result = PrizeClaimResult::Empty();
  const std::shared_ptr<const InventoryItemType> type = InventoryRowOf(state, Static);
  // Counts the items still to be stored. Three items of an unknown blueprint teach it with one and
  // store two; if it is already learnt, all three are stored.
  int32_t remaining = state.Count;
  // The check on the count keeps a zero or negative amount from teaching the blueprint.
  if (type && type->BlueprintInfo && remaining > 0) {
    const BlueprintId blueprint = type->BlueprintInfo->BlueprintId;
    CraftingWrapper* crafting = model.User().Crafting();
    // A player without a crafting part learns nothing and keeps every item in the bank storage.
    if (crafting && !crafting->IsLearnt(blueprint)) {
      (void)crafting->Learn(blueprint);
      // Progress is tracked only when the blueprint is newly learnt, and a player without
      // challenges is skipped without a failure.
      if (SpChallengesWrapper* challenges = model.User().Challenges()) {
        (void)challenges->Track([](Tracking& tracking) { return tracking.LearnedBlueprint(); });
      }
      result.Learnt(blueprint);
      --remaining;
    }
  }
  // Skipped when the only item was used up for learning, so the bank gets no entry of zero.
  if (remaining > 0) StoreGivenGoods(model, state.Item.Id, remaining);
  return result;
}

PrizeClaimResult DefaultInventoryBankItemGiver::Give(IGameplayModel& model,
                                                     const BankItemGiverState& state) {
  StoreGivenGoods(model, state.Item.Id, state.Count);
  return PrizeClaimResult::Empty();
}

InventoryBankItemGiver::InventoryBankItemGiver(IGameplayModel& model)
    : BankItemGiver(model), _default(std::make_unique<DefaultInventoryBankItemGiver>()) {
  // Only special kinds belong in this list, since the default giver accepts every type and is held
  // apart as the fallback.
  _specific.push_back(std::make_unique<BlueprintBankItemGiver>());
}

PrizeClaimResult InventoryBankItemGiver::Give(const BankItemGiverState& state) {
  const std::shared_ptr<const InventoryItemType> type = InventoryRowOf(state, Static);
  // Starting from the default giver means that a good whose item type cannot be found is still
  // passed on for storing.
  SpecificInventoryBankItemGiver* chosen = _default.get();
  if (type) {
    for (const auto& giver : _specific) {
      if (giver->IsApplicable(*type)) {
        chosen = giver.get();
        break;
      }
    }
  }
  return chosen->Give(*Model, state);
}

}  // namespace game
