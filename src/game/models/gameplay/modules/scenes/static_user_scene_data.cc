/*
 * Builds the lookup indexes over the scene rows and answers lookups from them. Cache() must finish
 * first: it fills every index and sets _cached last, and each lookup checks that flag through
 * EnsureCached, directly or by way of Object. The lists and the indexes share the rows. A missing
 * object type logs a warning, also when a level walk starts from it; the other lookups return null
 * silently.
 */
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "json/record_define.h"
#include "logging/log_manager.h"

JSON_RECORD_DEFINE(game::StaticUserSceneData);

namespace game {
namespace {

logging::ILog& StaticUserSceneDataLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("StaticUserSceneData");
  return log;
}

template <class TList>
const TList& RequiredList(const std::optional<TList>& list, std::string_view name) {
  if (!list) {
    throw base::InvalidOperationException(
        base::Format("Static scene data has no list '{0}'.", name));
  }
  return *list;
}

// Indexes the rows of a list by key; a repeated key fails. Null rows are skipped.
template <class TKey, class TRow, class TKeyOf>
void Index(base::Dictionary<TKey, std::shared_ptr<const TRow>>& index,
           const std::vector<std::shared_ptr<TRow>>& rows, std::string_view listName,
           TKeyOf keyOf) {
  // Rows of an earlier run would otherwise count as duplicates when Cache() runs again.
  index.Clear();
  for (const auto& row : rows) {
    if (!row) continue;
    if (!index.TryAdd(keyOf(*row), row)) {
      throw base::InvalidOperationException(base::Format(
          "Static scene data list '{0}' holds the id '{1}' twice.", listName, keyOf(*row)));
    }
  }
}

}  // namespace

void StaticUserSceneData::Cache() {
  // Dropped first and set again only at the end, so after a failure halfway the lookups throw
  // instead of answering from half-filled indexes.
  _cached = false;
  Index(_objects, RequiredList(Objects, "Objects"), "Objects",
        [](const SceneObjectType& row) { return row.Id; });
  Index(_scenes, RequiredList(Scenes, "Scenes"), "Scenes",
        [](const SceneType& row) { return row.Id; });
  _development.Clear();
  for (const auto& row : RequiredList(DevelopmentInfos, "DevelopmentInfos")) {
    // The sort below reads Level of every kept row, so a null must not get in.
    if (!row) continue;
    auto found = _development.find(row->TypeId);
    if (found == _development.end()) {
      _development.Add(row->TypeId, {row});
    } else {
      found->second.push_back(row);
    }
  }
  // Unlike in the other lists, a repeated key is normal here, each row being one level of its
  // type. Levels listed as 3, 1, 2 end up as 1, 2, 3.
  for (auto& [typeId, levels] : _development) {
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a->Level < b->Level; });
  }
  Index(_tipPools, RequiredList(TipPools, "TipPools"), "TipPools",
        [](const SceneTipPool& row) { return row.Id; });
  // The conditional makes a temporary vector, a copy when Groups is present; the index keeps its
  // own shared pointers to the rows, so nothing refers to the temporary afterwards.
  Index(_groups, Groups ? *Groups : std::vector<std::shared_ptr<ScenesGroupType>>(), "Groups",
        [](const ScenesGroupType& row) { return row.Id; });
  _cached = true;
}

// Without this check an index not yet built would look the same as an id without a row.
void StaticUserSceneData::EnsureCached() const {
  if (!_cached) {
    throw base::InvalidOperationException("Static scene data is looked up before its Cache().");
  }
}

std::shared_ptr<const SceneObjectType> StaticUserSceneData::Object(SceneObjectTypeId id) const {
  EnsureCached();
  std::shared_ptr<const SceneObjectType> row;
  if (!_objects.TryGetValue(id, row))
    StaticUserSceneDataLog().WarnFormat("Did not find object '{0}'.", id);
  return row;
}

std::shared_ptr<const SceneObjectType> StaticUserSceneData::Object(
    std::optional<SceneObjectTypeId> id) const {
  if (!id) {
    // Checked even without an id, so a lookup made too early fails whatever it asks for.
    EnsureCached();
    return nullptr;
  }
  return Object(*id);
}

std::shared_ptr<const SceneObjectType> StaticUserSceneData::Object(
    const SceneObject& sceneObject) const {
  return Object(sceneObject.TypeId);
}

std::shared_ptr<const SceneType> StaticUserSceneData::Scene(SceneTypeId id) const {
  EnsureCached();
  std::shared_ptr<const SceneType> row;
  _scenes.TryGetValue(id, row);
  return row;
}

std::shared_ptr<const ScenesGroupType> StaticUserSceneData::Group(ScenesGroupTypeId id) const {
  EnsureCached();
  std::shared_ptr<const ScenesGroupType> row;
  _groups.TryGetValue(id, row);
  return row;
}

// The pointer leads into _development and must not be used once Cache() runs again, as that clears
// the index.
const std::vector<std::shared_ptr<const SceneDevelopmentInfo>>* StaticUserSceneData::Development(
    SceneDevelopmentTypeId typeId) const {
  EnsureCached();
  auto found = _development.find(typeId);
  return found == _development.end() ? nullptr : &found->second;
}

std::shared_ptr<const SceneTipPool> StaticUserSceneData::LoadingTipPool(std::string_view id) const {
  EnsureCached();
  std::shared_ptr<const SceneTipPool> row;
  _tipPools.TryGetValue(std::string(id), row);
  return row;
}

SceneObjectTypeLevels StaticUserSceneData::GetNextLevels(SceneObjectTypeId typeId) const {
  const std::shared_ptr<const SceneObjectType> row = Object(typeId);
  if (!row) return {};
  return {nullptr, this, row->Id, row->NextTypeId, SceneObjectTypeLevels::Direction::Next};
}

SceneObjectTypeLevels StaticUserSceneData::PreviousLevels(SceneObjectTypeId typeId) const {
  const std::shared_ptr<const SceneObjectType> row = Object(typeId);
  if (!row) return {};
  return {nullptr, this, row->Id, row->PreviousTypeId, SceneObjectTypeLevels::Direction::Previous};
}

std::vector<std::shared_ptr<const SceneObjectType>> StaticUserSceneData::GetPreviousLevels(
    SceneObjectTypeId typeId) const {
  std::vector<std::shared_ptr<const SceneObjectType>> rows;
  for (const auto& row : PreviousLevels(typeId)) rows.push_back(row);
  // With levels 1, 2 and 3 below the type, the walk gives 3, 2, 1 and this turns it into 1, 2, 3.
  std::reverse(rows.begin(), rows.end());
  return rows;
}

}  // namespace game
