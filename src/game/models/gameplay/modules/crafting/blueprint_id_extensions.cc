/*
 * Resolves a blueprint id to its row, treating absent static data like an unknown row.
 */
#include "game/models/gameplay/modules/crafting/blueprint_id_extensions.h"

#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

std::shared_ptr<const Blueprint> AsType(BlueprintId id, const IStaticDataService& service) {
  // The local pointer keeps one data set alive through the checks and the lookup.
  const std::shared_ptr<const StaticData> data = service.Data();
  return data && data->Crafting ? data->Crafting->Blueprint(id) : nullptr;
}

}  // namespace game
