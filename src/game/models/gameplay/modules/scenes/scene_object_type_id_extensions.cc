/*
 * Resolves type ids to rows of the current static data and compares ids by level chain. The
 * prototype checks build on AsType, so each check with differing ids looks the row up again.
 */
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

std::shared_ptr<const SceneObjectType> AsType(SceneObjectTypeId id,
                                              const IStaticDataService& service) {
  // Holding the pointer keeps this data alive until the lookup is done.
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->UserScene) return nullptr;
  return data->UserScene->Object(id);
}

std::shared_ptr<const SceneObjectType> AsType(std::optional<SceneObjectTypeId> id,
                                              const IStaticDataService& service) {
  if (!id) throw base::InvalidOperationException("Nullable object must have a value.");
  return AsType(*id, service);
}

bool HasSamePrototype(SceneObjectTypeId id, SceneObjectTypeId other,
                      const IStaticDataService& service) {
  // Equal ids match even when the id has no row.
  if (id == other) return true;
  const std::shared_ptr<const SceneObjectType> row = AsType(id, service);
  // Only the chain of `id` is walked, in both directions; without a row the answer is false.
  return row && (row->HasPreviousLevel(service, other) || row->HasNextLevel(service, other));
}

bool ContainsPrototype(std::span<const SceneObjectTypeId> ids, SceneObjectTypeId other,
                       const IStaticDataService& service) {
  for (SceneObjectTypeId id : ids) {
    if (HasSamePrototype(id, other, service)) return true;
  }
  return false;
}

}  // namespace game
