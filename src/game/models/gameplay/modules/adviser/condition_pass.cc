/*
 * Copies plain values and borrowed pointers out of the model at construction, and leaves the
 * static data and the item table to the first caller that needs them. Carried and CarriedOrWorn go
 * through Find, which has CountAll build one sorted table from the three storages and then
 * searches it. The late parts are filled by const methods through mutable fields without a lock.
 */
#include "game/models/gameplay/modules/adviser/condition_pass.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

// Without a user the fields keep their defaults, so pointers are null and counts are 0. Each
// module is tested on its own, and a missing one leaves just its own fields unset.
ConditionPass::ConditionPass(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  _hero = user.Hero();
  if (_hero) _heroLevel = _hero->Level();
  _map = user.Map();
  if (_map) {
    _inScene = _map->IsInScene();
    _outScene = _map->IsOutScene();
  }
  if (const ISpScenesWrapperReadonly* scenes = user.Scenes()) _scene = scenes->Current();
  if (_scene) _sceneType = static_cast<int32_t>(_scene->TypeId());
  _wizard = user.Wizard();
  if (const ISpUserNormalizationWrapperReadonly* normalization = user.Normalization()) {
    _hasTime = true;
    _time = normalization->Time();
  }
  const IInventoryWrapperReadonly* inventory = user.Inventory();
  if (!inventory) return;
  _hasInventory = true;
  _pockets = inventory->Pockets();
  _backpack = inventory->Backpack();
  _equipment = inventory->Equipment();
}

ConditionPass::~ConditionPass() = default;

const StaticData* ConditionPass::Static(const IStaticDataService& service) const {
  // The test is on the service, not on the data, so a null answer is remembered too. Another
  // service replaces the held data, which ends the pass's hold on what earlier calls returned.
  if (_staticService != &service) {
    _staticService = &service;
    _static = service.Data();
  }
  return _static.get();
}

int64_t ConditionPass::Carried(InventoryItemTypeId type) const {
  const Counts* counts = Find(type);
  // Widening the first term makes the sum 64-bit: 2000000000 in each storage gives 4000000000.
  return counts ? int64_t{counts->pockets} + counts->backpack : 0;
}

int64_t ConditionPass::CarriedOrWorn(InventoryItemTypeId type) const {
  const Counts* counts = Find(type);
  return counts ? int64_t{counts->pockets} + counts->backpack + counts->equipment : 0;
}

const ConditionPass::Counts* ConditionPass::Find(InventoryItemTypeId type) const {
  if (!_counted) CountAll();
  const auto found = std::lower_bound(
      _counts.begin(), _counts.end(), type,
      [](const Counts& counts, InventoryItemTypeId of) { return counts.type < of; });
  // The search gives the first row not below the type, which may belong to a higher type or be the
  // end, hence the equality test.
  return found != _counts.end() && found->type == type ? &*found : nullptr;
}

void ConditionPass::CountAll() const {
  // An empty table is a valid result, so a separate flag prevents a recount for a player who holds
  // nothing.
  _counted = true;
  size_t items = 0;
  for (const StoragePtr* storage : {&_pockets, &_backpack, &_equipment}) {
    if (*storage && (*storage)->Storage()) items += (*storage)->Storage()->Items.size();
  }
  // There is at most one row per item, so the inserts below never reallocate.
  _counts.reserve(items);
  // Each storage's units wrap around at 32 bits, as its own count does.
  const auto add = [this](const StoragePtr& storage, int32_t Counts::*into) {
    if (!storage || !storage->Storage()) return;
    for (const auto& [id, item] : storage->Storage()->Items) {
      if (!item) continue;
      auto at = std::lower_bound(
          _counts.begin(), _counts.end(), item->TypeId,
          [](const Counts& counts, InventoryItemTypeId of) { return counts.type < of; });
      // Inserting at the found place keeps the order that Find relies on: with rows 3 and 8, type
      // 5 goes between them, and later items of type 5 reuse its row.
      if (at == _counts.end() || at->type != item->TypeId) {
        at = _counts.insert(at, Counts{item->TypeId});
      }
      int32_t& units = (*at).*into;
      // The addition is unsigned because signed overflow is undefined: 2147483647 plus 1 becomes
      // -2147483648.
      units =
          static_cast<int32_t>(static_cast<uint32_t>(units) + static_cast<uint32_t>(item->Count()));
    }
  };
  add(_pockets, &Counts::pockets);
  add(_backpack, &Counts::backpack);
  add(_equipment, &Counts::equipment);
}

}  // namespace game
