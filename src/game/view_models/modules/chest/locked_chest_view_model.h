#pragma once

// The key panel of a locked treasure inside the container sector: the treasure's icon, title and
// description, how many keys it needs and how many already sit in its keyholes, one key cell per
// required key, and the button that opens it. Keys reach the keyholes through the sector (a double
// click, a drop, put all); the panel shows the result.
//
// The key cells take the keyhole positions of the treasure's storage type in range order: the
// cells of a second key type follow those of the first, and no cell is made beyond the last
// keyhole. A treasure that has gone from the current scene (or a scene left) shows the defaults.
//
// Refreshed by the treasure object's changes and those of the player's container, the treasure's
// storage and the pockets. Main thread.

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/chest/chest_key_view_model.h"

namespace game {

class ISpSceneWrapperReadonly;
struct RequiredKeyInfo;
struct SceneObject;
struct SceneObjectPlace;

class LockedChestViewModel : public GameplayRefreshableViewModel {
 public:
  // The icon's item type when the treasure's type names none.
  static constexpr int32_t DefaultInventoryItemTypeId = 250004;

  // What the sector configures the panel with.
  class State final {
   public:
    State(int32_t ownerId, std::shared_ptr<SceneObjectPlace> playerPlace,
          const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour)
        : _ownerId(ownerId),
          _playerPlace(std::move(playerPlace)),
          _inventoryBehaviour(inventoryBehaviour) {}

    int32_t OwnerId() const noexcept { return _ownerId; }
    const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }
    std::shared_ptr<IInventoryBehaviour> InventoryBehaviour() const {
      return _inventoryBehaviour.lock();
    }

   private:
    int32_t _ownerId;
    std::shared_ptr<SceneObjectPlace> _playerPlace;
    std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  };

  core::BoolProperty IsEnough;
  std::shared_ptr<InventoryItemViewModel> ChestIconIndex =
      std::make_shared<InventoryItemViewModel>();
  core::IntProperty KeysOwnedCount;
  core::IntProperty KeysNeededCount;
  core::IntProperty ChestTypeId;
  core::StringProperty Title;
  core::StringProperty Description;
  core::Collection<ChestKeyViewModel> KeysSlots;

  VIEW_MODEL(LockedChestViewModel, GameplayRefreshableViewModel, VM_FIELD(IsEnough),
             VM_FIELD(ChestIconIndex), VM_FIELD(KeysOwnedCount), VM_FIELD(KeysNeededCount),
             VM_FIELD(ChestTypeId), VM_FIELD(Title), VM_FIELD(Description), VM_FIELD(KeysSlots),
             VM_COMMAND(OpenChest))

  LockedChestViewModel();

  // Takes the treasure, the player's place and the sector; asks for no refresh.
  void Set(const State& state);

  // "Scene.OpenTreasure" for the treasure, from the player's place; the command checks the keys.
  void OpenChest();

  // The keys of the required types in the treasure storage's keyholes.
  static int32_t GetOwnedKeysCount(const ISpSceneWrapperReadonly& scene, const SceneObject& object,
                                   const std::vector<int32_t>& keyIds);
  // Whether the keyholes hold the keys the list requires (IsEnough as the model holds it now).
  static bool HasEnoughKeys(const ISpSceneWrapperReadonly& scene, const SceneObject& object,
                            const std::vector<RequiredKeyInfo>& requiredKeys);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  // One record a required key unit, on the keyhole positions in range order.
  std::vector<std::shared_ptr<KeyParams>> GetKeys(const ISpSceneWrapperReadonly& scene,
                                                  const SceneObject& object,
                                                  const std::vector<RequiredKeyInfo>& requiredKeys);
  // Counts 0, no key cells, not enough, the default icon; title, description and type stay.
  void SetDefaultValues();

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  int32_t _ownerId = 0;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  // The treasure types whose keys outnumber their keyholes, warned about once.
  std::set<int32_t> _warnedTypes;
};

}  // namespace game
