#pragma once

// What the conditions of one adviser pass read alike, found once for the pass: the hero and its
// level, the map's state, the current scene and its type, the adviser's wrapper, the player's
// normalization time, and the player's pockets, backpack and equipment, with the counts of the
// item types they hold summed once at the first count asked, and the static data at the first
// recipe asked. A pass borrows the model; make it under the guard
// (read or edit) that the whole pass holds, and let it go with the guard: it answers the storages
// as they were when it counted. One thread; a context carries it by pointer
// (ConditionContext::Within).
//
//   const ConditionPass pass(model);
//   const ConditionContext context = ConditionContext::Empty.Within(pass);
//   for (const auto& condition : conditions) shown = condition->Satisfied(model, context);

#include <cstdint>
#include <memory>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"

namespace game {

class IGameplayModelReadonly;
class InventoryStorageWrapperReadonly;
class ISpSceneWrapperReadonly;
class IStaticDataService;
class IUserHeroWrapperReadonly;
class SpMapWrapperReadonly;
class WizardWrapperReadonly;
struct StaticData;

class ConditionPass final {
 public:
  explicit ConditionPass(const IGameplayModelReadonly& model);
  ~ConditionPass();
  ConditionPass(const ConditionPass&) = delete;
  ConditionPass& operator=(const ConditionPass&) = delete;

  // The player's hero, or null; its level (0 without a hero).
  const IUserHeroWrapperReadonly* Hero() const noexcept { return _hero; }
  int32_t HeroLevel() const noexcept { return _heroLevel; }
  // The player's map, or null; whether the hero stands inside a scene, or out of one on the map.
  const SpMapWrapperReadonly* Map() const noexcept { return _map; }
  bool IsInScene() const noexcept { return _inScene; }
  bool IsOutScene() const noexcept { return _outScene; }
  // The current scene, or null, and its type (0 without one).
  const ISpSceneWrapperReadonly* Scene() const noexcept { return _scene; }
  int32_t SceneType() const noexcept { return _sceneType; }
  // The adviser's wrapper, or null.
  const WizardWrapperReadonly* Wizard() const noexcept { return _wizard; }
  // The player's normalization time; HasTime is false without a normalization module.
  bool HasTime() const noexcept { return _hasTime; }
  base::DateTime Time() const noexcept { return _time; }
  // The service's data, read at the first call for the pass (the service of the first call).
  const StaticData* Static(const IStaticDataService& service) const;
  // The player has an inventory module.
  bool HasInventory() const noexcept { return _hasInventory; }
  // The units of the type in the pockets and the backpack, as the sum of each storage's own
  // count; with the equipment's too.
  int64_t Carried(InventoryItemTypeId type) const;
  int64_t CarriedOrWorn(InventoryItemTypeId type) const;

 private:
  // One type's units in each storage, each summed as the storage sums its own (32 bits).
  struct Counts {
    InventoryItemTypeId type{};
    int32_t pockets = 0;
    int32_t backpack = 0;
    int32_t equipment = 0;
  };
  using StoragePtr = std::shared_ptr<const InventoryStorageWrapperReadonly>;

  // The row of the type, the table made at the first call; null when no storage holds the type.
  const Counts* Find(InventoryItemTypeId type) const;
  void CountAll() const;

  const IUserHeroWrapperReadonly* _hero = nullptr;
  int32_t _heroLevel = 0;
  const SpMapWrapperReadonly* _map = nullptr;
  bool _inScene = false;
  bool _outScene = false;
  const ISpSceneWrapperReadonly* _scene = nullptr;
  int32_t _sceneType = 0;
  const WizardWrapperReadonly* _wizard = nullptr;
  bool _hasTime = false;
  base::DateTime _time;
  mutable const IStaticDataService* _staticService = nullptr;
  mutable std::shared_ptr<const StaticData> _static;
  bool _hasInventory = false;
  StoragePtr _pockets;
  StoragePtr _backpack;
  StoragePtr _equipment;
  mutable bool _counted = false;
  mutable std::vector<Counts> _counts;  // by type, ascending
};

}  // namespace game
