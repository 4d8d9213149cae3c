/*
 * Works out accuracy, critical chance, attack and speed from an object's type, the user's worn
 * items and the hero's level. A single getter makes a lookup for its one call, while a roll passes
 * along the one from BeginHit, so both run through the same Hit methods. Sneaking and the separate
 * attacks switch first pick a fixed result or another member; HitNumber then reads a non-player
 * type directly and sends a player to EquipmentPlayerValue. GetPlayer reaches that same sum
 * through PlayerValue, without a lookup.
 */
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/equipment/equipment_parameter.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

namespace {

// The player's number over `data`: the sum over the equipped items (the belt slot left out), or
// the hero level's number (`heroLevel()`) when that sum is zero.
template <class THeroLevel>
double EquipmentPlayerValue(const InventoryStorageWrapper* equipment, const StaticData* data,
                            IEquipmentWrapperReadonly::Selector selector,
                            const THeroLevel& heroLevel) {
  const InventoryStorage* storage = equipment ? &equipment->Data() : nullptr;
  // This points into `data`, so the caller must hold the static data for the whole call.
  const StaticInventoryData* rows =
      storage && data && data->Inventory ? &*data->Inventory : nullptr;
  const auto storageType = rows ? rows->Storage(storage->TypeId) : nullptr;
  // The worn items' numbers (the belt's left out), in a buffer of the thread that keeps its room
  // from call to call; nothing here calls back into it.
  thread_local std::vector<const BattleTypeParameters*> worn;
  // The buffer still holds raw pointers from the last call on this thread, perhaps into static
  // data that is gone.
  worn.clear();
  if (storage) {
    for (const auto& slot : storage->Slots) {
      // Without a storage type no slot can be recognised as the belt, so none is left out here.
      if (!slot || (storageType && slot->IsOfType(SlotTypeId::Belt, *storageType))) continue;
      std::shared_ptr<InventoryItem> item;
      // A slot whose item is not in the storage, or any slot when there are no item rows, adds
      // nothing.
      if (!storage->Items.TryGetValue(slot->ItemId, item) || !item || !rows) continue;
      const auto itemType = rows->Item(item->TypeId);
      if (!itemType || !itemType->EquipmentInfo || !itemType->EquipmentInfo->BattleParameters) {
        continue;
      }
      worn.push_back(itemType->EquipmentInfo->BattleParameters.get());
    }
  }
  const auto add = [selector](double sum, const BattleTypeParameters& numbers) {
    return sum + numbers.*selector;
  };
  // Sums within 0.001 of zero count as zero, which absorbs rounding when positive and negative
  // numbers cancel out.
  const auto equals = [](double a, double b) { return std::fabs(a - b) < 0.001; };
  // The hero level's numbers count only when the items' sum is zero: looked up only then.
  const double sum = GetEquipmentParameter(nullptr, worn, add, equals, 0.0);
  // Items of 3 and 4 over a level number of 10 give 7, not 17; items of 2 and -2 cancel out, and
  // the level's 10 is used.
  if (!equals(sum, 0.0)) return sum;
  // The items fold to about zero again here, so the level's number is returned alone, or 0 when
  // there is no level.
  return GetEquipmentParameter(heroLevel().get(), worn, add, equals, 0.0);
}

// The static data, or none without the service: the service field is read once (each read
// takes its lock).
std::shared_ptr<const StaticData> StaticDataOf(const core::Dep<IStaticDataService>& statics) {
  const auto service = statics.Get();
  return service ? service->Data() : nullptr;
}

}  // namespace

double EquipmentWrapper::GetCurrentAccuracy(const SceneObject& owner) const {
  return HitAccuracy(HitLookup{.Data = StaticDataOf(Static)}, owner);
}

double EquipmentWrapper::GetCurrentCriticalHitChance(const SceneObject& owner,
                                                     const SceneObject& target) const {
  return HitCriticalChance(BeginHit(), owner, target);
}

double EquipmentWrapper::GetAttack(const SceneObject& owner, const SceneObject& target) const {
  return HitAttack(BeginHit(), owner, target);
}

double EquipmentWrapper::Get(const SceneObject& sceneObject, Selector selector) const {
  return HitNumber(HitLookup{.Data = StaticDataOf(Static)}, sceneObject, selector);
}

IEquipmentWrapperReadonly::HitLookup EquipmentWrapper::BeginHit() const {
  return {.Data = StaticDataOf(Static)};
}

double EquipmentWrapper::HitAccuracy(const HitLookup& lookup, const SceneObject& owner) const {
  // Tested before the type is looked up, so a sneaking player gets 1 even when the object has no
  // static row.
  if (IsSneakingPlayer(owner, /*outsideBattle=*/true)) return 1;
  return HitNumber(lookup, owner, &BattleTypeParameters::Accuracy);
}

double EquipmentWrapper::HitCriticalChance(const HitLookup& lookup, const SceneObject& owner,
                                           const SceneObject& target) const {
  if (SeparateAttacksFor(lookup, owner, target)) {
    // Under separate attacks sneaking alone is enough for 0, in battle or not; the other rule
    // below also needs the hero to be outside battle.
    if (IsSneakingPlayer(owner, /*outsideBattle=*/false) || target.IsFacadePart()) return 0;
  } else if (IsSneakingPlayer(owner, /*outsideBattle=*/true)) {
    const auto targetType = lookup.Data ? target.Type(*lookup.Data) : nullptr;
    // A target without a static row counts as not being a building, so the hit is a sure critical.
    if (!targetType || !targetType->IsBuilding()) return 1;
  }
  return HitNumber(lookup, owner, &BattleTypeParameters::CriticalHitChance);
}

double EquipmentWrapper::HitAttack(const HitLookup& lookup, const SceneObject& owner,
                                   const SceneObject& target) const {
  Selector member = &BattleTypeParameters::Attack;
  if (SeparateAttacksFor(lookup, owner, target)) {
    // The facade test comes first: a sneaking player striking a facade part uses WallsAttack, not
    // SneakAttack.
    if (target.IsFacadePart()) {
      member = &BattleTypeParameters::WallsAttack;
    } else if (IsSneakingPlayer(owner, /*outsideBattle=*/true)) {
      member = &BattleTypeParameters::SneakAttack;
    }
  }
  return HitNumber(lookup, owner, member);
}

double EquipmentWrapper::HitNumber(const HitLookup& lookup, const SceneObject& sceneObject,
                                   Selector selector) const {
  const auto type = lookup.Data ? sceneObject.Type(*lookup.Data) : nullptr;
  // A missing type is an error rather than 0, which would pass for a real battle number.
  if (!type) throw core::LogicException("SceneObject not contains battle parameters");
  if (!type->IsPlayer()) return Get(*type, selector);
  // The hit's own static data and equipment: found once for the roll's numbers.
  if (!lookup.EquipmentFound) {
    const InventoryWrapper* inventory = Model().User().Inventory();
    lookup.Equipment = inventory ? inventory->Equipment() : nullptr;
    // The flag is kept apart from the pointer because null is a valid answer: a user without an
    // inventory is not searched for again during the roll.
    lookup.EquipmentFound = true;
  }
  return EquipmentPlayerValue(lookup.Equipment.get(), lookup.Data.get(), selector,
                              [this] { return HeroLevelParameters(); });
}

double EquipmentWrapper::GetPlayer(Selector selector) const { return PlayerValue(selector); }

double EquipmentWrapper::GetPlayer(Selector parameter, Selector boost) const {
  // Each number picks its own source, so the items may supply the parameter while the hero level
  // supplies the boost. A parameter of 50 with a boost of 0.2 gives 60.
  return GetPlayer(parameter) * (1 + GetPlayer(boost));
}

double EquipmentWrapper::Get(const SceneObjectType& type, Selector selector) const {
  if (!type.IsPlayer()) {
    const BattleTypeParameters* numbers = type.GetBattleParameters();
    // A type that yields no numbers counts as 0 for any member.
    return numbers ? (*numbers).*selector : 0;
  }
  return PlayerValue(selector);
}

double EquipmentWrapper::PlayerValue(Selector selector) const {
  const InventoryWrapper* inventory = Model().User().Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  // Without an inventory nothing is worn, so the static data is not fetched and the hero level's
  // number is the answer.
  const auto data = inventory ? StaticDataOf(Static) : nullptr;
  return EquipmentPlayerValue(equipment.get(), data.get(), selector,
                              [this] { return HeroLevelParameters(); });
}

bool EquipmentWrapper::IsSneakingPlayer(const SceneObject& owner, bool outsideBattle) const {
  if (!owner.PlayerInfo) return false;  // no player's object: the user is not asked for
  UserWrapper& user = Model().User();
  if (!owner.IsCurrentPlayer(user.Id())) return false;
  const UserHeroWrapper* hero = user.Hero();
  // A user without a hero never sneaks. With `outsideBattle` false, a hero sneaking in the middle
  // of a battle still counts.
  return hero && hero->IsSneaking() && (!outsideBattle || !hero->IsInBattle());
}

bool EquipmentWrapper::SeparateAttacksEnabled() const {
  const auto service = _settings.Get();  // one read of the field's lock
  const auto settings = service ? service->Get<BattleSettings>() : nullptr;
  // Missing settings or a missing settings service mean the switch is off.
  return settings && settings->SeparateAttacksEnabled;
}

bool EquipmentWrapper::SeparateAttacksFor(const HitLookup& lookup, const SceneObject& owner,
                                          const SceneObject& target) const {
  // Without a player part the owner never sneaks (IsSneakingPlayer), so only a facade target
  // tells the two rules apart.
  if (!owner.PlayerInfo && !target.IsFacadePart()) return false;
  // The first answer stays in the lookup, so a settings change in the middle of a roll cannot make
  // its critical chance and its attack follow different rules.
  if (!lookup.SeparateAttacks) lookup.SeparateAttacks = SeparateAttacksEnabled();
  return *lookup.SeparateAttacks;
}

double EquipmentWrapper::GetCurrentSpeed(const SceneObject& owner) const {
  UserWrapper& user = Model().User();
  // Only the user's own player can be mounted here; any other object goes straight to its battle
  // numbers below.
  if (owner.IsCurrentPlayer(user.Id())) {
    const ITransportsWrapperReadonly* transports = user.Transports();
    if (transports && transports->IsMounted()) {
      const auto transport = transports->MountedTransport();
      const auto data = StaticDataOf(Static);
      const auto type = transport && data ? transport->Type(*data) : nullptr;
      // The transport's speed replaces the player's numbers entirely, boost included; a mounted
      // transport that cannot be resolved gives 0 rather than the walking speed.
      return type ? type->MovementSpeed : 0;
    }
  }
  // A speed of 4 with a boost of 0.25 gives 5. Both reads throw LogicException when the object has
  // no static row, unlike the mounted case above.
  return Get(owner, &BattleTypeParameters::MovementSpeed) *
         (1 + Get(owner, &BattleTypeParameters::MovementSpeedBoost));
}

}  // namespace game
