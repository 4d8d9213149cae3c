#pragma once

// The scene card of the switch screen: what the player is entering (the world map, a PvE
// location or another location) with its name and description, a PvE block (the loot and
// difficulty rates and the animals found there) and a sector block (the home sector's
// development and defence levels). Set by the owner under a read guard of the gameplay model;
// the card subscribes to nothing. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/map/location_info_animal_item_view_model.h"
#include "game/view_models/modules/settings/sector_level_indicator_view_model.h"

namespace game {

class PveLoadingViewModel final : public core::SimpleViewModel {
 public:
  core::IntProperty Loot;
  core::IntProperty Difficulty;
  core::Collection<LocationInfoAnimalItemViewModel> Animals;

  VIEW_MODEL(PveLoadingViewModel, core::SimpleViewModel, VM_FIELD(Loot), VM_FIELD(Difficulty),
             VM_FIELD(Animals))

  // Without a type, or for a type that is not PvE, Reset. The rates are the map cell's at
  // `position` when the map knows the scene, else the type's static ones.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const SceneType* type,
           const Vec2IntRef* position);
  // Loot and Difficulty 0, no animals.
  void Reset();
  // The animal types (scene object type ids) of a scene type; empty when none are listed.
  std::vector<int32_t> Npc(SceneTypeId typeId) const;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

class SectorLoadingViewModel final : public core::SimpleViewModel {
 public:
  std::shared_ptr<SectorLevelIndicatorViewModel> Development =
      std::make_shared<SectorLevelIndicatorViewModel>();
  std::shared_ptr<SectorLevelIndicatorViewModel> Defense =
      std::make_shared<SectorLevelIndicatorViewModel>();

  VIEW_MODEL(SectorLoadingViewModel, core::SimpleViewModel, VM_FIELD(Development),
             VM_FIELD(Defense))

  // Only for the home sector (type Homebase): both indicators from its development levels;
  // any other scene, or none, leaves them as they are.
  void Set(const ISpSceneWrapperReadonly* scene);
};

class SceneLoadingViewModel final : public core::SimpleViewModel {
 public:
  enum class SceneKind : int32_t { GlobalMap = 0, PveLocation = 1, Sector = 2 };

  static constexpr std::string_view GlobalMapName = "l10n:switch-scene/global-map#name";
  static constexpr std::string_view GlobalMapDescription =
      "l10n:switch-scene/global-map#description";

  core::IntProperty Kind;
  core::StringProperty Name;
  core::IntProperty SceneTypeId;
  core::StringProperty Description;
  std::shared_ptr<PveLoadingViewModel> Pve = std::make_shared<PveLoadingViewModel>();
  std::shared_ptr<SectorLoadingViewModel> Sector = std::make_shared<SectorLoadingViewModel>();

  VIEW_MODEL(SceneLoadingViewModel, core::SimpleViewModel, VM_FIELD(Kind), VM_FIELD(Name),
             VM_FIELD(SceneTypeId), VM_FIELD(Description), VM_FIELD(Pve), VM_FIELD(Sector))

  // `scene` is the player's current scene, or null on the map.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const ISpSceneWrapperReadonly* scene);

  std::string GetName(const SceneType* type);
  int32_t GetTypeId(const SceneType* type) const;
  std::string GetDescription(const SceneType* type);
  static SceneKind KindOf(const SceneType* type);

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
