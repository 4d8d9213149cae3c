/*
 * Fills the key panel of a treasure from the gameplay model and sends the command that opens it.
 * Set stores which treasure is meant, and it has to run before Subscribe and Refresh, since both
 * look the object up by that id. Refresh reads the object, its static type and its storage to
 * produce texts, counts and key cells. It compares the same two totals as the static
 * HasEnoughKeys, so the panel and outside callers judge by the same sums. Without an object, type
 * data or key list the key part falls back to SetDefaultValues.
 */
#include "game/view_models/modules/chest/locked_chest_view_model.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/open_treasure_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LockedChestLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LockedChestViewModel");
  return log;
}

const ISpSceneWrapperReadonly* LockedChestCurrentScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

// The sum of the required counts, kept within 32 bits.
int64_t NeededKeys(const std::vector<RequiredKeyInfo>& required) {
  // Added up in 64 bits so that large counts cannot wrap before the clamp; the clamp in turn lets
  // the cast to int32_t in Refresh keep the value.
  int64_t needed = 0;
  for (const auto& key : required) needed += key.Count;
  return std::clamp<int64_t>(needed, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max());
}

std::vector<int32_t> KeyIds(const std::vector<RequiredKeyInfo>& required) {
  std::vector<int32_t> ids;
  ids.reserve(required.size());
  for (const auto& key : required) ids.push_back(key.TypeId);
  return ids;
}

}  // namespace

LockedChestViewModel::LockedChestViewModel() { ChestIconIndex->Set(DefaultInventoryItemTypeId); }

void LockedChestViewModel::Set(const State& state) {
  _ownerId = state.OwnerId();
  _playerPlace = state.PlayerPlace();
  _inventoryBehaviour = state.InventoryBehaviour();
}

void LockedChestViewModel::OpenChest() {
  auto place = _playerPlace ? std::make_shared<SceneObjectPlace>(*_playerPlace) : nullptr;
  std::make_shared<OpenTreasureCmd>(_ownerId)->SetPlayerPlace(std::move(place)).Execute();
}

void LockedChestViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                     core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* scenes = model.User().Scenes()) {
    // The filter captures the id by value and not the panel, so it goes on matching the treasure
    // known at subscription time even if Set later stores another.
    const int32_t id = _ownerId;
    subscriber.Enable(scenes->OnObjectChanged, [id](const std::shared_ptr<SceneObject>& changed) {
      return changed && changed->Id == id;
    });
  }
  if (const auto* inventory = model.User().Inventory()) {
    subscriber.Enable(inventory->OnChanged());
    if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
  }
  const ISpSceneWrapperReadonly* scene = LockedChestCurrentScene(model);
  const IInventoryWrapperReadonly* container = scene ? scene->Inventory() : nullptr;
  const auto object = scene ? scene->Object(_ownerId) : nullptr;
  if (const auto storage = object && container ? container->Storage(object.get()) : nullptr) {
    subscriber.Enable(storage->OnChanged);
  }
}

void LockedChestViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpSceneWrapperReadonly* scene = LockedChestCurrentScene(*guard.Model());
  const auto object = scene ? scene->Object(_ownerId) : nullptr;
  if (!object) {
    SetDefaultValues();
    return;
  }
  const auto statics = _static->Data();
  // Without static data the type is null, and that carries through the checks below: the texts are
  // set to nullopt, the treasure info is null and the defaults are shown.
  const auto type = statics ? object->Type(*statics) : nullptr;
  ChestTypeId.Set(static_cast<int32_t>(object->TypeId));
  const auto* description = type ? type->DescriptionInfo.get() : nullptr;
  Title.SetLocalizedValue(description ? LocalizedText::ToText(description->Name) : std::nullopt);
  Description.SetLocalizedValue(description ? LocalizedText::ToText(description->Description)
                                            : std::nullopt);
  const auto* treasure = type ? type->TreasureInfo.get() : nullptr;
  // Checked after the type id and texts are set, so an object that requires no keys still shows
  // its title and description while the key part is reset.
  if (!treasure || !treasure->RequiredKeys || treasure->RequiredKeys->empty()) {
    SetDefaultValues();
    return;
  }
  const auto& required = *treasure->RequiredKeys;
  const int64_t needed = NeededKeys(required);
  const int32_t owned = GetOwnedKeysCount(*scene, *object, KeyIds(required));
  core::CollectionSetterExtensions::Set(KeysSlots, guard, GetKeys(*scene, *object, required));
  KeysNeededCount.Set(static_cast<int32_t>(needed));
  KeysOwnedCount.Set(owned);
  // With two keys of one type and one of another required, needed is 3: two of them in the
  // keyholes give false, and the third gives 3 >= 3 and true.
  IsEnough.Set(owned >= needed);
  ChestIconIndex->Set(type->InventoryRepresentationId.value_or(DefaultInventoryItemTypeId));
}

int32_t LockedChestViewModel::GetOwnedKeysCount(const ISpSceneWrapperReadonly& scene,
                                                const SceneObject& object,
                                                const std::vector<int32_t>& keyIds) {
  const IInventoryWrapperReadonly* container = scene.Inventory();
  const auto storage = container ? container->Storage(&object) : nullptr;
  if (!storage) return 0;
  int64_t owned = 0;
  for (const int32_t keyId : keyIds) {
    // Counts what lies in keyhole slots alone, so a key kept in a regular slot of the same
    // treasure adds nothing to the total.
    owned += storage->Items().CountOf(static_cast<InventoryItemTypeId>(keyId), SlotTypeId::Keyhole);
  }
  return static_cast<int32_t>(std::min<int64_t>(owned, std::numeric_limits<int32_t>::max()));
}

// An empty list needs 0 keys, so this returns true for it even without a storage, whereas Refresh
// shows IsEnough as false in that case.
bool LockedChestViewModel::HasEnoughKeys(const ISpSceneWrapperReadonly& scene,
                                         const SceneObject& object,
                                         const std::vector<RequiredKeyInfo>& requiredKeys) {
  return GetOwnedKeysCount(scene, object, KeyIds(requiredKeys)) >= NeededKeys(requiredKeys);
}

// For two keys of one type and one of a second, with keyholes at 4, 5 and 6, the first type gets
// cells at 4 and 5 and the second gets 6. With keyholes at 4 and 5 alone, the third key finds no
// position and the two cells made so far are returned. Without a storage the list is empty.
std::vector<std::shared_ptr<KeyParams>> LockedChestViewModel::GetKeys(
    const ISpSceneWrapperReadonly& scene, const SceneObject& object,
    const std::vector<RequiredKeyInfo>& requiredKeys) {
  std::vector<std::shared_ptr<KeyParams>> keys;
  const IInventoryWrapperReadonly* container = scene.Inventory();
  const auto storage = container ? container->Storage(&object) : nullptr;
  if (!storage) return keys;
  std::vector<int32_t> positions;
  for (const int32_t index : storage->Type().SlotsOf(SlotTypeId::Keyhole)) {
    positions.push_back(index);
  }
  const auto behaviour = _inventoryBehaviour.lock();
  // Declared outside the loop over key types so that the position carries on from one type to the
  // next and no keyhole is given out twice.
  size_t next = 0;
  for (const auto& key : requiredKeys) {
    for (int32_t i = 0; i < key.Count; ++i) {
      if (next >= positions.size()) {
        const auto typeId = static_cast<int32_t>(object.TypeId);
        // insert reports true just for a type not yet in the set, which keeps repeated refreshes
        // of the same treasure from filling the log.
        if (_warnedTypes.insert(typeId).second) {
          LockedChestLog().Warn(
              base::Format("Treasure type {0} takes more keys than its storage has keyholes ({1}).",
                           typeId, static_cast<int32_t>(positions.size())));
        }
        return keys;
      }
      auto record = std::make_shared<KeyParams>();
      record->SetIndex(positions[next++])
          .SetContainerId(container->Id())
          .SetStorageId(storage->Id())
          .SetMovingBehaviour(behaviour);
      record->ItemTypeId = key.TypeId;
      record->ItemPlacingSlotTypeId = SlotTypeId::Keyhole;
      keys.push_back(std::move(record));
    }
  }
  return keys;
}

void LockedChestViewModel::SetDefaultValues() {
  // This runs both from Refresh, where the caller has a guard, and from OnDisabled, which is given
  // none, so it asks for a guard itself; the collection setter needs one.
  auto held = _modelService->ReadOrUseCurrent();
  const core::GuardRef<IGameplayModelReadonly> guard = held;
  KeysNeededCount.Set(0);
  KeysOwnedCount.Set(0);
  core::CollectionSetterExtensions::Set(KeysSlots, guard,
                                        std::vector<std::shared_ptr<KeyParams>>());
  IsEnough.Set(false);
  ChestIconIndex->Set(DefaultInventoryItemTypeId);
}

void LockedChestViewModel::OnDisabled() {
  GameplayRefreshableViewModel::OnDisabled();
  SetDefaultValues();
}

}  // namespace game
