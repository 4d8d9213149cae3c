/*
 * Checks one mining stroke and starts it. Validate settles which instrument is used, where it is
 * stored and how strong the stroke is, and leaves these in mutable fields; Apply copies them into
 * the player's mine state without working them out again, so it must follow a passed check on the
 * same action. ToDto sends the resource, the place and the loot but not the instrument or power.
 */
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_mine_resource.h"

#include <algorithm>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/actions/scene_action_steps.h"
#include "game/models/gameplay/modules/scenes/loot_settings.h"
#include "game/models/gameplay/modules/scenes/mine_loot.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_action_records.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// Turns a missing inventory into an exception, so the caller can use the result without a null
// test.
SpInventoryWrapper& MiningInventory(SpUserWrapper& user) {
  SpInventoryWrapper* inventory = user.Inventory();
  if (!inventory) throw base::InvalidOperationException("The player's model has no inventory.");
  return *inventory;
}

}  // namespace

void PreliminaryActionMineResource::Validate(const IGameplayModelReadonly& model) const {
  SpUserWrapper& user = SceneActionUser(model);
  const SpSceneWrapper& scene = SceneActionScenes(user).CurrentRequired();
  const std::shared_ptr<SceneObject> player = scene.RequiredPlayer();
  const std::shared_ptr<SceneObject> resource = scene.RequiredObject(_sceneObjectId);
  // Must stand before the two place checks, which both use the place; the scene lookups come
  // first, so their errors win over a missing place.
  if (!_playerPlace) throw base::ArgumentNullException("playerPlace");
  player->StateInfo->EnsureIsNothingWithoutNext();
  resource->StateInfo->EnsureIsNothingWithoutNext();
  // The distance is measured from the place the action carries, not from where the player's object
  // stands now, because Apply moves the player there.
  scene.ValidateDistance(*resource, nullptr, *player, _playerPlace.get());
  scene.ValidateNextPlace(*player, *_playerPlace, Time());
  if (!resource->IsResource() || !resource->ResourceInfo->IsMine()) {
    throw core::LogicException("Cannot mine: '{0}' is not mine.", ToString(resource->TypeId));
  }
  // Missing static data, an unknown type and a type without ResourceInfo all end as a null
  // resourceType, which the next check reports as a full inventory. Past that check the pointer
  // can be used freely.
  const auto data = Static->Data();
  const auto type = data ? resource->Type(*data) : nullptr;
  const ResourceTypeInfo* resourceType = type ? type->ResourceInfo.get() : nullptr;
  const SpInventoryWrapper& inventory = MiningInventory(user);
  if (!resourceType || !inventory.PocketsWithBackpack()->CanPutAny(resourceType->Loot)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_NotEnoughSpace),
                               "Cannot mine: inventory is full.");
  }
  // Both are filled in by ValidateMiningInstrument and are read only once it has returned no
  // failure.
  std::shared_ptr<InventoryItem> instrument;
  std::shared_ptr<const InventoryStorageWrapperReadonly> storage;
  if (auto failure = inventory.ValidateMiningInstrument(*resource, instrument, storage)) {
    throw *failure;
  }
  if (const ISpTransportsWrapperReadonly* transports = user.Transports())
    transports->EnsureIsDismounted();

  // Stays 0 when the type has no MiningInfo, and the power then cannot rise above 0.
  int32_t allowed = 0;
  if (resourceType->MiningInfo) {
    resourceType->MiningInfo->Chops.TryGetValue(static_cast<int32_t>(instrument->TypeId), allowed);
  }
  // An instrument without EquipmentInfo or without a durability value counts as 0 and brings the
  // power down with it.
  const int32_t durability = instrument->EquipmentInfo && instrument->EquipmentInfo->Durability
                                 ? *instrument->EquipmentInfo->Durability
                                 : 0;
  // Written only after every check has passed, so a throw above leaves the values of an earlier
  // check in place.
  _instrumentId = instrument->Id;
  _storageId = storage->Id();
  // With 3 chops allowed, 2 left in the mine and durability 10 the power is 2; with 5 left it
  // would be 3.
  _power = std::min({allowed, resource->ResourceInfo->MiningInfo->ChopsRemains, durability});
}

void PreliminaryActionMineResource::Apply(IGameplayModel& model) {
  SpUserWrapper& user = model.User();
  SpScenesWrapper& scenes = SceneActionScenes(user);
  SpSceneWrapper& scene = scenes.CurrentRequired();
  const std::shared_ptr<SceneObject> player = scene.RequiredPlayer();
  const std::shared_ptr<SceneObject> resource = scene.RequiredObject(_sceneObjectId);
  SpUserHeroWrapper& hero = SceneActionHero(user);

  // Comes before the state change, so the player is already at the checked place when mining
  // starts.
  static_cast<void>(scene.SetPlace(*player, _playerPlace, Time()));
  const MiningObjectInfo* mining =
      resource->ResourceInfo ? resource->ResourceInfo->MiningInfo.get() : nullptr;
  // The power never exceeds the chops left at the check, so equality means this stroke takes the
  // last ones: 2 left and power 2 gives loot, 5 left and power 3 leaves _loot unset. An object
  // without mining info gives no loot either.
  if (mining && mining->ChopsRemains == _power) {
    const auto lootSettings = Settings->Get<LootSettings>();
    // Set even if the mine turns out to hold no items, so an empty dictionary still marks the last
    // stroke.
    auto& loot = _loot.emplace();
    const MineLoot mineLoot = MineLoot::Of(*resource, *Static, lootSettings.get());
    for (const MineLoot::Item& item : mineLoot.Items()) {
      loot.Set(static_cast<int32_t>(item.Type()->Id), item.Count());
    }
  }
  const auto level = hero.LevelInfo();
  // Only the state is set here; the chops left are not lowered by this method.
  player->StateInfo->CurrentState =
      SceneObjectState::CreateMine(_sceneObjectId, _storageId, _instrumentId, _power);
  // Without level info the delay is 0 seconds.
  player->StateInfo->NextState =
      NextSceneObjectState::CreateNothing(*Normalizer, Time(), level ? level->CollectSeconds : 0);
  hero.SetIsSneaking(false);
  scenes.OnObjectChanged.Enqueue(player);
}

PreliminaryActionDto PreliminaryActionMineResource::ToDto() const {
  PreliminaryActionDto dto = SceneActionDto(*this);
  dto.MineResource = PreliminaryMineResourceActionDto{_sceneObjectId, _playerPlace, _loot};
  return dto;
}

}  // namespace game
