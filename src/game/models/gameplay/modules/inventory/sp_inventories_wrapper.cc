/*
 * Finds the wrapper that holds a container id and owns the strategies for applying, reacting to,
 * collecting and placing items. OneImpl makes the search afresh at each call, One narrows its
 * result to the final class, and Required turns a null from One into an exception. The helpers in
 * the unnamed namespace compare ids and walk the scenes. The strategy lists are filled in the
 * constructor and not changed afterwards, while the counter of container ids lives in the player's
 * data, not in this object.
 */
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/appliers/blueprint_item_applier.h"
#include "game/models/gameplay/modules/inventory/appliers/faction_note_item_applier.h"
#include "game/models/gameplay/modules/inventory/appliers/food_and_energy_item_applier.h"
#include "game/models/gameplay/modules/inventory/appliers/reputation_medal_item_applier.h"
#include "game/models/gameplay/modules/inventory/appliers/scroll_item_applier.h"
#include "game/models/gameplay/modules/inventory/collectors/furniture_collector.h"
#include "game/models/gameplay/modules/inventory/collectors/pvp_chest_collector.h"
#include "game/models/gameplay/modules/inventory/collectors/resource_collector.h"
#include "game/models/gameplay/modules/inventory/placers/furniture_placer.h"
#include "game/models/gameplay/modules/inventory/reactors/adventure_quests_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/reactors/backpack_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/reactors/bench_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/reactors/iterative_workstation_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/reactors/pvp_chest_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/reactors/thiefs_table_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/reactors/transport_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/reactors/treasure_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {
namespace {

// A wrapper can be there while its container is not; it then matches no id, so the search goes on
// to the next place instead of failing.
bool HoldsContainer(InventoryWrapper* wrapper, int32_t id) {
  if (!wrapper) return false;
  const std::shared_ptr<InventoryContainer>& container = wrapper->CurrentInventory();
  return container && container->Id == id;
}

// The scenes' containers in the order of the scenes' All() (the sector, the onboarding scene, the
// PvP scene, then the PvE scenes), each scene as One(its id) gives it: a scene whose id an
// earlier one has stands for that earlier one, which was searched already. Every PvE scene's
// wrapper is made first, as All() makes them. Without All()'s list and a second lookup per
// scene: the mover resolves a container several times per move.
InventoryWrapper* SceneInventory(const SpScenesWrapper& scenes, int32_t id) {
  const UserSceneData* data = scenes.Data();
  // False for null data, a null list and an empty one alike, so the code that runs under this flag
  // may dereference both pointers without checks of its own.
  const bool hasPve = data && data->PveScenes && data->PveScenes->begin() != data->PveScenes->end();
  if (hasPve) {
    for (const auto& record : *data->PveScenes) {
      if (record) (void)scenes.TryGetPveScene(record->Id);
    }
  }
  // The fixed scenes, each looked up when the walk reaches it: the sector, first, holds most.
  SpSceneWrapper* fixed[3] = {};
  // Looks only at the first `end` entries, since later ones may not be filled yet. Passing the
  // index of the current scene keeps that scene from being compared with itself.
  const auto fixedHolds = [&fixed](size_t end, int32_t sceneId) {
    for (size_t i = 0; i < end; ++i) {
      if (fixed[i] && fixed[i]->Id() == sceneId) return true;
    }
    return false;
  };
  for (size_t i = 0; i < std::size(fixed); ++i) {
    fixed[i] = i == 0 ? scenes.Sector() : i == 1 ? scenes.Wizard() : scenes.PvpScene();
    // If the sector and the onboarding scene both had id 5, the second pass would find 5 in
    // fixed[0] and skip the scene. A missing scene stays null in the array, which fixedHolds
    // passes over.
    if (!fixed[i] || fixedHolds(i, fixed[i]->Id())) continue;
    if (InventoryWrapper* inventory = fixed[i]->Inventory(); HoldsContainer(inventory, id)) {
      return inventory;
    }
  }
  if (!hasPve) return nullptr;
  const auto& records = *data->PveScenes;
  for (auto record = records.begin(); record != records.end(); ++record) {
    if (!*record) continue;
    const int32_t sceneId = (*record)->Id;
    // The second test covers only the records before this one: for ids 7, 8, 7 the third finds the
    // first and is skipped. The comparison is by scene id, not by container id, and needs no set
    // built for each search.
    if (fixedHolds(std::size(fixed), sceneId) ||
        std::any_of(records.begin(), record,
                    [sceneId](const auto& earlier) { return earlier && earlier->Id == sceneId; })) {
      continue;
    }
    // The lookup may give no scene; the null then passes through as a null inventory, which
    // HoldsContainer answers with false.
    SpSceneWrapper* scene = scenes.TryGetPveScene(sceneId);
    if (InventoryWrapper* inventory = scene ? scene->Inventory() : nullptr;
        HoldsContainer(inventory, id)) {
      return inventory;
    }
  }
  return nullptr;
}

}  // namespace

SpInventoriesWrapper::SpInventoriesWrapper(IGameplayModel& model,
                                           std::shared_ptr<UserGameData> gameData)
    : SpSharedWrapper(model, std::move(gameData)) {
  // The order of the pushes is the order in which the lists are walked; CanApply, for one, asks
  // the appliers from the first to the last and stops at a match.
  _appliers.push_back(std::make_unique<FoodAndEnergyItemApplier>(model));
  _appliers.push_back(std::make_unique<BlueprintItemApplier>(model));
  _appliers.push_back(std::make_unique<ScrollItemApplier>(model));
  _appliers.push_back(std::make_unique<FactionNoteItemApplier>(model));
  _appliers.push_back(std::make_unique<ReputationMedalItemApplier>(model));
  _reactors.push_back(std::make_unique<BackpackMovementReactor>(model));
  _reactors.push_back(std::make_unique<BenchMovementReactor>(model));
  _reactors.push_back(std::make_unique<TreasureMovementReactor>(model));
  _reactors.push_back(std::make_unique<IterativeWorkstationMovementReactor>(model));
  _reactors.push_back(std::make_unique<TransportMovementReactor>(model));
  _reactors.push_back(std::make_unique<AdventureQuestsMovementReactor>(model));
  _reactors.push_back(std::make_unique<ThiefsTableMovementReactor>(model));
  _reactors.push_back(std::make_unique<PvpChestMovementReactor>(model));
  // The collectors and placers are built without the model, unlike the appliers and reactors
  // above.
  _collectors.push_back(std::make_unique<FurnitureCollector>());
  _collectors.push_back(std::make_unique<ResourceCollector>());
  _collectors.push_back(std::make_unique<PvpChestCollector>());
  _placers.push_back(std::make_unique<FurniturePlacer>());
  // The read-only views borrow raw pointers to the objects owned by the lists above, so they are
  // filled once those lists are complete. An applier or reactor pushed after these loops would be
  // missing from its view.
  for (const auto& applier : _appliers) _appliersReadonly.push_back(applier.get());
  for (const auto& reactor : _reactors) _reactorsReadonly.push_back(reactor.get());
}

SpInventoriesWrapper::~SpInventoriesWrapper() = default;

// With no applier matching, the answer is false; the count is handed to each applier as given, so
// its limits are theirs to judge.
bool SpInventoriesWrapper::CanApply(const InventoryItem& item, int32_t count) const {
  for (const auto& applier : _appliers) {
    if (applier->Match(item, count)) return true;
  }
  return false;
}

// A missing part is passed over and the first match wins, so an id held both by the transports and
// by the player's own container gives the transports' one. The scenes come last, and only that
// step makes the wrappers of the PvE scenes.
InventoryWrapper* SpInventoriesWrapper::OneImpl(int32_t id) const {
  SpUserWrapper& user = GameplayModel().User();
  if (SpTransportsWrapper* transports = user.Transports()) {
    if (InventoryWrapper* inventory = transports->Inventory(); HoldsContainer(inventory, id)) {
      return inventory;
    }
  }
  if (InventoryWrapper* own = user.Inventory(); HoldsContainer(own, id)) return own;
  if (SpScenesWrapper* scenes = user.Scenes()) return SceneInventory(*scenes, id);
  return nullptr;
}

SpInventoryWrapper* SpInventoriesWrapper::One(int32_t id) const {
  // As dynamic_cast to the final class, told by the type without the cast's walk of the bases.
  InventoryWrapper* inventory = OneImpl(id);
  // The null test must come first, as typeid of a dereferenced null pointer throws. A wrapper of
  // another class counts as not found.
  if (!inventory || typeid(*inventory) != typeid(SpInventoryWrapper)) return nullptr;
  // The cast to void* gives the start of the complete object, which the typeid test has just shown
  // to be a SpInventoryWrapper; without that test the static_cast would not be valid.
  return static_cast<SpInventoryWrapper*>(dynamic_cast<void*>(inventory));
}

SpInventoryWrapper& SpInventoriesWrapper::Required(int32_t id) const {
  SpInventoryWrapper* inventory = One(id);
  // Also reached when the id belongs to a wrapper of another class, since One gives null for it
  // too.
  if (!inventory) throw core::LogicException("Inventory with id '{0}' was not found.", id);
  return *inventory;
}

UserInventoriesData* SpInventoriesWrapper::Data() const {
  return GameData() ? GameData()->InventoriesData.get() : nullptr;
}

// Reading does not advance the counter: two calls in a row give the same number until another is
// stored.
int32_t SpInventoriesWrapper::NextInventoryId() const {
  const UserInventoriesData* data = Data();
  if (!data) throw base::InvalidOperationException("The player's data has no containers part.");
  return data->NextInventoryId;
}

// Replaces the counter and does not add to it: with 12 stored, a call with 13 makes the next read
// give 13.
void SpInventoriesWrapper::SetNextInventoryId(int32_t value) {
  UserInventoriesData* data = Data();
  if (!data) throw base::InvalidOperationException("The player's data has no containers part.");
  data->NextInventoryId = value;
}

}  // namespace game
