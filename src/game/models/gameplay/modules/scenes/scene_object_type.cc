/*
 * Follows the level links between static rows, checks a row's kind and gives Rect its constructors
 * from a row. A row stores only the ids of its neighbours, so each lookup asks the service for its
 * current data and finds the neighbour there. Without data or a scene section the lookups come
 * back empty instead of throwing, while the Ensure checks and GetBattleParameters do throw.
 */
#include "game/models/gameplay/modules/scenes/scene_object_type.h"

#include "core/models/network/logic_exception.h"
#include "game/models/common/rect.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/protocol/error_codes.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SceneObjectType);

namespace game {
namespace {

// The walk over the current static data's scene section; none without one.
SceneObjectTypeLevels WalkLevels(const IStaticDataService& service, SceneObjectTypeId startId,
                                 std::optional<SceneObjectTypeId> firstLink,
                                 SceneObjectTypeLevels::Direction direction) {
  std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->UserScene) return {};
  // Taken before the return, whose first argument moves data away and leaves it null. The walk
  // receives the shared data together with this raw pointer into it.
  const StaticUserSceneData* section = &*data->UserScene;
  return {std::move(data), section, startId, firstLink, direction};
}

std::optional<Vec2Int> PhysicsSizeOfType(const SceneObjectType& type) {
  // A row without physics gives no size at all, which Rect receives as an empty optional and not
  // as 0 by 0.
  if (!type.PhysicsInfo) return std::nullopt;
  return Vec2Int(type.PhysicsInfo->Width, type.PhysicsInfo->Height);
}

}  // namespace

Rect::Rect(const SceneObjectType& type, double x, double y, double angle) noexcept
    : Rect(PhysicsSizeOfType(type), x, y, angle) {}

// A place without a position counts as standing at 0, 0.
Rect::Rect(const SceneObjectType& type, const SceneObjectPlace& place) noexcept
    : Rect(type, place.X(), place.Y(), place.Angle) {}

std::shared_ptr<const SceneObjectType> SceneObjectType::NextType(
    const IStaticDataService& service) const {
  if (!NextTypeId) return nullptr;
  // The local pointer keeps this data alive during the lookup, even if the service moves on to
  // newer data meanwhile.
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->UserScene) return nullptr;
  return data->UserScene->Object(NextTypeId);
}

SceneObjectTypeLevels SceneObjectType::PreviousLevels(const IStaticDataService& service) const {
  return WalkLevels(service, Id, PreviousTypeId, SceneObjectTypeLevels::Direction::Previous);
}

SceneObjectTypeLevels SceneObjectType::NextLevels(const IStaticDataService& service) const {
  return WalkLevels(service, Id, NextTypeId, SceneObjectTypeLevels::Direction::Next);
}

bool SceneObjectType::HasPreviousLevel(const IStaticDataService& service,
                                       SceneObjectTypeId typeId) const {
  return PreviousLevels(service).Contains(typeId);
}

bool SceneObjectType::HasNextLevel(const IStaticDataService& service,
                                   SceneObjectTypeId typeId) const {
  return NextLevels(service).Contains(typeId);
}

const BattleTypeParameters* SceneObjectType::GetBattleParameters() const {
  // The mob part decides alone: if it has no battle parameters the result is null, and the
  // building part is not tried. The pointer belongs to the row and is good only as long as the row
  // is held.
  if (MobInfo) return MobInfo->BattleParameters.get();
  if (BuildingInfo) return BuildingInfo->BattleParameters.get();
  throw core::LogicException("SceneObject not contains battle parameters");
}

void SceneObjectType::EnsureIs(SceneObjectTypeId typeId) const {
  if (Id == typeId) return;
  throw core::LogicException(
      static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
      "Specified scene object type is " + ToString(Id) + " but expected " + ToString(typeId) + ".");
}

// Kept out of the Ensure template, so the header needs neither the exception nor the error codes.
// The id travels as an argument beside the text with its {0}, while EnsureIs joins its ids into
// the message.
void SceneObjectType::ThrowTypeMismatch() const {
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectTypeMismatch),
                             "Invalid object type: '{0}'.", Id);
}

}  // namespace game
