#pragma once

// Fills a scene object's storage with its missing required items from the player's pockets, then
// backpack: a local command that plans under the gameplay model's edit guard (the caller's, when
// it holds one) on one simulation of the object's storage and starts the planned MoveItemCmds in
// order with the player's place. A variant says which objects it serves, which items they need
// and into which slots they go.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class InventoryStorageWrapper;
class InventoryStorageWrapperReadonly;
class MoveItemCmd;
class MovementSimulationReadonly;
class SpSceneWrapper;
struct IngredientsTypeInfo;
struct SceneObject;

// What a supply moves between, resolved under the edit guard: the player's pockets and backpack
// (either may be missing), the current scene, the supplied object in it and the object's storage
// in the scene's container.
struct SupplyRoute final {
  std::shared_ptr<InventoryStorageWrapper> Pockets;
  std::shared_ptr<InventoryStorageWrapper> Backpack;
  SpSceneWrapper* Scene = nullptr;
  std::shared_ptr<SceneObject> Object;
  std::shared_ptr<InventoryStorageWrapper> Storage;

  // The current scene, the object and its storage by their Required lookups (LogicExceptions).
  static SupplyRoute Of(IGameplayModel& model, int32_t sceneObjectId);
};

class SupplyItemsCmd : public core::WrapperLogicCmd<> {
 public:
  using Requirements = base::Dictionary<InventoryItemTypeId, int32_t>;
  using Moves = std::vector<std::shared_ptr<MoveItemCmd>>;

  SupplyItemsCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);

 protected:
  SupplyItemsCmd(std::string commandName, int32_t sceneObjectId)
      : WrapperLogicCmd(std::move(commandName)), _sceneObjectId(sceneObjectId) {}

  void Start() override;

  // Throws to refuse the object.
  virtual void Validate(const SceneObject& so, const InventoryStorageWrapperReadonly& storage) = 0;
  // Item type → the count the object's storage should hold, in the static list's order.
  virtual Requirements RequiredItems(SpSceneWrapper& scene, const SceneObject& so) = 0;
  virtual SlotTypeId TargetSlots() const = 0;

  // Plans up to `remains` of the type from the source's stacks, in slot-list order, into the
  // target simulation; returns what is still missing. Nothing without a source.
  int32_t Move(Moves& commands, InventoryItemTypeId type, int32_t remains,
               const InventoryStorageWrapper* from, MovementSimulationReadonly& to) const;
  // The ingredients as requirements, in list order.
  static Requirements CountsOf(const IngredientsTypeInfo* price);

  core::Dep<IStaticDataService> Static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModel>> Guards =
      core::PullRequired<core::IGuardService<IGameplayModel>>();

 private:
  Moves Plan(IGameplayModel& model);

  const int32_t _sceneObjectId;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
};

// Fills a bench's Regular slots with its current recipe's ingredients, each up to a full stack.
class SupplyItemsForBenchCmd final : public SupplyItemsCmd {
 public:
  explicit SupplyItemsForBenchCmd(int32_t sceneObjectId)
      : SupplyItemsCmd("SupplyItemsCmd", sceneObjectId) {}

 protected:
  // 2 "Specified object is not a bench."; 3 "Bench has no selected recipe." without a recipe.
  void Validate(const SceneObject& so, const InventoryStorageWrapperReadonly& storage) override;
  Requirements RequiredItems(SpSceneWrapper& scene, const SceneObject& so) override;
  SlotTypeId TargetSlots() const override { return SlotTypeId::Regular; }
};

// Fills an object's Upgrade slots with its upgrade price.
class SupplyItemsForUpgradeCmd final : public SupplyItemsCmd {
 public:
  explicit SupplyItemsForUpgradeCmd(int32_t sceneObjectId)
      : SupplyItemsCmd("SupplyItemsCmd", sceneObjectId) {}

 protected:
  // 3 "{type} doesn't have upgrade price."; 3 "{type} doesn't have storage with Upgrade slots.".
  void Validate(const SceneObject& so, const InventoryStorageWrapperReadonly& storage) override;
  Requirements RequiredItems(SpSceneWrapper& scene, const SceneObject& so) override;
  SlotTypeId TargetSlots() const override { return SlotTypeId::Upgrade; }
};

// Fills an iterative workstation's Regular slots with its upgrade price.
class SupplyItemsForWorkstationCmd final : public SupplyItemsCmd {
 public:
  explicit SupplyItemsForWorkstationCmd(int32_t sceneObjectId)
      : SupplyItemsCmd("SupplyItemsCmd", sceneObjectId) {}

 protected:
  // 2 "Specified object is not a workstation."; 2 "Object cannot be upgraded.".
  void Validate(const SceneObject& so, const InventoryStorageWrapperReadonly& storage) override;
  Requirements RequiredItems(SpSceneWrapper& scene, const SceneObject& so) override;
  SlotTypeId TargetSlots() const override { return SlotTypeId::Regular; }
};

// Fills a closed treasure's Keyhole slots with the keys its type requires.
class SupplyKeysForTreasureCmd final : public SupplyItemsCmd {
 public:
  explicit SupplyKeysForTreasureCmd(int32_t sceneObjectId)
      : SupplyItemsCmd("SupplyItemsCmd", sceneObjectId) {}

 protected:
  // 2 "Specified object is not a treasure."; 3 "Treasure is already opened."; 2 "Specified
  // treasure does not require keys.".
  void Validate(const SceneObject& so, const InventoryStorageWrapperReadonly& storage) override;
  Requirements RequiredItems(SpSceneWrapper& scene, const SceneObject& so) override;
  SlotTypeId TargetSlots() const override { return SlotTypeId::Keyhole; }
};

}  // namespace game
