#pragma once

// The location block of the world map's camps, tiles, event locations, HUD and location popup:
// the location's name and description, its five rates, the animals and rare items found there
// and whether it is dangerous for the hero's level. Its owner tells it the location through one
// of the two Set forms inside its own refresh; the block refreshes only the danger flag, when it
// is enabled and when the hero changes. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/map/location_info_animal_item_view_model.h"
#include "game/view_models/modules/map/location_possible_item_view_model.h"
#include "game/view_models/modules/map/map_static_location.h"

namespace game {

class LocationInfoViewModel final
    : public GameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           std::optional<int32_t>> {
 public:
  core::StringProperty Name;
  core::StringProperty Description;
  core::IntProperty Difficulty;
  core::IntProperty Wood;
  core::IntProperty Stone;
  core::IntProperty Iron;
  core::IntProperty Loot;
  core::Collection<LocationInfoAnimalItemViewModel> Animals;
  core::Collection<LocationPossibleItemViewModel> RareItems;
  core::BoolProperty IsAnimalsVisible;
  core::BoolProperty IsRareItemsVisible;
  core::BoolProperty IsDangerous;

  VIEW_MODEL(LocationInfoViewModel, GameplayRefreshableViewModel, VM_FIELD(Name),
             VM_FIELD(Description), VM_FIELD(Difficulty), VM_FIELD(Wood), VM_FIELD(Stone),
             VM_FIELD(Iron), VM_FIELD(Loot), VM_FIELD(Animals), VM_FIELD(RareItems),
             VM_FIELD(IsAnimalsVisible), VM_FIELD(IsRareItemsVisible), VM_FIELD(IsDangerous))

  // The location at a map cell: its fixed location, else the type of the scene last given to
  // the scene-id form, else the type of the player's scene at the cell. Nothing shown without a
  // cell or without a PvE type.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const Vec2IntRef* locationPosition);
  // The same, from the cell's lookup made under this guard.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const MapCellLookup& cell);
  // The location of one of the player's scenes, at its map cell (a required lookup); without an
  // id nothing is shown and the scene given before is kept.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::optional<int32_t>& sceneId) override;

  void SetParameters(core::GuardRef<IGameplayModelReadonly> guard, const SceneType* type);
  void SetAnimals(SceneTypeId typeId);
  void SetRareItems(SceneTypeId typeId);
  // Empty texts, rates 0, both lists empty and hidden; IsDangerous is kept.
  void Reset();
  // The texts, rates and lists are as Reset leaves them.
  bool IsReset() const;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The scene type shown for the cell, or null.
  std::shared_ptr<const SceneType> TypeAt(const IGameplayModelReadonly& model,
                                          const MapCellLookup& cell) const;
  void SetParameters(core::GuardRef<IGameplayModelReadonly> guard, const SceneType* type,
                     const MapCellLookup& cell);
  // The map's rate at the remembered cell (`cell` its lookup); 0 where neither a scene nor a
  // tile gives one.
  int32_t RateAt(const IGameplayModelReadonly& model, const MapCellLookup& cell,
                 SceneRateType rateType) const;

  std::shared_ptr<Vec2IntRef> _locationPosition;
  std::optional<int32_t> _sceneId;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
