#pragma once

// The static-data section of the scenes (key "s"): the rows of every scene object type, scene
// type, PvE scene group type, development level and loading-tip pool, a few numbers of the scene
// rules and the rate tables. Filled once (read, then Cache()) before the static data service
// publishes it; after that only read, from any thread, without locks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_levels.h"
#include "game/models/gameplay/modules/scenes/scene_tip.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group_type.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "json/record.h"

namespace game {

struct SceneObject;
struct SceneObjectType;

struct StaticUserSceneData final {
  std::optional<std::vector<std::shared_ptr<SceneObjectType>>> Objects;
  std::optional<std::vector<std::shared_ptr<SceneType>>> Scenes;
  std::optional<std::vector<std::shared_ptr<ScenesGroupType>>> Groups;
  std::optional<std::vector<std::shared_ptr<SceneDevelopmentInfo>>> DevelopmentInfos;
  std::optional<std::vector<std::shared_ptr<SceneTipPool>>> TipPools;
  StaticSceneRatesData SceneRates;
  // The largest gap, in scene cells, at which the player may interact with an object.
  double MaxInteractionDistance = 0;
  double MinUpgradeCrystals = 0;      // the least crystal price of an instant upgrade
  base::TimeSpan BedRefreshDuration;  // from the bed's last use until it may be used again
  int32_t BedUseTimeSeconds = 0;      // one use of the bed
  int32_t MinChestNameLength = 0;
  int32_t MaxChestNameLength = 0;
  // A building, of any level, that must stand in the sector before walls and floors are built.
  std::optional<SceneObjectTypeId> RequiredBuildingForFacadeParts;

  // Builds the indexes of the lists: objects, scenes, groups and tip pools by id, development
  // levels by type, each type's levels ordered by Level (ties keep list order). A missing list
  // (but Groups, which gives an empty index) or a row repeating an id fails with an
  // InvalidOperationException naming the list and the id. The static data's cache step runs it
  // before any lookup; a lookup before it fails.
  void Cache();

  // The row of the type id, or null; a missing row logs "Did not find object '{0}'." with the
  // id by name.
  std::shared_ptr<const SceneObjectType> Object(SceneObjectTypeId id) const;
  // Object(id) of a set id; null without a warning when not set.
  std::shared_ptr<const SceneObjectType> Object(std::optional<SceneObjectTypeId> id) const;
  // Object(id) of the object's type.
  std::shared_ptr<const SceneObjectType> Object(const SceneObject& sceneObject) const;
  // The rows of the id, or null; these never warn.
  std::shared_ptr<const SceneType> Scene(SceneTypeId id) const;
  std::shared_ptr<const ScenesGroupType> Group(ScenesGroupTypeId id) const;
  // The levels of a development type in Level order, or null.
  const std::vector<std::shared_ptr<const SceneDevelopmentInfo>>* Development(
      SceneDevelopmentTypeId typeId) const;
  std::shared_ptr<const SceneTipPool> LoadingTipPool(std::string_view id) const;

  // The level walks of SceneObjectTypeLevels over this section, which must outlive them. The
  // rows above a type, nearest first; nothing (after Object's warning) for a missing type.
  SceneObjectTypeLevels GetNextLevels(SceneObjectTypeId typeId) const;
  // The rows below a type, nearest first.
  SceneObjectTypeLevels PreviousLevels(SceneObjectTypeId typeId) const;
  // The rows below a type, lowest first.
  std::vector<std::shared_ptr<const SceneObjectType>> GetPreviousLevels(
      SceneObjectTypeId typeId) const;

  JSON_RECORD_DECL(StaticUserSceneData, JF(Objects, "s"), JF(Scenes, "t"), JF(Groups, "r"),
                   JF(DevelopmentInfos, "v"), JF(TipPools, "b"), JF(SceneRates, "x"),
                   JF(MaxInteractionDistance, "d"), JF(MinUpgradeCrystals, "u"),
                   JF(BedRefreshDuration, "br"), JF(BedUseTimeSeconds, "bu"),
                   JF(MinChestNameLength, "il"), JF(MaxChestNameLength, "xl"),
                   JF(RequiredBuildingForFacadeParts, "q"));

 private:
  void EnsureCached() const;

  bool _cached = false;
  base::Dictionary<SceneObjectTypeId, std::shared_ptr<const SceneObjectType>> _objects;
  base::Dictionary<SceneTypeId, std::shared_ptr<const SceneType>> _scenes;
  base::Dictionary<ScenesGroupTypeId, std::shared_ptr<const ScenesGroupType>> _groups;
  base::Dictionary<SceneDevelopmentTypeId, std::vector<std::shared_ptr<const SceneDevelopmentInfo>>>
      _development;
  base::Dictionary<std::string, std::shared_ptr<const SceneTipPool>> _tipPools;
};

}  // namespace game
